/*
 * Plays impulses, sines and noise through a reverb at 48 kHz and checks decay time per band, first
 * arrival, clicks, the added octave, stereo width, switching and heap use. Each chamber comes from
 * makeChamber, which prepares it, writes the settings through configure and plays silence until
 * the smoothed values rest. The test signal then goes through run, which overwrites the buffer, so
 * the input is kept elsewhere where it is needed again. Where the reverb alone is judged, the dry
 * input is subtracted from the output, which relies on the dry signal passing at unit gain.
 */
#include "dsp/fx/FxChamber.h"
#include "dsp/primitives/Biquad.h"
#include "support/AllocationCounter.h"
#include "tests/dsp/PitchTestSignals.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <memory>

using brekka::dsp::Biquad;
using brekka::dsp::FxChamber;
using namespace signaltools;

namespace
{
constexpr double rate = 48000.0;
constexpr int maxBlock = 512;
// Must not exceed maxBlock, the block size the chamber is prepared for.
constexpr int chunk = 256;

// The values reach setType as plain ints. ProcessingAllocatesNothing walks through them with % 4,
// so a fifth type needs that divisor changed as well.
enum RoomType
{
    room,
    plate,
    hall,
    spring
};

struct ChamberSettings
{
    int type = plate;
    float decaySeconds = 1.362f;
    float blend = 1.0f;
    float tone = 1.0f;
    bool shimmer = false;
    float width = 1.0f;
};

void run (FxChamber& chamber, juce::AudioBuffer<float>& buffer)
{
    // The chamber keeps its state between calls, so two runs in a row act like one longer signal;
    // TypeChangeKeepsTheRingingTail depends on this.
    forEachBlock (buffer, chunk, [&] (juce::AudioBuffer<float>& block, int) { chamber.process (block); });
}

// Writes the targets in the order the engine does.
void configure (FxChamber& chamber, const ChamberSettings& settings)
{
    chamber.on = true;
    const float shimmer = settings.shimmer ? 1.0f : 0.0f;
    // The value written is exactly 0 or 1, so exact comparison is enough to detect a change.
    if (shimmer != chamber.shimmerTarget)
    {
        chamber.shimmerTarget = shimmer;
        chamber.updateDecay();
    }
    if (settings.type != chamber.type)
        chamber.setType (settings.type);
    // Written after any type change and before the last updateDecay, so that this update runs with
    // shimmer, type and decay time all in place.
    chamber.decaySeconds = settings.decaySeconds;
    chamber.updateDecay();
    chamber.blendTarget = settings.blend;
    chamber.setTone (settings.tone);
    chamber.widthTarget = settings.width;
    // The first call puts the width straight on its target. Later calls move the target alone and
    // leave the smoothed value to the chamber, so a width change during play is not a jump.
    if (!chamber.widthInitialised)
    {
        chamber.smoothedWidth = chamber.widthTarget;
        chamber.widthInitialised = true;
    }
}

// A prepared chamber, switched on, whose smoothed values have settled on silence.
std::unique_ptr<FxChamber> makeChamber (const ChamberSettings& settings, int channels)
{
    auto chamber = std::make_unique<FxChamber>();
    chamber->prepare (rate, maxBlock);
    configure (*chamber, settings);
    // 0.3 s is 14400 samples. The channel count matters here too, since a chamber meant for a mono
    // bus has to settle on one channel.
    juce::AudioBuffer<float> silence (channels, (int)(0.3 * rate));
    silence.clear();
    run (*chamber, silence);
    return chamber;
}

// The reverb alone (output less the dry input) of the left channel for a unit impulse.
std::vector<float> impulseResponse (FxChamber& chamber, double seconds)
{
    juce::AudioBuffer<float> buffer (2, (int)(seconds * rate));
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    run (chamber, buffer);
    auto wet = channelOf (buffer, 0);
    // The input is 1 at sample 0 and 0 after it, so removing the dry signal means correcting this
    // one sample.
    wet[0] -= 1.0f;
    return wet;
}

// Reverberation time in the band around centreHz (two band-pass sections, about an octave wide).
double bandReverberationTime (const std::vector<float>& response, double centreHz)
{
    Biquad first, second;
    first.setBandPass ((float)rate, (float)centreHz, 1.4f);
    // Both sections share one design but keep separate filter states, so they work as a cascade.
    second.setCoefficients (first);
    std::vector<float> band (response.size());
    for (size_t i = 0; i < band.size(); ++i)
        band[i] = second.process (first.process (response[i]));
    // The time is read between -5 and -25 dB of the decay curve, which leaves out the onset and
    // the end of the recording. The response therefore has to fall well beyond 25 dB before it is
    // cut off.
    return reverberationTime (energyDecayCurveDb (band), rate, -5.0, -25.0);
}

struct DecayCase
{
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    int type;
    double designSeconds; // decay knob at its middle
};

class ChamberDecay : public ::testing::TestWithParam<DecayCase>
{
};

TEST_P (ChamberDecay, ReverberationTimeMatchesTheRoom)
{
    const auto& c = GetParam();
    ChamberSettings settings;
    settings.type = c.type;
    settings.decaySeconds = (float)c.designSeconds;
    auto chamber = makeChamber (settings, 2);
    // The length grows with the decay time. For the hall it is 0.8 * 1.606 + 0.3 = 1.58 s, in
    // which the level falls about 59 dB, far more than the 25 dB the measurement needs.
    const auto response = impulseResponse (*chamber, 0.8 * c.designSeconds + 0.3);
    const double measured = bandReverberationTime (response, 500.0);
    RecordProperty ("rt60", std::to_string (measured));
    // For the plate, 8 % of 1.362 s allows 1.253 to 1.471 s.
    EXPECT_NEAR (measured, c.designSeconds, 0.08 * c.designSeconds);
}

INSTANTIATE_TEST_SUITE_P (RoomTypes, ChamberDecay,
                          ::testing::Values (DecayCase{"Room", room, 0.717}, DecayCase{"Plate", plate, 1.362},
                                             DecayCase{"Hall", hall, 1.606},
                                             DecayCase{"Spring", spring, 0.958}),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (Chamber, TrebleDiesFasterThanBass)
{
    // Room: 5 s damping time at 8 kHz, so there 1/T = 1/1.82 + 1/5.
    constexpr double decay = 1.82, damping = 5.0;
    ChamberSettings settings;
    settings.type = room;
    settings.decaySeconds = (float)decay;
    auto chamber = makeChamber (settings, 2);
    const auto response = impulseResponse (*chamber, 1.4);
    const double bass = bandReverberationTime (response, 500.0);
    const double treble = bandReverberationTime (response, 8000.0);
    RecordProperty ("rt60At500Hz", std::to_string (bass));
    RecordProperty ("rt60At8kHz", std::to_string (treble));
    EXPECT_NEAR (bass, decay, 0.08 * decay);
    // Decay rates add, not times: 1/1.82 + 1/5 = 0.749 per second, so 1.334 s. With the
    // tolerances, bass has to lie in 1.674 to 1.966 s and treble in 1.201 to 1.468 s; the ranges
    // do not meet, so passing both also proves the order.
    const double trebleDesign = 1.0 / (1.0 / decay + 1.0 / damping);
    EXPECT_NEAR (treble, trebleDesign, 0.1 * trebleDesign);
}

TEST (Chamber, ReverbStartsAfterPreDelayAndShortestLine)
{
    // Pre-delay plus the first line (31.7 ms scaled by the room size).
    for (const auto& [type, firstSample] :
         {std::pair{room, 24 + 684}, {plate, 24 + 1141}, {hall, 480 + 1521}, {spring, 24 + 532}})
    {
        ChamberSettings settings;
        settings.type = type;
        auto chamber = makeChamber (settings, 2);
        const auto response = impulseResponse (*chamber, 0.1);
        // The range stops just before firstSample. For the hall, 31.7 ms is 1521.6 samples, cut to
        // 1521, and the 480 samples of pre-delay bring the arrival to 2001. Samples 0 to 2000 must
        // be exactly 0, so one sample early or late fails one of the two checks.
        EXPECT_EQ (peak (response.data(), (size_t)firstSample), 0.0f) << "type " << type;
        EXPECT_NE (response[(size_t)firstSample], 0.0f) << "type " << type;
    }
}

// The two modulated lines glide smoothly forever: a sustained low sine keeps a clean tail across
// the moment the modulation phase wraps (every 1.43 s).
TEST (Chamber, SustainedSineTailHasNoJumps)
{
    ChamberSettings settings;
    settings.type = hall;
    settings.decaySeconds = 3.0f;
    auto chamber = makeChamber (settings, 2);

    // Faded in, so that the onset itself leaves no treble ringing in the tail.
    auto input = sine (220.0, rate, (size_t)(1.8 * rate), 0.5);
    // The raised cosine runs from 0 to 1 over 4800 samples and is 0.5 at sample 2400, with no
    // corner at either end.
    const auto fadeIn = (size_t)(0.1 * rate);
    for (size_t i = 0; i < fadeIn; ++i)
        input[i] *= (float)(0.5 - 0.5 * std::cos (pi * (double)i / (double)fadeIn));
    juce::AudioBuffer<float> buffer (2, (int)input.size());
    for (int c = 0; c < 2; ++c)
        std::copy (input.begin(), input.end(), buffer.getWritePointer (c));
    run (*chamber, buffer);

    // Everything above 3 kHz: a 220 Hz reverb has nothing there but clicks.
    Biquad first, second;
    // Two second-order sections fall 24 dB per octave together. 220 Hz lies about 3.8 octaves
    // below 3 kHz and is cut by some 90 dB, well under the -60 dB limit tested below.
    first.setHighPass ((float)rate, 3000.0f, 0.7071f);
    second.setCoefficients (first);
    std::vector<float> wet (input.size()), residue (input.size());
    for (size_t i = 0; i < residue.size(); ++i)
    {
        wet[i] = buffer.getSample (0, (int)i) - input[i];
        residue[i] = second.process (first.process (wet[i]));
    }

    // Skips the fade-in and the first build-up of the reverb. The tail level is an rms value but
    // the residue is judged by its peak, since a single click would vanish in an average over 1.3
    // s.
    const auto from = (size_t)(0.5 * rate);
    const double tailLevel = rms (wet.data() + from, wet.size() - from);
    const float worstClick = peak (residue.data() + from, residue.size() - from);
    RecordProperty ("worstClickRelative", std::to_string (worstClick / tailLevel));
    EXPECT_LT (worstClick, 1e-3 * tailLevel);
}

TEST (Chamber, ShimmerAddsTheOctaveAbove)
{
    struct Bands
    {
        BandPower fundamental, octave;
    };
    // Each call uses a new chamber and the same 440 Hz sine, so shimmer is the one difference
    // between the two results.
    const auto reverbOfSine = [] (bool shimmer)
    {
        ChamberSettings settings;
        settings.shimmer = shimmer;
        auto chamber = makeChamber (settings, 2);
        const auto input = sine (440.0, rate, (size_t)(1.5 * rate), 0.3);
        juce::AudioBuffer<float> buffer (2, (int)input.size());
        for (int c = 0; c < 2; ++c)
            std::copy (input.begin(), input.end(), buffer.getWritePointer (c));
        run (*chamber, buffer);
        std::vector<float> wet (input.size());
        for (size_t i = 0; i < wet.size(); ++i)
            wet[i] = buffer.getSample (0, (int)i) - input[i];

        // The last 0.68 s; the modulated lines spread each component over a few hertz.
        constexpr size_t length = 32768;
        // 32768 samples at 48 kHz give bins about 1.46 Hz apart, fine enough to place the centre
        // of each band within the 5 Hz allowed below.
        const auto spectrum = windowedPowerSpectrum (wet.data() + wet.size() - length, length);
        return Bands{bandPower (spectrum, length, rate, 420.0, 460.0),
                     bandPower (spectrum, length, rate, 840.0, 920.0)};
    };

    const auto shimmer = reverbOfSine (true);
    const double octaveDb = 10.0 * std::log10 (shimmer.octave.power / shimmer.fundamental.power);
    RecordProperty ("octaveDb", std::to_string (octaveDb));
    EXPECT_GT (octaveDb, -30.0);
    EXPECT_NEAR (shimmer.octave.centreHz, 2.0 * shimmer.fundamental.centreHz, 5.0);

    const auto plain = reverbOfSine (false);
    // Without shimmer the octave must be at least 50 dB lower than the least level accepted with
    // it, so the octave found above cannot come from the sine or the modulated lines.
    EXPECT_LT (10.0 * std::log10 (plain.octave.power / plain.fundamental.power), -80.0);
}

TEST (Chamber, ShimmerNeverRunsAwayAtTheLongestDecay)
{
    // Hall at full decay (11 s, 16 s with shimmer), hit with two loud noise bursts.
    ChamberSettings settings;
    settings.type = hall;
    settings.decaySeconds = 11.0f;
    settings.shimmer = true;
    auto chamber = makeChamber (settings, 2);

    juce::AudioBuffer<float> buffer (2, (int)(4.0 * rate));
    buffer.clear();
    auto noise = juce::Random (11);
    for (int i = 0; i < (int)(0.5 * rate); ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, 2.0f * noise.nextFloat() - 1.0f);
    run (*chamber, buffer);

    // Each window is 0.5 s long, so 3.5 s is the latest start that stays inside the 4 s buffer.
    const auto levelDb = [&] (double fromSeconds)
    { return toDb (rms (buffer.getReadPointer (0) + (int)(fromSeconds * rate), (size_t)(0.5 * rate))); };
    EXPECT_LT (buffer.getMagnitude (0, buffer.getNumSamples()), 2.0f);
    // 60 dB in 16 s is 3.75 dB per second; a runaway loop would hold or grow.
    const double fallDb = levelDb (1.0) - levelDb (3.5);
    RecordProperty ("fallDb", std::to_string (fallDb));
    EXPECT_GT (fallDb, 6.0);
}

TEST (Chamber, WidthZeroGivesIdenticalChannels)
{
    auto noise = juce::Random (5);
    juce::AudioBuffer<float> input (2, (int)(0.5 * rate));
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        // Both sides get the same value, so a difference in the output can come from the chamber
        // alone. Noise lasts 4800 samples (0.1 s) and the tail rings for the remaining 0.4 s.
        const float value = i < 4800 ? noise.nextFloat() - 0.5f : 0.0f;
        input.setSample (0, i, value);
        input.setSample (1, i, value);
    }

    for (const float width : {0.0f, 1.0f})
    {
        ChamberSettings settings;
        settings.width = width;
        auto chamber = makeChamber (settings, 2);
        juce::AudioBuffer<float> buffer (input);
        run (*chamber, buffer);
        const auto left = channelOf (buffer, 0), right = channelOf (buffer, 1);
        if (width == 0.0f)
        {
            EXPECT_EQ (left, right);
        }
        else
        {
            // Full width: the two sides differ by a good share of the reverb.
            std::vector<float> side (left.size());
            // The dry signal is equal on both sides and cancels here, leaving reverb. The left
            // level below is taken from sample 4800 on, where the input is silent, so it holds no
            // dry signal either.
            for (size_t i = 0; i < left.size(); ++i)
                side[i] = left[i] - right[i];
            EXPECT_GT (rms (side.data(), side.size()), 0.2 * rms (left.data() + 4800, left.size() - 4800));
        }
    }
}

TEST (Chamber, MonoBusGivesTheMidSignal)
{
    // On one channel the width glides to 0: the output is what a stereo bus with width 0 gives.
    auto noise = juce::Random (9);
    juce::AudioBuffer<float> mono (1, (int)(0.4 * rate));
    for (int i = 0; i < mono.getNumSamples(); ++i)
        mono.setSample (0, i, i < 4800 ? noise.nextFloat() - 0.5f : 0.0f);
    juce::AudioBuffer<float> stereo (2, mono.getNumSamples());
    stereo.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    stereo.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());

