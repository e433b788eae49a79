#pragma once

// The pedals' indices on the board and the value of an empty slot, as the board tests name them.
namespace board_pedals
{
inline constexpr int empty = -1;

enum Pedal
{
    scream,
    snarl,
    hyper,
    chaos,
    merciless,
    odx,
    swole
};
} // namespace board_pedals
