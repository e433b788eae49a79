/*
 * Gives parameterised tests a list of pedal cases and a block-wise runner to feed them a signal.
 * allVoicings() pairs each pedal type with a knob function, and voicing() hides the type, so tests
 * handle every case through PedalBase. A made pedal is prepared at hostRate and blockSize, but its
 * knobs are not set and it is not switched on: a test calls set, then sets on, then calls run().
 */
#pragma once

// Pedals under test: every pedal and voicing behind one interface, with their knobs set for a case.

#include "dsp/pedals/PedalChaos.h"
#include "dsp/pedals/PedalHyper.h"
#include "dsp/pedals/PedalMerciless.h"
#include "dsp/pedals/PedalOdx.h"
#include "dsp/pedals/PedalScream.h"
#include "dsp/pedals/PedalSnarl.h"
#include "dsp/pedals/PedalSwole.h"
#include "tests/dsp/PlainClippingPedal.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pedalrig
{
using namespace brekka::dsp;

inline constexpr double hostRate = 48000.0;
inline constexpr int blockSize = 128;

// The settings a test may vary. A case ignores those its pedal is not given: the Hyper cases drop
// level, Merciless and Odx drop mix.
struct Knobs
{
    float drive = 0.5f; // the pedal's gain knob: drive, dist, fuzz or sustain
    float level = 0.75f;
    float mix = 0.66f;
};

// One pedal in one voicing: how to make it (also with plain clippers) and how to set its knobs.
struct PedalCase
{
    std::string name;
    // Each call builds a new pedal owned by the caller, so tests share no audio state.
    std::function<std::unique_ptr<PedalBase>()> make;
    std::function<std::unique_ptr<PedalBase>()> makeWithPlainClippers;
    // Only for pedals from this case's own two makers, because the cast inside is unchecked.
    std::function<void (PedalBase&, const Knobs&)> set;
};

// Test names and failure messages show the case's name.
inline void PrintTo (const PedalCase& pedalCase, std::ostream* os)
{
    *os << pedalCase.name;
}

template <typename Pedal> std::function<std::unique_ptr<PedalBase>()> maker()
{
    return []
    {
        auto pedal = std::make_unique<Pedal>();
        // Preparing happens here, so tests can process at once. Blocks longer than blockSize are
        // expected to pass through untouched.
        pedal->prepare (hostRate, blockSize);
        return std::unique_ptr<PedalBase> (std::move (pedal));
    };
}

template <typename Pedal> Pedal& as (PedalBase& pedal)
{
    // No run-time check: the object must really be a Pedal or derive from it, which the
    // plain-clipper variant must do as well.
    return static_cast<Pedal&> (pedal);
}

// Pedal is named explicitly at each call, which lets a lambda convert to the plain function
// pointer. Such a lambda cannot capture anything.
template <typename Pedal> PedalCase voicing (std::string name, void (*set) (Pedal&, const Knobs&))
{
    return {std::move (name), maker<Pedal>(), maker<plainclipping::PlainClippingPedal<Pedal>>(),
            [set] (PedalBase& p, const Knobs& k) { set (as<Pedal> (p), k); }};
}

// Every pedal and voicing, tone knobs centred.
inline std::vector<PedalCase> allVoicings()
{
    // Argument order differs between pedals: Swole takes level first and drive third, and Hyper
    // has a fixed 0 or 1 where others take level. Names must be unique, as they become test names
    // and the key for looking up expected levels.
    return {
        voicing<PedalScream> ("Scream", [] (PedalScream& p, const Knobs& k)
                              { p.setParameters (k.drive, 0.5f, k.level, k.mix, false); }),
        voicing<PedalScream> ("ScreamFocus", [] (PedalScream& p, const Knobs& k)
                              { p.setParameters (k.drive, 0.5f, k.level, k.mix, true); }),
        voicing<PedalSnarl> ("Snarl", [] (PedalSnarl& p, const Knobs& k)
                             { p.setParameters (k.drive, 0.5f, k.level, k.mix, false); }),
        voicing<PedalSnarl> ("SnarlOrange", [] (PedalSnarl& p, const Knobs& k)
                             { p.setParameters (k.drive, 0.5f, k.level, k.mix, true); }),
        voicing<PedalHyper> ("Hyper", [] (PedalHyper& p, const Knobs& k)
                             { p.setParameters (k.drive, 0.5f, 0.0f, k.mix, false); }),
        voicing<PedalHyper> ("HyperBurn", [] (PedalHyper& p, const Knobs& k)
                             { p.setParameters (k.drive, 0.5f, 1.0f, k.mix, false); }),
        voicing<PedalHyper> ("HyperSquare", [] (PedalHyper& p, const Knobs& k)
                             { p.setParameters (k.drive, 0.5f, 0.0f, k.mix, true); }),
        voicing<PedalChaos> ("Chaos", [] (PedalChaos& p, const Knobs& k)
                             { p.setParameters (k.drive, 0.5f, 0.5f, k.level, k.mix, false); }),
        voicing<PedalChaos> ("ChaosCrush", [] (PedalChaos& p, const Knobs& k)
                             { p.setParameters (k.drive, 0.5f, 0.5f, k.level, k.mix, true); }),
        voicing<PedalMerciless> ("Merciless", [] (PedalMerciless& p, const Knobs& k)
                                 { p.setParameters (k.drive, 0.5f, k.level); }),
        voicing<PedalOdx> ("Odx", [] (PedalOdx& p, const Knobs& k)
                           { p.setParameters (k.drive, 0.5f, k.level, 0.5f, false); }),
        voicing<PedalOdx> ("OdxPush", [] (PedalOdx& p, const Knobs& k)
                           { p.setParameters (k.drive, 0.5f, k.level, 0.5f, true); }),
        voicing<PedalSwole> ("Swole", [] (PedalSwole& p, const Knobs& k)
                             { p.setParameters (k.level, 0.5f, k.drive, k.mix, false, true); }),
        voicing<PedalSwole> ("SwoleCrunch", [] (PedalSwole& p, const Knobs& k)
                             { p.setParameters (k.level, 0.5f, k.drive, k.mix, true, false); }),
    };
}

// Runs a mono signal through the pedal in blocks, as a stereo buffer with the same signal on both
// channels; returns the left channel.
inline std::vector<float> run (PedalBase& pedal, const std::vector<float>& input, int channels = 2,
                               int block = blockSize)
{
    // An empty input gives an empty output. The block size must be positive, or the loop would
    // never advance.
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (channels, block);
    for (size_t start = 0; start < input.size(); start += (size_t)block)
    {
        // The last block may be shorter: 4800 samples in blocks of 128 make 37 full blocks and one
        // of 64.
        const int n = (int)std::min ((size_t)block, input.size() - start);
        // The final true keeps the memory already allocated, since n never exceeds block.
        buffer.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            std::copy_n (input.data() + start, n, buffer.getWritePointer (c));
        // Works in place. The pedal's state carries over between blocks and between calls of
        // run(), which tests of fades and resets rely on.
        pedal.process (buffer);
        std::copy_n (buffer.getReadPointer (0), n, output.data() + start);
    }
    return output;
}
} // namespace pedalrig
