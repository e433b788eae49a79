/*
 * Runs sines, noise and silence through a multi-band stereo equaliser in blocks and checks both
 * the audio and the public fields. Setting a band limits its gain, decides whether the band is
 * active and refreshes compensationGain, a linear factor on the whole output. Level measurements
 * start from makeContour, because a contour that has just been switched on is still fading in.
 * After irEnabled changes, updateLevelCompensation has to run before compensationGain is read.
 */
#include "dsp/fx/FxContour.h"
#include "support/AllocationCounter.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using brekka::dsp::FxContour;
using namespace signaltools;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;
// Indexed by band number, one octave apart: 31.25 * 2^band, so band 5 is 1000 Hz. If bandCount
// grew, the entries without a value would silently become 0 Hz.
constexpr double bandCentresHz[FxContour::bandCount] = {31.25, 62.5, 125,  250,  500,
                                                        1000,  2000, 4000, 8000, 16000};

void run (FxContour& contour, juce::AudioBuffer<float>& buffer)
{
    forEachBlock (buffer, blockSize, [&] (juce::AudioBuffer<float>& block, int) { contour.process (block); });
}

// A prepared contour, switched on and faded in.
std::unique_ptr<FxContour> makeContour()
{
    auto contour = std::make_unique<FxContour>();
    contour->prepare (rate);
    contour->on = true;
    // 0.2 s is 9600 samples, or 75 blocks: time for the fade to finish without putting any signal
    // into the filters.
    juce::AudioBuffer<float> silence (2, (int)(0.2 * rate));
    silence.clear();
    run (*contour, silence);
    return contour;
}

// Gain in dB of both channels for a sine, measured after the filters settle.
std::pair<double, double> gainDbAt (FxContour& contour, double frequency)
{
    const auto length = (size_t)(0.5 * rate);
    const auto input = sine (frequency, rate, length, 0.25);
    juce::AudioBuffer<float> buffer (2, (int)length);
    for (int c = 0; c < 2; ++c)
        std::copy (input.begin(), input.end(), buffer.getWritePointer (c));
    run (contour, buffer);
    // Only the second half, samples 12000 to 23999, is measured. Dividing by the input amplitude
    // of 0.25 turns the result into a gain.
    const auto gain = [&] (int c)
    { return toDb (sineAmplitude (channelOf (buffer, c), frequency, rate, length / 2) / 0.25); };
    return {gain (0), gain (1)};
}

class ContourBand : public ::testing::TestWithParam<std::tuple<int, float>>
{
};

TEST_P (ContourBand, ReachesItsGainAtItsCentre)
{
    const auto [band, gainDb] = GetParam();
    auto contour = makeContour();
    contour->setBand (band, gainDb);
    // The compensation scales the whole output, so it is taken off again in dB. For band 5 at +12
    // dB it is 0.855, or -1.36 dB: the centre measures about 10.64 dB, and 10.64 + 1.36 gives back
    // 12.
    const double compensationDb = toDb (contour->compensationGain);
    const auto [left, right] = gainDbAt (*contour, bandCentresHz[band]);
    EXPECT_NEAR (left - compensationDb, gainDb, 0.02);
    EXPECT_NEAR (right - compensationDb, gainDb, 0.02);
}

INSTANTIATE_TEST_SUITE_P (AllBands, ContourBand,
                          ::testing::Combine (::testing::Range (0, FxContour::bandCount),
                                              ::testing::Values (12.0f, -12.0f)));

struct CompensationCase
{
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    std::vector<int> boostedBands;
    float gainDb;
    double withImpulseResponse;
    double withoutImpulseResponse; // 0: not checked
};

class ContourCompensation : public ::testing::TestWithParam<CompensationCase>
{
};

TEST_P (ContourCompensation, UndoesAboutHalfTheLevelChange)
{
    const auto& c = GetParam();
    auto contour = makeContour();
    for (const int band : c.boostedBands)
        contour->setBand (band, c.gainDb);
    // No audio has run since setBand, so the call itself must have refreshed the gain. The
    // tolerance is half a percent of the expected factor.
    EXPECT_NEAR (contour->compensationGain, c.withImpulseResponse, 0.005 * c.withImpulseResponse);

    if (c.withoutImpulseResponse == 0.0)
        return;
    // The weighting follows the cabinet switch without any band moving.
    contour->irEnabled = false;
    contour->updateLevelCompensation();
    EXPECT_NEAR (contour->compensationGain, c.withoutImpulseResponse, 0.005 * c.withoutImpulseResponse);
}