    ChamberSettings settings;
    // configure copies this into the smoothed width at first use, so both chambers start at 0 with
    // nothing left to glide. The exact comparison at the end needs that.
    settings.width = 0.0f;
    auto monoChamber = makeChamber (settings, 1);
    auto stereoChamber = makeChamber (settings, 2);
    run (*monoChamber, mono);
    run (*stereoChamber, stereo);
    EXPECT_EQ (channelOf (mono, 0), channelOf (stereo, 0));
}

TEST (Chamber, TypeChangeKeepsTheRingingTail)
{
    ChamberSettings settings;
    auto chamber = makeChamber (settings, 2);
    juce::AudioBuffer<float> buffer (2, (int)(0.6 * rate));
    buffer.clear();
    for (int c = 0; c < 2; ++c)
        buffer.setSample (c, 0, 1.0f);
    // This buffer and the second one refer to the samples of the first and own none, so both
    // results land in one continuous recording, which has to outlive them.
    juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), 2, 0, (int)(0.3 * rate));
    run (*chamber, first);
    chamber->setType (hall);
    juce::AudioBuffer<float> second (buffer.getArrayOfWritePointers(), 2, (int)(0.3 * rate),
                                     (int)(0.3 * rate));
    run (*chamber, second);

    const auto at = [&] (double seconds)
    { return rms (buffer.getReadPointer (0) + (int)(seconds * rate), 2400); };
    // The windows are 2400 samples (50 ms) long and meet at the type change. A 1.362 s decay loses
    // about 2 dB between them; the factor 0.3 allows about 10 dB, while a cleared tail would fail.
    EXPECT_GT (at (0.3), 0.3 * at (0.25));
}

