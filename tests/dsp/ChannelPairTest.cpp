// The two-channel forms of the pedals' primitives step each channel exactly as the one-channel forms
// do, with the wide clipper kernels on and off, and a pedal treats a mono block as the left channel of
// a stereo one.

#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/ClipperPairKernels.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/HardClipAdaa.h"
#include "dsp/primitives/OnePoleLowPass.h"
#include "tests/dsp/PedalTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace brekka::dsp;

namespace
{
using clipperkernels::WideKernels;

// Selects wide kernels for a test and the best again at its end.
struct SelectedKernels
{
    // The selection is shared by all clippers, so it is made before any pair runs.
    explicit SelectedKernels (WideKernels kernels) { clipperkernels::selectWideKernels (kernels); }
    // Runs on an early return from a failed ASSERT too, so later tests are not left on these
    // kernels. It selects the best set, not the one active before, so two of these must not be
    // nested.
    ~SelectedKernels() { clipperkernels::selectWideKernels (clipperkernels::bestWideKernels()); }
};

// Every set of wide kernels this processor runs, and none.
std::vector<WideKernels> availableKernels()
{
    std::vector<WideKernels> kernels;
    // Asking first matters: running instructions the processor lacks would end the whole test
    // program instead of failing one test.
    for (const auto k : { WideKernels::none, WideKernels::avx2, WideKernels::avx512 })
        if (clipperkernels::isAvailable (k))
            kernels.push_back (k);
    return kernels;
}

// A test signal for a clipper: a sine of the given amplitude, held still now and then (segments too
// short for the integral difference), with a slow ramp that creeps by less than the shortest step.
std::vector<float> clipperSignal (float amplitude, double cyclesPerSample, int length)
{
    std::vector<float> signal ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        // Samples are grouped in runs of 37 and every fifth run repeats its first value: samples 0
        // to 36 hold the value of 0, and 185 to 221 that of 185. The input step is then exactly 0
        // and a difference quotient would be 0/0, so the clipper has to take its other branch.
        const int held = (i / 37) % 5 == 0 ? (i / 37) * 37 : i;
        signal[(size_t) i] = (float) (amplitude * std::sin (6.283185307179586 * cyclesPerSample * held));
    }
    // Replaces up to 40 samples whatever the amplitude. With a length of 6000 these are 3000 to
    // 3039, rising from 0.25 by 3e-6 a sample; the second condition protects very short signals.
    for (int i = length / 2; i < length / 2 + 40 && i < length; ++i)
        signal[(size_t) i] = 0.25f + 3e-6f * (float) (i - length / 2);
    return signal;
}

// Runs the pair form over the two signals in blocks of the given lengths (cycling), in place on
// interleaved pairs, and returns the left and right outputs.
template <typename PairClipper>
void runPairs (PairClipper& clipper, const std::vector<float>& left, const std::vector<float>& right,
               const std::vector<int>& blocks, std::vector<float>& leftOut, std::vector<float>& rightOut,
               const std::function<void (PairClipper&, size_t)>& beforeBlock)
{
    // The right signal must be at least as long as the left, and the block list must not be empty
    // or hold only zeros, or the loop below would never advance.
    const size_t length = left.size();
    std::vector<float> pairs (2 * length);
    for (size_t i = 0; i < length; ++i)
    {
        pairs[2 * i] = left[i];
        pairs[2 * i + 1] = right[i];
    }
    size_t start = 0, b = 0;
    while (start < length)
    {
        // The last block is cut to what is left. With blocks 1, 2, 7, 64, 513, 3 and 6000 samples,
        // ten rounds of 590 leave 100; after 1, 2, 7 and 64 the 513 shrinks to 26.
        const size_t n = std::min ((size_t) blocks[b++ % blocks.size()], length - start);
        // Called ahead of the first block as well, so a clipper that needs a shape has one before
        // it sees a sample. The index counts samples per channel, not floats in the interleaved
        // array.
        beforeBlock (clipper, start);
        clipper.processPairs (pairs.data() + 2 * start, (int) n);
        start += n;
    }
    leftOut.resize (length);
    rightOut.resize (length);
    for (size_t i = 0; i < length; ++i)
    {
        leftOut[i] = pairs[2 * i];
        rightOut[i] = pairs[2 * i + 1];
    }
}