INSTANTIATE_TEST_SUITE_P (
    Curves, ContourCompensation,
    ::testing::Values (CompensationCase{"oneKilohertzUp", {5}, 12.0f, 0.855, 0.817},
                       CompensationCase{"allUp", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 12.0f, 0.364, 0.0},
                       CompensationCase{"allDown", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -12.0f, 2.68, 0.0}),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (Contour, CompensationGainReachesTheOutput)
{
    // 1 kHz up by 12 dB: a 40 Hz tone, far from the band, comes out 1.36 dB quieter.
    auto contour = makeContour();
    contour->setBand (5, 12.0f);
    EXPECT_NEAR (gainDbAt (*contour, 40.0).first, -1.36, 0.03);
}

TEST (Contour, FlatBandsLeaveTheSignalUntouched)
{
    const auto input = noiseBuffer (2, 9600, 21);
    // Works on a copy so that the input stays intact as the reference. The contour's own state
    // carries over from one call to the next.
    const auto processed = [&] (FxContour& contour)
    {
        juce::AudioBuffer<float> buffer (input);
        run (contour, buffer);
        return std::pair{channelOf (buffer, 0), channelOf (buffer, 1)};
    };
    const std::pair untouched{channelOf (input, 0), channelOf (input, 1)};

    // Also while fading in: prepared and switched on, but not yet faded.
    FxContour fresh;
    fresh.prepare (rate);
    fresh.on = true;
    EXPECT_EQ (processed (fresh), untouched);
    EXPECT_EQ (fresh.compensationGain, 1.0f);

    auto contour = makeContour();
    contour->setBand (3, 0.05f); // inactive
    EXPECT_EQ (processed (*contour), untouched);
    contour->setBand (3, 6.0f);
    EXPECT_NE (processed (*contour), untouched);
    // The 6 dB run left signal in this band's filter. Equality from the first sample on shows that
    // none of it leaks out once the band is flat.
    contour->setBand (3, 0.0f);
    EXPECT_EQ (processed (*contour), untouched);
    EXPECT_EQ (contour->compensationGain, 1.0f);
    // With the 0.05 case above, this places the switch between inactive and active somewhere from
    // 0.05 to 0.06 dB.
    contour->setBand (3, 0.06f); // active
    EXPECT_NE (processed (*contour), untouched);
}

TEST (Contour, GainsAreLimited)
{
    auto contour = makeContour();
    contour->setBand (2, 30.0f);
    EXPECT_EQ (contour->bandGainDb[2], 12.0f);
    contour->setBand (2, -30.0f);
    EXPECT_EQ (contour->bandGainDb[2], -12.0f);
    // NaN must replace the previous -12 dB with a flat band, not keep it or reach the filter
    // coefficients.
    contour->setBand (2, std::nanf (""));
    EXPECT_EQ (contour->bandGainDb[2], 0.0f);
    EXPECT_FALSE (contour->bandActive[2]);
    EXPECT_EQ (contour->compensationGain, 1.0f);
}

TEST (Contour, ProcessingAllocatesNothing)
{
    auto contour = makeContour();
    auto buffer = noiseBuffer (2, 24000, 2);

    // Created after the contour and the buffer, so that their own allocations stay out of the
    // count.
    ScopedAllocationCounter allocations;
    forEachBlock (buffer, blockSize,
                  [&] (juce::AudioBuffer<float>& block, int start)
                  {
                      // Start moves in steps of 128, so start % 24 takes the values 0, 8 and 16
                      // and the gains cycle through -12, -4 and +4 dB while the band advances with
                      // each block.
                      contour->setBand ((start / blockSize) % FxContour::bandCount,
                                        (float)(start % 24) - 12.0f);
                      contour->irEnabled = (start / 1000) % 2 == 0;
                      contour->updateLevelCompensation();
                      contour->process (block);
                  });
    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
