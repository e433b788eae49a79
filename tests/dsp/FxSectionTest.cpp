/*
 * Switches three effects off in mid-signal to check how their output dies away, then runs them
 * together as one section to check that processing never allocates. The configure functions serve
 * both purposes: they prepare a unit, give it settings that clearly change the sound and switch it
 * on. The fade check is one template that builds two units with the same function, so a difference
 * between them can only come from the switch. The allocation test applies the same functions to
 * the section's own units, then alters their settings before each block.
 */
#include "dsp/fx/FxSection.h"
#include "support/AllocationCounter.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <memory>

using namespace brekka::dsp;
using namespace signaltools;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

// Stereo noise with a 1 kHz tone, different on each side.
juce::AudioBuffer<float> makeInput (int length, int seed)
{
    // The same seed gives the same samples, so runs are repeatable. The peak stays within 0.3 +
    // 0.1 = 0.4, and the inverted tone on the right keeps the two channels from being a mono pair.
    juce::AudioBuffer<float> buffer (2, length);
    auto noise = juce::Random (seed);
    for (int i = 0; i < length; ++i)
    {
        const auto tone = (float)(0.3 * std::sin (2.0 * pi * 1000.0 * i / rate));
        buffer.setSample (0, i, tone + 0.2f * (noise.nextFloat() - 0.5f));
        buffer.setSample (1, i, -tone + 0.2f * (noise.nextFloat() - 0.5f));
    }
    return buffer;
}

void configureEcho (FxEcho& echo)
{
    // 1920 samples are 40 ms at 48 kHz.
    echo.delaySamples = 1920;
    echo.prepare (rate, blockSize);
    echo.feedback = 0.5f;
    echo.mix = 0.8f;
    echo.stereo = true;
    echo.pingPongTarget = 1.0f;
    // The smoothed value starts at its target and is marked as initialised, so the ping-pong
    // setting has no distance left to glide during the measurement.
    echo.smoothedPingPong = 1.0f;
    echo.pingPongInitialised = true;
    echo.on = true;
}

void configureChamber (FxChamber& chamber)
{
    chamber.prepare (rate, blockSize);
    chamber.setType (2);
    chamber.decaySeconds = 1.5f;
    // Writing decaySeconds computes nothing by itself; updateDecay has to follow it.
    chamber.updateDecay();
    chamber.blendTarget = 0.7f;
    chamber.widthTarget = 1.0f;
    chamber.smoothedWidth = 1.0f;
    chamber.widthInitialised = true;
    chamber.on = true;
}

void configureContour (FxContour& contour)
{
    contour.prepare (rate);
    // The fade gain is divided by the energy of output less input, so some bands must be away from
    // flat.
    contour.setBand (5, 12.0f);
    contour.setBand (8, -9.0f);
    contour.on = true;
}

// Runs two identically configured units on the same input and switches one off after switchAt
// samples. Both evolve alike inside (the fade only weighs the output), so the switched unit's
// effect, divided by the other's, is its fade gain: e^(-t / 8 ms), and once it has fallen below
// 1e-5 the block passes unchanged.
template <typename Unit, typename Configure> void expectEightMillisecondOffFade (Configure configure)
{
    const auto switched = std::make_unique<Unit>();
    const auto reference = std::make_unique<Unit>();
    configure (*switched);
    configure (*reference);

    // The switch falls at sample 14336, the start of a block, because the on flag can only change
    // between calls of process.
    const int switchAt = 112 * blockSize, length = (int)(0.5 * rate); // switched between chunks
    const auto input = makeInput (length, 17);
    juce::AudioBuffer<float> off (input), on (input);
    forEachBlock (off, blockSize,
                  [&] (juce::AudioBuffer<float>& block, int start)
                  {
                      switched->on = start < switchAt;
                      switched->process (block);
                  });
    forEachBlock (on, blockSize, [&] (juce::AudioBuffer<float>& block, int) { reference->process (block); });

    // Least-squares gain of the switched effect against the reference: the sum of off times on
    // over the sum of on squared. The window of 48 samples is 1 ms, a whole period of the tone,
    // and short enough for the fade to be nearly straight across it.
    const auto fadeGainAround = [&] (double seconds)
    {
        const int centre = switchAt + (int)std::lround (seconds * rate);
        double product = 0, energy = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = centre - 24; i < centre + 24; ++i)
            {
                const double effectOff = off.getSample (c, i) - input.getSample (c, i);
                const double effectOn = on.getSample (c, i) - input.getSample (c, i);
                product += effectOff * effectOn;
                energy += effectOn * effectOn;
            }
        return product / energy;
    };
    // This window ends before the switch, so it proves that the two units really run alike.
    EXPECT_NEAR (fadeGainAround (-0.001), 1.0, 1e-6);
    EXPECT_NEAR (fadeGainAround (0.008), std::exp (-1.0), 0.005);
    EXPECT_NEAR (fadeGainAround (0.024), std::exp (-3.0), 0.002);

    // The fade reaches 1e-5 after 8 ms · ln(100000) = 92 ms, so 120 ms leaves a margin. Exact
    // equality holds only if the block is passed through, not mixed with a tiny gain.
    const int silentFrom = switchAt + (int)(0.12 * rate);
    for (int c = 0; c < 2; ++c)
        for (int i = silentFrom; i < length; ++i)
            ASSERT_EQ (off.getSample (c, i), input.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (FxSection, EchoFadesOutOverEightMilliseconds)
{
    expectEightMillisecondOffFade<FxEcho> (configureEcho);
}

TEST (FxSection, ChamberFadesOutOverEightMilliseconds)
{
    expectEightMillisecondOffFade<FxChamber> (configureChamber);
}

TEST (FxSection, ContourFadesOutOverEightMilliseconds)
{
    expectEightMillisecondOffFade<FxContour> (configureContour);
}

TEST (FxSection, ProcessingAllocatesNothing)
{
    FxSection section;
    section.prepare (rate, blockSize);
    configureEcho (section.echo);
    configureChamber (section.chamber);
    configureContour (section.contour);
    section.chamber.shimmerTarget = 1.0f;
    section.chamber.updateDecay();

    auto buffer = makeInput ((int)rate, 4);
    // The input buffer and the prepare calls come before the counter, as setup may allocate. The
    // reset after the loop is still counted.
    ScopedAllocationCounter allocations;
    forEachBlock (buffer, blockSize,
                  [&] (juce::AudioBuffer<float>& block, int start)
                  {
                      // Every kind of per-chunk change the engine makes.
                      section.echo.setTone ((float)(start % 1000) / 1000.0f);
                      section.echo.delaySamples = 1920 + start / 100;
                      section.chamber.setType ((start / 9600) % 4);
                      section.chamber.setTone ((float)(start % 700) / 700.0f);
                      section.chamber.shimmerTarget = start < 24000 ? 1.0f : 0.0f;
                      section.chamber.updateDecay();
                      section.contour.setBand ((start / blockSize) % FxContour::bandCount, 6.0f);
                      // The last blocks run switched off for about 165 ms, longer than the 92 ms
                      // fade, so playing, fading and bypassed blocks are all counted.
                      section.chamber.on = section.echo.on = section.contour.on = start < 40000;
                      section.process (block);
                  });
    section.reset();
    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
