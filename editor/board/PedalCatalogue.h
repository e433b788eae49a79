#pragma once

#include <cstdint>

// The seven pedals of the board by pedal index (the order of the pedals in the engine's board), with
// their names, their menu look, their on parameter and where their controls sit inside a slot.
namespace pedal_catalogue
{
inline constexpr int pedalCount = 7;

struct Pedal
{
    const char* shortName;    // order strip
    const char* menuName;     // menus
    const char* description;  // menus, after the name
    std::uint32_t menuColour; // ARGB
    const char* onParameterID;
    int unitOffsetX; // the unit's left edge, from the slot's left edge (design units)
    int unitWidth;   // design units
};

inline constexpr Pedal pedals[pedalCount] = {
    {"SCREAM", "SCREAM", "green drive", 0xFF5CCF55, "p1On", 28, 421},
    {"SNARL", "SNARL", "yellow distortion", 0xFFE0B23A, "p2On", 29, 423},
    {"HYPER", "HYPER", "orange fuzz", 0xFFE8763A, "p3On", 27, 422},
    {"CHAOS", "CHAOS", "red metal distortion", 0xFFE2504A, "p4On", 26, 422},
    {"MERCILESS", "MERCILESS DRIVE", "Mox Audio, hot overdrive", 0xFF63B45E, "p5On", 28, 421},
    {"OD-X", "MERCILESS OD-X", "Mox Audio, modified overdrive", 0xFFD9483F, "p6On", 29, 423},
    {"SWOLE", "SWOLE", "swollen pickle fuzz", 0xFFA9BB45, "p7On", 28, 423},
};

inline constexpr bool isPedal (int index)
{
    return index >= 0 && index < pedalCount;
}
} // namespace pedal_catalogue