// The amplitudes differ between the sides, so the two channels of one block can be in different
// parts of the curve and a swap of channels would show.
struct ClipperCase
{
    std::string name;
    float bias, asymmetry; // for the asymmetric clipper
    float leftAmplitude, rightAmplitude;
};
} // namespace

TEST (ChannelPairClippers, AsymmetricStepsEachChannelAsTheOneChannelClipper)
{
    const ClipperCase cases[] = {
        { "quiet", 0.0f, 0.04f, 0.3f, 0.05f },
        { "driven", 0.015f, 0.08f, 40.0f, 6.0f },
        { "beyond the table", 0.045f, -0.392f, 300.0f, 12.5f },
    };
    // Mixes blocks of 1, 2, 3 and 7 pairs with 64 and 513, so wide kernels meet full groups,
    // leftovers and blocks too short to fill a group, with the history carried across each
    // boundary.
    const std::vector<int> blocks = { 1, 2, 7, 64, 513, 3 };
    constexpr int length = 6000;
    for (const auto wide : availableKernels())
        for (const auto& c : cases)
        {
            SelectedKernels setting (wide);
            const auto left = clipperSignal (c.leftAmplitude, 0.0031, length);
            const auto right = clipperSignal (c.rightAmplitude, 0.0173, length);
            // A change of shape part way, as a voicing switch makes.
            const auto reshape = [&c] (auto& clipper, size_t start)
            { clipper.configure (start >= length / 3 ? c.bias + 0.01f : c.bias, c.asymmetry); };

            AsymmetricTanhClipper oneLeft, oneRight;
            std::vector<float> expectedLeft, expectedRight;
            // Configures before each sample, where the pair does so once per block. That gives the
            // same result because repeating a configuration changes nothing, which
            // SameConfigurationChangesNothing checks in ClipperTest.cpp.
            for (size_t i = 0; i < (size_t) length; ++i)
            {
                // The same block boundaries as the pair run, so that the shape changes at the same sample.
                reshape (oneLeft, i);
                reshape (oneRight, i);
                expectedLeft.push_back (oneLeft.process (left[i]));
                expectedRight.push_back (oneRight.process (right[i]));
            }

            AsymmetricTanhClipperPair pair;
            std::vector<float> leftOut, rightOut;
            // Blocks of 2000 and 4000 samples put a boundary exactly where reshape changes the
            // bias, since the pair can change shape between blocks only. The clipper type is
            // spelled out because it cannot be deduced from a lambda passed as a std::function.
            runPairs<AsymmetricTanhClipperPair> (pair, left, right, { length / 3, length - length / 3 },
                                                 leftOut, rightOut, reshape);
            // Blocks of every length with one shape throughout.
            AsymmetricTanhClipper steadyLeft;
            AsymmetricTanhClipperPair steadyPair;
            steadyLeft.configure (c.bias, c.asymmetry);
            std::vector<float> steadyLeftOut, steadyRightOut;
            runPairs<AsymmetricTanhClipperPair> (
                steadyPair, left, right, blocks, steadyLeftOut, steadyRightOut,
                [&c] (auto& clipper, size_t) { clipper.configure (c.bias, c.asymmetry); });
            for (size_t i = 0; i < (size_t) length; ++i)
            {
                // Compares for exact equality, not closeness: the wide kernels have to round just
                // as the one-channel code does.
                ASSERT_EQ (leftOut[i], expectedLeft[i]) << c.name << " kernels " << (int) wide << " at " << i;
                ASSERT_EQ (rightOut[i], expectedRight[i])
                    << c.name << " kernels " << (int) wide << " at " << i;
                // The reference clipper advances inside the comparison, so it must be called once
                // per sample and in order.
                ASSERT_EQ (steadyLeftOut[i], steadyLeft.process (left[i]))
                    << c.name << " kernels " << (int) wide << " at " << i;
            }
        }
}

