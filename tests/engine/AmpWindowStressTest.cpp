// The amplifier window and the cabinets under contention: an audio thread processing without pause,
// another thread sweeping "ampProfile" and switching "ampBank", "irChoice" and now and then
// "ampbypass" as a host's automation would, and this thread doing the message thread's work
// (reloads, the retire timer, a new user cabinet now and then). Meant to be run under
// ThreadSanitizer and AddressSanitizer as well.

#include "engine/AmpWindowTestSupport.h"
#include "engine/ImpulseResponseFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace test_captures;

constexpr int blockSize = 64;
constexpr auto sweepDuration = 1s;

struct StressLayout
{
    int inputs;
    int modelsPerCapture;
};

class AmpWindowStress : public ::testing::TestWithParam<StressLayout>
{
};

// Blocks until the audio thread has processed `count` more blocks (or a generous time has passed).
void waitForBlocks (const std::atomic<long long>& processed, long long count)
{
    const auto target = processed.load() + count;
    const auto deadline = Clock::now() + 20s;
    while (processed.load() < target && Clock::now() < deadline)
        std::this_thread::sleep_for (1ms);
}

TEST_P (AmpWindowStress, SweepsAndSwitchesWhileTheAudioThreadPlays)
{
    const auto layout = GetParam();
    const int liveAtStart = liveCaptures();
    const int destroyedOnAudioThreadAtStart = capturesDestroyedOnAudioThread();

    ImpulseResponseFolder folder;
    std::vector<float> decay (2048);
    for (size_t i = 0; i < decay.size(); ++i)
        decay[i] = (float)std::exp (-(double)i / 200.0) * (i % 2 == 0 ? 1.0f : -0.5f);
    const auto cabinetA = folder.write ("a.wav", ImpulseResponseFolder::Format::wav, 48000.0, {decay, decay});
    const auto cabinetB =
        folder.write ("b.wav", ImpulseResponseFolder::Format::wav, 48000.0, {impulseAt (256, 3)});
    ASSERT_TRUE (cabinetA.existsAsFile() && cabinetB.existsAsFile());

    ProcessorHarness harness;
    harness.neutralise();
    harness.set ({{"irenable", 1.0f}, {"ampProfile", 1.0f}});
    harness.runMessageThreadWork();
    harness.prepare (48000.0, blockSize, layout.inputs, 2);
    ASSERT_TRUE (harness.processor.loadCustomImpulseResponse (cabinetA));
    const auto firstGeneration = AmpWindowProbe::pending (harness.processor)->generation;

    std::atomic<bool> stopAudio{false}, sweepDone{false}, nonFinite{false};
    std::atomic<long long> blocksProcessed{0};

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            long long position = 0;
            while (!stopAudio.load())
            {
                for (int i = 0; i < blockSize; ++i, ++position)
                {
                    const auto sample = (float)(0.1 * std::sin (0.0625 * (double)position));
                    buffer.setSample (0, i, sample);
                    buffer.setSample (1, i, -sample);
                }
                harness.process (buffer);
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        if (!std::isfinite (buffer.getSample (channel, i)))
                            nonFinite = true;
                ++blocksProcessed;
            }
        });

    std::thread automation (
        [&]
        {
            const auto end = Clock::now() + sweepDuration;
            for (int step = 0; Clock::now() < end; ++step)
            {
                const float phase = (float)(step % 400) / 200.0f; // a triangle from 1 to 9 and back
                harness.set ("ampProfile", 1.0f + 8.0f * (phase <= 1.0f ? phase : 2.0f - phase));
                if (step % 37 == 0)
                    harness.set ("ampBank", (step / 37) % 2 == 0 ? 1.0f : 0.0f);
                if (step % 23 == 0)
                    harness.set ("irChoice", (float)((step / 23) % 4 + 1));
                if (step % 53 == 0) // now and then while the amplifier is not heard
                    harness.set ("ampbypass", (step / 53) % 3 == 1 ? 1.0f : 0.0f);
                std::this_thread::sleep_for (200us);
            }
            sweepDone = true;
        });

    for (int round = 0; !sweepDone.load(); ++round)
    {
        harness.runMessageThreadWork();
        if (round % 100 == 99) // the user picks another cabinet file while one plays
            harness.processor.loadCustomImpulseResponse (round % 200 == 99 ? cabinetB : cabinetA);
        std::this_thread::sleep_for (1ms);
    }
    automation.join();

    // The last requests are loaded, the audio thread takes the last window (through any fade) and
    // the timer frees everything it replaced.
    harness.runMessageThreadWork();
    waitForBlocks (blocksProcessed, 60);
    harness.runMessageThreadWork();
    waitForBlocks (blocksProcessed, 4);
    harness.runMessageThreadWork();

    auto pending = AmpWindowProbe::pending (harness.processor);
    ASSERT_NE (pending, nullptr);
    EXPECT_GT (pending->generation, firstGeneration + 10) << "the sweep published windows";
    EXPECT_EQ (liveCaptures() - liveAtStart, 3 * layout.modelsPerCapture);
    EXPECT_EQ (AmpWindowProbe::retiredCount (harness.processor), 0u);

    stopAudio = true;
    audio.join();

    EXPECT_EQ (AmpWindowProbe::active (harness.processor), pending);
    EXPECT_FALSE (nonFinite.load());
    EXPECT_EQ (capturesDestroyedOnAudioThread(), destroyedOnAudioThreadAtStart)
        << "a capture was destroyed on the audio thread";

    pending.reset();
    harness.processor.releaseResources();
    EXPECT_EQ (liveCaptures(), liveAtStart);
}

INSTANTIATE_TEST_SUITE_P (Layouts, AmpWindowStress,
                          ::testing::Values (StressLayout{1, 1}, StressLayout{2, 2}),
                          [] (const auto& testInfo)
                          { return testInfo.param.inputs == 2 ? "Stereo" : "Mono"; });
} // namespace
