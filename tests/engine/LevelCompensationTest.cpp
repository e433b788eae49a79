#include "engine/DecibelGainCache.h"
#include "engine/LevelCompensation.h"
#include "engine/Meters.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (DecibelGainCache, ConvertsAndCaches)
{
    DecibelGainCache cache;
    EXPECT_FLOAT_EQ (cache.toGain (0.0f), 1.0f);
    EXPECT_NEAR (cache.toGain (-6.0f), 0.501187f, 1e-6f);
    EXPECT_EQ (cache.toGain (-100.0f), 0.0f);
    EXPECT_EQ (cache.toGain (-140.0f), 0.0f);
    EXPECT_NEAR (cache.toGain (3.47f), 1.4911f, 1e-4f);
    // A value that is not a number keeps the last gain.
    EXPECT_NEAR (cache.toGain (std::nanf ("")), 1.4911f, 1e-4f);
}

TEST (LevelCompensation, AmpCompensationAtTheEnds)
{
    // With the chain's bank offset and the fixed -7.64 dB.
    EXPECT_NEAR (getAmpLevelCompensation (false, 1.0f) + 2.0f - 7.64f, -11.686f, 1e-4f);
    EXPECT_NEAR (getAmpLevelCompensation (true, 1.0f) - 2.0f - 7.64f, -8.119f, 1e-4f);
    // Positions outside 1..9 or not a number are limited.
    EXPECT_FLOAT_EQ (getAmpLevelCompensation (false, -3.0f), getAmpLevelCompensation (false, 1.0f));
    EXPECT_FLOAT_EQ (getAmpLevelCompensation (false, std::nanf ("")), getAmpLevelCompensation (false, 1.0f));
    EXPECT_NEAR (getAmpLevelCompensation (true, 9.0f), -2.84f + 0.6f * -1.658f + 0.3f, 1e-4f);
}

TEST (LevelCompensation, TableLookups)
{
    float fine[65], coarse[11];
    for (int j = 0; j < 65; ++j)
        fine[j] = (float) (j * j);
    for (int j = 0; j < 11; ++j)
        coarse[j] = (float) (10 * j);
    EXPECT_FLOAT_EQ (interpolateFine (fine, 9.0f), 64.0f * 64.0f);
    EXPECT_FLOAT_EQ (interpolateFine (fine, 1.0625f), 0.5f);
    EXPECT_FLOAT_EQ (interpolateFine (fine, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ (interpolateCoarse (coarse, 1.8f), 10.0f);
    EXPECT_FLOAT_EQ (interpolateCoarse (coarse, 9.0f), 100.0f);
    EXPECT_FLOAT_EQ (interpolateCoarse (coarse, 5.0f), 50.0f);
}

TEST (LevelCompensation, CabinetCases)
{
    EXPECT_NEAR (getCabinetLevelCompensation (1, false, 5.0f, true), -13.2744f, 1e-5f);
    EXPECT_NEAR (getCabinetLevelCompensation (0, true, 3.0f, true), -6.5f, 1e-5f);
    EXPECT_EQ (getCabinetLevelCompensation (4, false, 5.0f, false), 0.0f);
    EXPECT_EQ (getCabinetLevelCompensation (4, false, 5.0f, true), 0.0f);
    // No cabinet: only the offset; built-in cabinet 1 at x = 1: table, offset and coarse curve.
    EXPECT_NEAR (getCabinetLevelCompensation (0, false, 4.0f, false), 1.78f, 1e-5f);
    EXPECT_NEAR (getCabinetLevelCompensation (1, false, 1.0f, false), -11.928f + 1.95f + 1.66f, 1e-4f);
    // Between whole positions the curve runs straight: x = 1.5 is the mean of x = 1 and x = 2.
    // Cabinet 2, bank 1, x = 1.5: fine table halfway, offset, coarse curve at v = 0.625.
    EXPECT_NEAR (getCabinetLevelCompensation (2, true, 1.5f, false),
                 (-9.228f + -8.953f) / 2.0f + 1.57f + (0.13f + (0.23f - 0.13f) * 0.625f), 1e-4f);
}

TEST (Meters, ArithmeticEdgeCases)
{
    const float samples[] = { 0.1f, -1.7f, 0.3f };
    EXPECT_EQ (peakLevel (samples, 3), 1.0f);
    EXPECT_EQ (peakLevel (samples, 0), 0.0f);
    EXPECT_NEAR (inputMeterPosition (-32.0f), 0.091f, 1e-4f);
    EXPECT_NEAR (inputMeterPosition (-12.0f), 0.5455f, 1e-4f);
    EXPECT_EQ (inputMeterPosition (0.0f), 1.0f);
    EXPECT_NEAR (inputMeterPosition (-36.0f), 0.0f, 1e-4f);
    EXPECT_EQ (inputMeterPosition (-50.0f), 0.0f);
    EXPECT_EQ (outputMeterPosition (0.0f), 0.0f);
    EXPECT_NEAR (outputMeterPosition (std::pow (10.0f, -18.0f / 20.0f)), 0.5f, 1e-5f);
    EXPECT_EQ (outputMeterPosition (2.0f), 1.0f);
    // Instant rise, 40 dB per second fall.
    EXPECT_FLOAT_EQ (meterBallistics (-60.0f, 1.0f, 0.01f), 0.0f);
    EXPECT_FLOAT_EQ (meterBallistics (0.0f, 0.0f, 0.1f), -4.0f);
    EXPECT_FLOAT_EQ (smoothMeter (0.0f, 1.0f), 0.45f);
    EXPECT_FLOAT_EQ (smoothMeter (1.0f, 0.0f), 0.9f);
}