TEST (ChannelPairClippers, AgreeWithTheOneChannelClippersAtEveryMagnitude)
{
    // Magnitudes spread evenly over twelve decades in random order: the steps between tiny values show
    // any difference in how the integrals round.
    std::mt19937 random (7);
    // A draw u gives the magnitude 10^(6u - 3), from 1e-9 at u = -1 through 1e-3 at u = 0 to 1e3
    // at the top. The second draw supplies just the sign.
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    constexpr int length = 100000;
    std::vector<float> left (length), right (length);
    for (auto* channel : { &left, &right })
        for (auto& v : *channel)
            v = std::copysign (std::pow (10.0f, 6.0f * uniform (random) - 3.0f), uniform (random));
    for (const auto wide : availableKernels())
    {
        SelectedKernels setting (wide);
        // Made anew for each kernel set, so that no history carries over from the previous one.
        AsymmetricTanhClipper tanhLeft, tanhRight;
        AsymmetricTanhClipperPair tanhPair;
        HardClipAdaa hardLeft, hardRight;
        HardClipAdaaPair hardPair;
        tanhLeft.configure (0.015f, 0.08f);
        tanhRight.configure (0.015f, 0.08f);
        std::vector<float> tanhLeftOut, tanhRightOut, hardLeftOut, hardRightOut;
        runPairs<AsymmetricTanhClipperPair> (tanhPair, left, right, { 512 }, tanhLeftOut, tanhRightOut,
                                             [] (auto& clipper, size_t)
                                             { clipper.configure (0.015f, 0.08f); });
        // The hard clipper has no shape to set, so the callback does nothing.
        runPairs<HardClipAdaaPair> (hardPair, left, right, { 512 }, hardLeftOut, hardRightOut,
                                    [] (auto&, size_t) {});
        for (size_t i = 0; i < (size_t) length; ++i)
        {
            ASSERT_EQ (tanhLeftOut[i], tanhLeft.process (left[i])) << "kernels " << (int) wide << " at " << i;
            ASSERT_EQ (tanhRightOut[i], tanhRight.process (right[i]))
                << "kernels " << (int) wide << " at " << i;
            ASSERT_EQ (hardLeftOut[i], hardLeft.process (left[i])) << "kernels " << (int) wide << " at " << i;
            ASSERT_EQ (hardRightOut[i], hardRight.process (right[i]))
                << "kernels " << (int) wide << " at " << i;
        }
    }
}

TEST (ChannelPairClippers, HardClipStepsEachChannelAsTheOneChannelClipper)
{
    const std::vector<int> blocks = { 1, 2, 7, 64, 513, 3 };
    constexpr int length = 5000;
    for (const auto wide : availableKernels())
    {
        SelectedKernels setting (wide);
        // The left swings to 25, far beyond the clip level of 1, while the right stays within 0.8
        // and is never clipped. A pair often has one side limited and the other linear, so the
        // branch has to be chosen per channel.
        const auto left = clipperSignal (25.0f, 0.0047, length);
        const auto right = clipperSignal (0.8f, 0.011, length);
        HardClipAdaa oneLeft, oneRight;
        HardClipAdaaPair pair;
        std::vector<float> leftOut, rightOut;
        runPairs<HardClipAdaaPair> (pair, left, right, blocks, leftOut, rightOut, [] (auto&, size_t) {});
        for (size_t i = 0; i < (size_t) length; ++i)
        {
            ASSERT_EQ (leftOut[i], oneLeft.process (left[i])) << "kernels " << (int) wide << " at " << i;
            ASSERT_EQ (rightOut[i], oneRight.process (right[i])) << "kernels " << (int) wide << " at " << i;
        }
    }
}