// Switched off with shimmer set, the shimmer path is put to rest once instead of being cleared on
// every block; switched on again, it starts afresh.
TEST (Chamber, OffWithShimmerRestsTheShimmerPath)
{
    ChamberSettings settings;
    settings.shimmer = true;
    auto chamber = makeChamber (settings, 2);
    ASSERT_TRUE (chamber->shimmerActive);

    auto buffer = noiseBuffer (2, (int)(0.3 * rate), 13, 0.5f);
    run (*chamber, buffer);

    chamber->on = false;
    // Switching off takes effect while blocks are processed, so 0.15 s of silence is run before
    // the flag is checked.
    juce::AudioBuffer<float> fadeOut (2, (int)(0.15 * rate));
    fadeOut.clear();
    run (*chamber, fadeOut);
    EXPECT_FALSE (chamber->shimmerActive);

    // While off, blocks pass unchanged.
    juce::AudioBuffer<float> idle (buffer);
    run (*chamber, idle);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (channelOf (idle, c), channelOf (buffer, c));

    chamber->on = true;
    run (*chamber, idle);
    EXPECT_TRUE (chamber->shimmerActive);
}

TEST (Chamber, ProcessingAllocatesNothing)
{
    ChamberSettings settings;
    settings.shimmer = true;
    auto chamber = makeChamber (settings, 2);
    auto buffer = noiseBuffer (2, (int)rate, 3);

    ScopedAllocationCounter allocations;
    forEachBlock (buffer, 128,
                  [&] (juce::AudioBuffer<float>& block, int start)
                  {
                      settings.type = (start / 6000) % 4;
                      settings.decaySeconds = 0.5f + (float)start / 20000.0f;
                      settings.tone = (float)start / (float)buffer.getNumSamples();
                      settings.shimmer = start < 30000 || start > 40000;
                      configure (*chamber, settings);
                      // Has to follow configure, which sets the switch to true on each call.
                      chamber->on = start < 44000;
                      chamber->process (block);
                  });
    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
