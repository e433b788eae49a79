// The pedals' designed gains, poles and shelves, measured on their output. A sine small enough that
// the clippers stay linear (their slope at rest is 1, whatever their drive) carries the circuit's
// linear response; two settings that differ in one knob leave only what that knob designs in the
// ratio of their outputs.

#include "tests/dsp/PedalTestRig.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

using namespace pedalrig;
using namespace signaltools;

namespace
{
using Make = std::function<std::unique_ptr<PedalBase>()>;

// A prepared pedal of that type, switched on, with the knobs the setter gives.
template <typename Pedal>
Make setTo (std::function<void (Pedal&)> set)
{
    return [set]
    {
        auto pedal = std::make_unique<Pedal>();
        pedal->prepare (hostRate, blockSize);
        set (*pedal);
        pedal->on = true;
        return std::unique_ptr<PedalBase> (std::move (pedal));
    };
}

struct Response
{
    double gain = 0.0;       // output amplitude at the frequency over the input amplitude
    double outputGain = 0.0; // the pedal's output gain for its knobs
};

// The pedal's gain for a sine of `amplitude`, fitted over the second half of 0.6 s (the fades and
// glides have ended by then); `harmonic` 2 reads the component at twice the frequency.
Response respond (const Make& make, double frequency, double amplitude, int harmonic = 1)
{
    auto pedal = make();
    const auto length = (size_t) (0.6 * hostRate);
    const auto output = run (*pedal, sine (frequency, hostRate, length, amplitude));
    const double fitted = sineAmplitude (output, harmonic * frequency, hostRate, length / 2);
    return { fitted / amplitude, pedal->getOutputGain() };
}

// The response at `frequency` of a one-pole low-pass at `rate`.
std::complex<double> onePoleLowPass (double frequency, double cutoffHz, double rate)
{
    const double c = 1.0 - std::exp (-2.0 * pi * cutoffHz / rate);
    const auto z1 = std::polar (1.0, -2.0 * pi * frequency / rate);
    return c / (1.0 - (1.0 - c) * z1);
}

struct KnobCase
{
    const char* name;
    Make from, to;     // the two settings
    double frequency;  // where the ratio is read
    double expectedDb; // the designed change from `from` to `to`
    double toleranceDb;
    double amplitude = 1e-3;
};

void PrintTo (const KnobCase& c, std::ostream* os) { *os << c.name; }

class PedalKnob : public ::testing::TestWithParam<KnobCase>
{
};

// Knobs that change one stage and leave the output gain as it is.
std::vector<KnobCase> knobCases()
{
    const auto snarlOrange = [] (float tone) {
        return setTo<PedalSnarl> ([tone] (PedalSnarl& p)
                                  { p.setParameters (0.0f, tone, 0.75f, 1.0f, true); });
    };
    const auto hyper = [] (float fuzz, float tone, bool square)
    { return setTo<PedalHyper> ([=] (PedalHyper& p) { p.setParameters (fuzz, tone, 0.0f, 1.0f, square); }); };
    const auto chaos = [] (float dist, float low, bool crush)
    {
        return setTo<PedalChaos> ([=] (PedalChaos& p)
                                  { p.setParameters (dist, low, 0.5f, 0.75f, 1.0f, crush); });
    };
    const auto odx = [] (float tone, float bass)
    { return setTo<PedalOdx> ([=] (PedalOdx& p) { p.setParameters (0.0f, tone, 0.75f, bass, false); }); };
    const auto swoleSustain = [] (float sustain)
    {
        return setTo<PedalSwole> ([sustain] (PedalSwole& p)
                                  { p.setParameters (0.75f, 0.5f, sustain, 1.0f, false, true); });
    };
    const auto screamLevel = [] (float l)
    { return setTo<PedalScream> ([l] (PedalScream& p) { p.setParameters (0.5f, 0.5f, l, 1.0f, false); }); };
    const auto snarlLevel = [] (float l)
    { return setTo<PedalSnarl> ([l] (PedalSnarl& p) { p.setParameters (0.5f, 0.5f, l, 1.0f, false); }); };
    const auto chaosLevel = [] (float l) {
        return setTo<PedalChaos> ([l] (PedalChaos& p)
                                  { p.setParameters (0.0f, 0.5f, 0.5f, l, 1.0f, false); });
    };
    const auto mercilessLevel = [] (float l)
    { return setTo<PedalMerciless> ([l] (PedalMerciless& p) { p.setParameters (0.5f, 0.5f, l); }); };
    const auto odxLevel = [] (float l)
    { return setTo<PedalOdx> ([l] (PedalOdx& p) { p.setParameters (0.5f, 0.5f, l, 0.5f, false); }); };
    const auto swoleLoudness = [] (float l) {
        return setTo<PedalSwole> ([l] (PedalSwole& p)
                                  { p.setParameters (l, 0.5f, 0.5f, 1.0f, false, true); });
    };

    return {
        // Level knobs span 0.8 decades.
        { "ScreamLevel", screamLevel (0.0f), screamLevel (1.0f), 1000.0, 16.0, 0.02, 1e-4 },
        { "SnarlLevel", snarlLevel (0.0f), snarlLevel (1.0f), 1000.0, 16.0, 0.02, 1e-4 },
        { "ChaosLevel", chaosLevel (0.0f), chaosLevel (1.0f), 1000.0, 16.0, 0.02, 1e-4 },
        { "MercilessLevel", mercilessLevel (0.0f), mercilessLevel (1.0f), 1000.0, 16.0, 0.02, 1e-4 },
        { "OdxLevel", odxLevel (0.0f), odxLevel (1.0f), 1000.0, 16.0, 0.02, 1e-4 },
        { "SwoleLoudness", swoleLoudness (0.0f), swoleLoudness (1.0f), 1000.0, 16.0, 0.02, 1e-5 },
        // Gains before the clippers: Hyper 4 to 400 (normal) and 8 to 228 (Square), Chaos 6 to 186
        // (normal) and 10 to 250 (Crush), Swole's sustain 10^-2.2 to 1.
        { "HyperFuzz", hyper (0.0f, 0.5f, false), hyper (1.0f, 0.5f, false), 1000.0, 40.0, 0.02 },
        { "HyperSquareFuzz", hyper (0.0f, 0.5f, true), hyper (1.0f, 0.5f, true), 1000.0, 29.098, 0.02 },
        { "ChaosDist", chaos (0.0f, 0.5f, false), chaos (1.0f, 0.5f, false), 1000.0, 29.827, 0.05, 3e-6 },
        { "ChaosCrushDist", chaos (0.0f, 0.5f, true), chaos (1.0f, 0.5f, true), 1000.0, 27.959, 0.05, 1e-6 },
        { "SwoleSustain", swoleSustain (0.0f), swoleSustain (1.0f), 1000.0, 44.0, 0.02, 1e-5 },
        // Snarl Orange: the tone knob tilts two shelves turning at 1200 Hz, +22.1·u dB high and
        // -11.9·u dB low (u = tone - 0.5); at the corner each gives half its gain.
        { "SnarlOrangeTiltAtCorner", snarlOrange (0.5f), snarlOrange (1.0f), 1200.0, 2.55, 0.02, 1e-2 },
        { "SnarlOrangeTiltDownAtCorner", snarlOrange (0.5f), snarlOrange (0.0f), 1200.0, -2.55, 0.02, 1e-2 },
        { "SnarlOrangeHighShelf", snarlOrange (0.5f), snarlOrange (1.0f), 16000.0, 11.05, 0.1, 1e-2 },
        { "SnarlOrangeLowShelf", snarlOrange (0.5f), snarlOrange (1.0f), 30.0, -5.95, 0.05, 1e-2 },
        // Hyper: the normal tone low-pass is 3 dB down at 163 Hz at tone 0, 20 dB a decade above;
        // Square's shelves move by 24 dB (1600 Hz, high) and -6 dB (300 Hz, low) over the tone knob.
        { "HyperToneCorner", hyper (0.0f, 1.0f, false), hyper (0.0f, 0.0f, false), 163.0, -3.01, 0.03 },
        { "HyperToneDecade", hyper (0.0f, 1.0f, false), hyper (0.0f, 0.0f, false), 1630.0, -20.04, 0.05 },
        { "HyperSquareHighShelfCorner", hyper (0.5f, 0.5f, true), hyper (0.5f, 1.0f, true), 1600.0, 6.0,
          0.1 },
        { "HyperSquareHighShelf", hyper (0.5f, 0.0f, true), hyper (0.5f, 1.0f, true), 16000.0, 24.0, 0.2 },
        { "HyperSquareLowShelf", hyper (0.5f, 0.0f, true), hyper (0.5f, 1.0f, true), 30.0, -6.0, 0.05 },
        // Chaos: Low peaks 30·L - 15 dB at 86.8 Hz.
        { "ChaosLowBoost", chaos (0.0f, 0.5f, false), chaos (0.0f, 1.0f, false), 86.8, 15.0, 0.03 },
        { "ChaosLowCut", chaos (0.0f, 0.5f, false), chaos (0.0f, 0.0f, false), 86.8, -15.0, 0.03 },
        // OD-X: the bass peak spans ±24 dB at 100 Hz, the tone shelf ±8 dB at 2700 Hz (half of it at
        // its corner, nearly all of it at 16 kHz).
        { "OdxBassBoost", odx (0.5f, 0.5f), odx (0.5f, 1.0f), 100.0, 24.0, 0.03 },
        { "OdxBassCut", odx (0.5f, 0.5f), odx (0.5f, 0.0f), 100.0, -24.0, 0.03 },
        { "OdxToneCorner", odx (0.0f, 0.5f), odx (1.0f, 0.5f), 2700.0, 8.0, 0.03 },
        { "OdxToneShelf", odx (0.0f, 0.5f), odx (1.0f, 0.5f), 16000.0, 16.0, 0.3 },
    };
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Knobs, PedalKnob, ::testing::ValuesIn (knobCases()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_P (PedalKnob, ChangesTheResponseAsDesigned)
{
    const auto& c = GetParam();
    const double from = respond (c.from, c.frequency, c.amplitude).gain;
    const double to = respond (c.to, c.frequency, c.amplitude).gain;
    EXPECT_NEAR (toDb (to / from), c.expectedDb, c.toleranceDb);
}

namespace
{
// An op-amp gain stage: the input plus `gain` times its high-passed part (the input less a one-pole
// low-pass at the coupling corner), through the one-pole feedback pole.
struct GainStage
{
    double gain, poleHz;
};

struct DriveCase
{
    const char* name;
    Make low, high;                // drive 0 and drive 1
    GainStage lowStage, highStage; // as designed
    double couplingHz, oversampledRate;
    double levelCompensation; // the output gain falls as 1 / (1 + k·gain)
    double amplitude;
};

void PrintTo (const DriveCase& c, std::ostream* os) { *os << c.name; }

std::complex<double> stageResponse (const GainStage& stage, double frequency, double couplingHz, double rate)
{
    const auto highPassed = 1.0 - onePoleLowPass (frequency, couplingHz, rate);
    return (1.0 + stage.gain * highPassed) * onePoleLowPass (frequency, stage.poleHz, rate);
}

class PedalDrive : public ::testing::TestWithParam<DriveCase>
{
};
} // namespace

INSTANTIATE_TEST_SUITE_P (
    Stages, PedalDrive,
    ::testing::Values (
        DriveCase {
            "Scream",
            setTo<PedalScream> ([] (PedalScream& p) { p.setParameters (0.0f, 0.5f, 0.75f, 1.0f, false); }),
            setTo<PedalScream> ([] (PedalScream& p) { p.setParameters (1.0f, 0.5f, 0.75f, 1.0f, false); }),
            { 11.851064, 20000.0 },
            { 118.234, 5664.0 },
            720.0,
            4 * hostRate,
            0.006,
            1e-4 },
        DriveCase {
            "Snarl",
            setTo<PedalSnarl> ([] (PedalSnarl& p) { p.setParameters (0.0f, 0.5f, 0.75f, 1.0f, false); }),
            setTo<PedalSnarl> ([] (PedalSnarl& p) { p.setParameters (1.0f, 0.5f, 0.75f, 1.0f, false); }),
            { 3.1276596, 20000.0 },
            { 109.51, 6119.0 },
            720.0,
            8 * hostRate,
            0.0187,
            1e-4 },
        DriveCase { "Odx",
                    setTo<PedalOdx> ([] (PedalOdx& p) { p.setParameters (0.0f, 0.5f, 0.75f, 0.5f, false); }),
                    setTo<PedalOdx> ([] (PedalOdx& p) { p.setParameters (1.0f, 0.5f, 0.75f, 0.5f, false); }),
                    { 3.1276596, 20000.0 },
                    { 215.89, 3090.0 },
                    720.0,
                    4 * hostRate,
                    0.0093,
                    5e-5 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// From drive 0 to drive 1 the stage's gain and feedback pole move as designed, and the output gain
// falls by the drive's level compensation.
TEST_P (PedalDrive, MovesTheGainStageAsDesigned)
{
    const auto& c = GetParam();
    for (double frequency : { 300.0, 1000.0, 3000.0, 8000.0 })
    {
        const double measured =
            respond (c.high, frequency, c.amplitude).gain / respond (c.low, frequency, c.amplitude).gain;
        const double stage =
            std::abs (stageResponse (c.highStage, frequency, c.couplingHz, c.oversampledRate))
            / std::abs (stageResponse (c.lowStage, frequency, c.couplingHz, c.oversampledRate));
        const double compensation =
            (1.0 + c.levelCompensation * c.lowStage.gain) / (1.0 + c.levelCompensation * c.highStage.gain);
        EXPECT_NEAR (toDb (measured), toDb (stage * compensation), 0.01) << frequency << " Hz";
    }
}

// The burn knob b mixes a full-wave rectified copy into the clipper's input: the plain signal falls to
// 1 - 0.3·b and the rectified part, band-passed at 1700 Hz, enters at 1.275·b. The rectifier gives
// only even harmonics, so the fundamental carries the plain share and the octave the burn share.
TEST (PedalHyper, BurnMixesTheRectifiedOctaveAtItsDesignedLevels)
{
    const auto withBurn = [] (float burn) {
        return setTo<PedalHyper> ([burn] (PedalHyper& p)
                                  { p.setParameters (0.0f, 1.0f, burn, 1.0f, false); });
    };
    constexpr double frequency = 850.0, amplitude = 0.05; // the octave at the band-pass centre
    const double plainAlone = respond (withBurn (0.0f), frequency, amplitude).gain;
    const double fullOctave = respond (withBurn (1.0f), frequency, amplitude, 2).gain;
    EXPECT_LT (respond (withBurn (0.0f), frequency, amplitude, 2).gain, 1e-4 * plainAlone);
    for (float burn : { 0.25f, 0.5f, 1.0f })
    {
        EXPECT_NEAR (respond (withBurn (burn), frequency, amplitude).gain / plainAlone, 1.0 - 0.3 * burn,
                     1e-3)
            << burn;
        EXPECT_NEAR (respond (withBurn (burn), frequency, amplitude, 2).gain / fullOctave, burn, 1e-3)
            << burn;
    }
}

// The Swole's tone stack at filter 0.5, read off the circuit's small-signal gain less its fixed stages:
// the input stage (6, 30 Hz high-pass), the sustain, two clipping stages (8 each, 35 Hz high-pass,
// 5200 Hz low-pass), the 3 after the stack and the 9 kHz output low-pass. The mids from 300 Hz to
// 1 kHz sit about 20 dB down with Scoop on and about 9.5 dB down with it off.
TEST (PedalSwole, ToneStackCutsTheMidsByItsDesignedDepths)
{
    const double rate = 8 * hostRate, sustainGain = 0.079432823; // sustain 0.5: 10^-1.1
    const auto fixedStages = [rate, sustainGain] (double f)
    {
        const auto highPass = [f, rate] (double cutoffHz)
        { return 1.0 - onePoleLowPass (f, cutoffHz, rate); };
        const auto lowPass = [f, rate] (double cutoffHz) { return onePoleLowPass (f, cutoffHz, rate); };
        return std::abs (6.0 * highPass (30.0) * sustainGain * 8.0 * highPass (35.0) * lowPass (5200.0) * 8.0
                         * highPass (35.0) * lowPass (5200.0) * 3.0 * lowPass (9000.0));
    };
    const auto stackDb = [&] (bool scoop, double f)
    {
        const auto make = setTo<PedalSwole> ([scoop] (PedalSwole& p)
                                             { p.setParameters (0.75f, 0.5f, 0.5f, 1.0f, false, scoop); });
        const auto response = respond (make, f, 1e-4);
        return toDb (response.gain / response.outputGain / fixedStages (f));
    };
    for (double f : { 300.0, 450.0, 700.0, 1000.0 })
    {
        const double scooped = stackDb (true, f), unscooped = stackDb (false, f);
        EXPECT_LT (scooped, -19.0) << f << " Hz";
        EXPECT_GT (scooped, -30.0) << f << " Hz";
        EXPECT_NEAR (unscooped, -9.5, 0.8) << f << " Hz";
    }
    EXPECT_NEAR (stackDb (true, 300.0), -20.0, 1.5);
    EXPECT_NEAR (stackDb (true, 1000.0), -20.0, 1.5);
}

namespace
{
// An OD-X played with a sine, Push off (or on) from the start and switched on after 0.3 s; returns
// what follows the switch.
std::vector<float> odxAfterPushOn (double rate, double frequency, bool pushFromStart)
{
    PedalOdx pedal;
    pedal.prepare (rate, blockSize);
    pedal.on = true;
    const auto before = (size_t) (0.3 * rate) / blockSize * blockSize, after = (size_t) (0.02 * rate);
    const auto input = sine (frequency, rate, before + after, 1e-3);
    std::vector<float> output;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (size_t start = 0; start + blockSize <= input.size(); start += blockSize)
    {
        pedal.setParameters (0.0f, 0.5f, 0.75f, 0.5f, pushFromStart || start >= before);
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.data() + start, blockSize, buffer.getWritePointer (c));
        pedal.process (buffer);
        if (start >= before)
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return output;
}

// The level of `switched` relative to `steady` around sample `centre` (both in phase).
double levelRatio (const std::vector<float>& switched, const std::vector<float>& steady, size_t centre,
                   size_t halfWidth)
{
    double cross = 0.0, power = 0.0;
    for (size_t i = centre - halfWidth; i <= centre + halfWidth; ++i)
    {
        cross += (double) switched[i] * steady[i];
        power += (double) steady[i] * steady[i];
    }
    return cross / power;
}
} // namespace

// Switched on while playing, Push brings in its +6 dB shelf at once and fades its +3 dB peak at 850 Hz
// in linearly over 5 ms (960 samples at four times 48 kHz). At 850 Hz the peak is in phase with its
// input, so the level there, against an OD-X with Push on from the start, is (1 + 0.4125·P) / 1.4125
// for a peak weight P, times the output gain's glide, which a 16 kHz tone (where the peak is all but
// flat) measures alone.
TEST (PedalOdx, PushFadesItsMidPeakInOverFiveMilliseconds)
{
    for (double rate : { 48000.0, 96000.0 })
    {
        const auto mid = odxAfterPushOn (rate, 850.0, false), midSteady = odxAfterPushOn (rate, 850.0, true);
        const auto high = odxAfterPushOn (rate, 16000.0, false),
                   highSteady = odxAfterPushOn (rate, 16000.0, true);
        const auto halfWidth = (size_t) std::lround (0.5 * rate / 850.0); // a period of the mid tone
        const auto peakWeight = [&] (double ms)
        {
            const auto centre = (size_t) (ms * 0.001 * rate);
            const double glide = levelRatio (high, highSteady, centre, halfWidth);
            return (1.4125375 * levelRatio (mid, midSteady, centre, halfWidth) / glide - 1.0) / 0.4125375;
        };

        // The weight climbs on a straight line that reaches 1 after 5 ms, and stays there. (Before 2 ms
        // the shelf's own settling after its switch still colours the mid tone.)
        double st = 0, sp = 0, stt = 0, stp = 0;
        int count = 0;
        for (double ms = 2.0; ms <= 3.75; ms += 0.25, ++count)
        {
            const double p = peakWeight (ms);
            EXPECT_NEAR (p, ms / 5.0, 0.05) << ms << " ms at " << rate << " Hz";
            st += ms;
            sp += p;
            stt += ms * ms;
            stp += ms * p;
        }
        const double slope = (count * stp - st * sp) / (count * stt - st * st);
        const double offset = (sp - slope * st) / count;
        EXPECT_NEAR ((1.0 - offset) / slope, 5.0, 0.2) << rate << " Hz";
        for (double ms : { 6.5, 10.0, 15.0 })
            EXPECT_NEAR (peakWeight (ms), 1.0, 0.02) << ms << " ms at " << rate << " Hz";
    }
}