TEST (ChannelPairFilters, StepEachChannelAsTheOneChannelFilters)
{
    constexpr float rate = 192000.0f;
    // One design feeds all three sections, so a difference in the results can come only from the
    // processing, not from computing the coefficients twice.
    BiquadCoefficients design;
    design.setPeaking (rate, 1000.0f, 0.8f, 6.0f);
    OnePoleLowPass poleLeft, poleRight;
    OnePoleLowPassPair pole;
    DcBlocker blockerLeft, blockerRight;
    DcBlockerPair blocker;
    Biquad sectionLeft, sectionRight;
    BiquadPair section;
    for (auto* p : { &poleLeft, &poleRight })
    {
        p->prepare (rate);
        p->setCutoff (3000.0f);
    }
    // The pair works out its own coefficients from the same rate and cutoff, so that calculation
    // is compared too.
    pole.prepare (rate);
    pole.setCutoff (3000.0f);
    blockerLeft.prepare (rate);
    blockerRight.prepare (rate);
    blocker.prepare (rate);
    sectionLeft.setCoefficients (design);
    sectionRight.setCoefficients (design);
    section.setCoefficients (design);

    // A burst, then silence on the left (the states decay through the flushing threshold) while the
    // right keeps playing.
    for (int i = 0; i < 40000; ++i)
    {
        // The burst lasts 500 samples and the remaining 39500 are silence, long enough for the
        // left states to fade to almost nothing. Flushing must then act on the left alone and
        // leave the right, still playing, untouched.
        const float l = i < 500 ? (float) std::sin (0.05 * i) : 0.0f;
        const float r = (float) (0.5 * std::sin (0.013 * i));
        const FloatPair x = FloatPair::of (l, r);
        const FloatPair p = pole.process (x), d = blocker.process (x), s = section.process (x);
        ASSERT_EQ (p.left(), poleLeft.process (l)) << i;
        ASSERT_EQ (p.right(), poleRight.process (r)) << i;
        ASSERT_EQ (d.left(), blockerLeft.process (l)) << i;
        ASSERT_EQ (d.right(), blockerRight.process (r)) << i;
        ASSERT_EQ (s.left(), sectionLeft.process (l)) << i;
        ASSERT_EQ (s.right(), sectionRight.process (r)) << i;
    }
    // Exactly 0 is expected, not a tiny remainder: it shows that the left state was flushed.
    EXPECT_EQ (pole.state.left(), 0.0f);
    EXPECT_EQ (section.s1.left(), 0.0f);
}

TEST (PedalsOnPairs, MonoBlockGivesTheLeftOfAStereoBlock)
{
    using namespace pedalrig;
    // Has to be a multiple of blockSize, as the loop below copies whole blocks and would otherwise
    // read past the end of the vectors.
    constexpr int length = 4096;
    std::vector<float> left (length), right (length);
    for (int i = 0; i < length; ++i)
    {
        // The sides carry different tones, 110 and 173 Hz, so right signal leaking into the left
        // would make the stereo result differ from the mono one.
        left[(size_t) i] = (float) (0.4 * std::sin (6.283185307179586 * 110.0 * i / hostRate));
        right[(size_t) i] = (float) (0.3 * std::sin (6.283185307179586 * 173.0 * i / hostRate));
    }
    for (const auto& pedalCase : allVoicings())
    {
        // Two instances with equal settings are needed because a pedal carries state from block to
        // block.
        auto stereo = pedalCase.make();
        auto mono = pedalCase.make();
        for (auto* pedal : { stereo.get(), mono.get() })
        {
            pedalCase.set (*pedal, Knobs {});
            pedal->on = true;
        }
        juce::AudioBuffer<float> stereoBlock (2, blockSize), monoBlock (1, blockSize);
        for (int start = 0; start < length; start += blockSize)
        {
            // Processing overwrites the blocks, so the input is copied in afresh for each round.
            std::copy_n (left.data() + start, blockSize, stereoBlock.getWritePointer (0));
            std::copy_n (right.data() + start, blockSize, stereoBlock.getWritePointer (1));
            std::copy_n (left.data() + start, blockSize, monoBlock.getWritePointer (0));
            stereo->process (stereoBlock);
            mono->process (monoBlock);
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (monoBlock.getSample (0, i), stereoBlock.getSample (0, i))
                    << pedalCase.name << " at " << start + i;
        }
        // Two silent outputs would also be equal. This looks at the last stereo block to make sure
        // that the pedal produced a signal.
        EXPECT_GT (stereoBlock.getMagnitude (0, 0, blockSize), 1e-3f) << pedalCase.name;
    }
}
