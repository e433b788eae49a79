/*
 * Turns a gain position into decibels by reading constant curves. Fine curves are written at the
 * nine whole positions and expanded to 65 points at compile time; coarse ones have 11 points. The
 * amplifier value is a weighted sum of both kinds, the cabinet value a fine curve plus an offset
 * and, for the built-in cabinets, a coarse curve. Nothing here changes at run time, so calls need
 * no order or lock.
 */
#include "engine/LevelCompensation.h"

#include <array>
#include <cmath>

namespace
{
constexpr int finePoints = 65;
constexpr int coarsePoints = 11;
constexpr int pointsPerWholeStep = 8;

using FineTable = std::array<float, finePoints>;

// A measured curve known at the nine whole positions, with straight lines between them.
constexpr FineTable fromWholePositions (const float (&whole)[9])
{
    // Point j stands for position 1 + j / 8. For j = 12, left is 1 and the fraction 0.5, so the
    // result lies halfway between the values for positions 2 and 3. The last point, j = 64, has no
    // right neighbour and uses entry 8 for both ends.
    FineTable table {};
    for (int j = 0; j < finePoints; ++j)
    {
        const int left = j / pointsPerWholeStep;
        const int right = left < 8 ? left + 1 : 8;
        const float fraction = (float) (j - left * pointsPerWholeStep) / (float) pointsPerWholeStep;
        table[(size_t) j] = whole[left] + (whole[right] - whole[left]) * fraction;
    }
    return table;
}

constexpr float ampCoarse[2][coarsePoints] = {
    { -8.92f, -7.78f, -6.64f, -6.49f, -6.58f, -6.07f, -6.42f, -6.48f, -6.57f, -6.57f, -5.91f },
    { 5.52f, 5.64f, 5.76f, 5.05f, 3.05f, -0.49f, -1.44f, -2.17f, -3.85f, -2.86f, -2.84f },
};

constexpr float ampFineWhole[2][9] = {
    { 4.79f, 7.644f, 7.956f, 9.282f, 7.786f, 10.63f, 10.226f, 10.705f, 11.063f },
    { -7.165f, -8.411f, -6.473f, -5.321f, -3.894f, -3.943f, -2.933f, -2.709f, -1.658f },
};

constexpr float cabinetCoarse[2][coarsePoints] = {
    { 1.66f, 1.87f, 2.08f, 2.14f, 2.26f, 1.89f, 1.79f, 2.11f, 2.41f, 2.38f, 2.68f },
    { 0.13f, 0.23f, 0.34f, -0.24f, -0.14f, 0.03f, -0.4f, 0.06f, 0.66f, 0.06f, 0.08f },
};

constexpr float cabinetWhole[4][2][9] = {
    { { 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { { -11.928f, -11.686f, -11.388f, -11.839f, -11.649f, -11.406f, -11.991f, -11.9f, -12.08f },
      { -10.053f, -9.809f, -9.694f, -9.724f, -10.056f, -9.33f, -9.651f, -9.401f, -9.578f } },
    { { -11.687f, -11.254f, -10.973f, -11.425f, -11.214f, -11.015f, -11.741f, -11.722f, -11.945f },
      { -9.228f, -8.953f, -8.811f, -8.864f, -9.104f, -8.409f, -8.849f, -8.621f, -8.778f } },
    { { -11.561f, -11.245f, -11.018f, -11.417f, -11.229f, -11.04f, -11.679f, -11.626f, -11.812f },
      { -9.386f, -9.134f, -9.006f, -9.053f, -9.339f, -8.635f, -9.01f, -8.774f, -8.943f } },
};

constexpr float cabinetOffsetDb[4] = { 1.78f, 1.95f, 1.57f, 1.53f };
constexpr float ampBypassCabinetLevelDb[4] = { -6.5f, -13.2744f, -13.285673f, -13.292528f };

constexpr FineTable ampFine[2] = { fromWholePositions (ampFineWhole[0]), fromWholePositions (ampFineWhole[1]) };

constexpr FineTable cabinetFine[4][2] = {
    { fromWholePositions (cabinetWhole[0][0]), fromWholePositions (cabinetWhole[0][1]) },
    { fromWholePositions (cabinetWhole[1][0]), fromWholePositions (cabinetWhole[1][1]) },
    { fromWholePositions (cabinetWhole[2][0]), fromWholePositions (cabinetWhole[2][1]) },
    { fromWholePositions (cabinetWhole[3][0]), fromWholePositions (cabinetWhole[3][1]) },
};

constexpr float ampCompensationOffsetDb = -7.64f;
constexpr float ampBankOffsetDb[2] = { 2.0f, -2.0f };
} // namespace

// The comparisons are arranged so that a value that is not a number fails the first one. The table
// lookups rely on this: converting such a value to an int index would be undefined.
float limitGainPosition (float x) { return x >= 1.0f ? (x < 9.0f ? x : 9.0f) : 1.0f; }

// For bank 0 at x = 5 the curves give -6.07 + 0.6 * 7.786 = -1.398 dB; with the offsets 2 and
// -7.64 the result is about -7.04 dB.
float getAmpCompensationDb (bool bank, float x)
{
    return getAmpLevelCompensation (bank, x) + ampBankOffsetDb[bank ? 1 : 0] + ampCompensationOffsetDb;
}

// Indexed by bank first, unlike cabinetWhole, which has the cabinet first. The extern declaration
// in the header gives this constant external linkage; a namespace-scope const would otherwise be
// private to this file.
const float cabinetLevelTrimDb[2][4] = { { 5.367f, 1.304f, 1.305f, 0.285f }, { 4.092f, 0.0f, -0.645f, -1.513f } };

float interpolateFine (const float table[65], float x)
{
    const float v = (limitGainPosition (x) - 1.0f) * 8.0f;
    int i = (int) std::floor (v);
    i = i < 0 ? 0 : (i > 64 ? 64 : i);
    const int next = i + 1 < 64 ? i + 1 : 64;
    return table[i] + (table[next] - table[i]) * (v - (float) i);
}

// The points are 0.8 apart: x = 2.5 gives v = 1.875, which is 87.5 % of the way from entry 1 to
// entry 2. At x = 9, v is 10 and both ends are the last entry.
float interpolateCoarse (const float table[11], float x)
{
    const float v = (limitGainPosition (x) - 1.0f) * 1.25f;
    int i = (int) std::floor (v);
    i = i < 0 ? 0 : (i > 10 ? 10 : i);
    float fraction = v - (float) i;
    if (! (fraction >= 0.0f && fraction <= 1.0f))
        fraction = 0.0f;
    const int next = i + 1 < 10 ? i + 1 : 10;
    return table[i] + (table[next] - table[i]) * fraction;
}

float getAmpLevelCompensation (bool bank, float x)
{
    const int b = bank ? 1 : 0;
    return interpolateCoarse (ampCoarse[b], x) + 0.6f * interpolateFine (ampFine[b].data(), x) + (bank ? 0.3f : 0.0f);
}

float getCabinetLevelCompensation (int k, bool bank, float x, bool ampBypassed)
{
    // This test has to come before the limiting below, which would turn 4 into cabinet 3.
    if (k == 4)
        return 0.0f;
    k = k < 0 ? 0 : (k > 3 ? 3 : k);
    // With the amplifier bypassed the level no longer depends on bank or position, so one constant
    // per cabinet replaces the curves.
    if (ampBypassed)
        return ampBypassCabinetLevelDb[k];
    const int b = bank ? 1 : 0;
    return interpolateFine (cabinetFine[k][b].data(), x) + cabinetOffsetDb[k]
           + (k >= 1 ? interpolateCoarse (cabinetCoarse[b], x) : 0.0f);
}
