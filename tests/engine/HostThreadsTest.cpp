// Calls from hosts' threads. A host may save, restore, prepare and release on a thread of its own
// while its audio thread plays and the message thread does the processor's work; automation and MIDI
// bindings move parameters on the audio thread. Meant to be run under ThreadSanitizer as well. The
// audio thread takes no lock and allocates nothing while windows, cabinets and automation change
// hands.

#include "engine/AmpWindowTestSupport.h"
#include "engine/ImpulseResponseFiles.h"
#include "engine/StateTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/CapturedLog.h"
#include "support/LockCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double rate = 48000.0;
constexpr int blockSize = 64;

// The parameters whose changes reach the message thread, and the controllers bound to them.
constexpr const char* reloadParameters[] = { "ampProfile", "ampBank", "irChoice", "stereo" };
constexpr int firstBoundController = 20;

void bindControllers (VORTELUXAudioProcessor& processor)
{
    auto& mappings = processor.midiMappings;
    for (int i = 0; i < 4; ++i)
    {
        const auto message = juce::MidiMessage::controllerEvent (1, firstBoundController + i, 0);
        mappings.targets[(size_t) mappings.indexOfParameter (reloadParameters[i])].key.store (
            MidiMappings::getBindingKey (message));
    }
}

// What a host's automation and a MIDI controller do to the reload parameters in block `index`: one
// of them is set through its parameter object (as the plug-in wrappers do on the audio thread), and
// a bound controller moves another within the block. Looked up beforehand: the lookup allocates.
class ReloadAutomation
{
public:
    explicit ReloadAutomation (VORTELUXAudioProcessor& processor)
    {
        for (size_t i = 0; i < 4; ++i)
            parameters[i] = processor.parameters.getParameter (reloadParameters[i]);
    }

    void apply (juce::MidiBuffer& midi, long long index) const
    {
        const auto step = (int) (index % 16);
        const float values[4] = { 1.0f + (float) (step % 9), (float) (step % 2), 1.0f + (float) (step % 4),
                                  (float) (step % 2) };
        auto* parameter = parameters[(size_t) step % 4];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[step % 4]));
        midi.clear();
        midi.addEvent (
            juce::MidiMessage::controllerEvent (1, firstBoundController + (step + 1) % 4, (step * 37) % 128),
            blockSize / 2);
    }

private:
    std::array<juce::RangedAudioParameter*, 4> parameters {};
};

// An audio thread as a host runs it: blocks under the processor's callback lock, skipped while the
// host has suspended processing (to prepare or release), with the host's automation and a bound
// controller moving the reload parameters now and then.
class HostAudioThread
{
public:
    // lockCheck, when given, sees the locks that each block took, from its automation to its end.
    HostAudioThread (ProcessorHarness& h, std::function<void (const ScopedLockCounter&)> lockCheck = {})
        : harness (h)
        , checkLocks (std::move (lockCheck))
    {
    }

    ~HostAudioThread() { stop(); }

    void start()
    {
        thread = std::thread ([this] { run(); });
    }

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    // Blocks until `count` more blocks were processed (or a generous time has passed).
    void waitForBlocks (long long count) const
    {
        const auto target = processed.load() + count;
        const auto deadline = Clock::now() + 20s;
        while (processed.load() < target && Clock::now() < deadline)
            std::this_thread::sleep_for (1ms);
    }

    void stopAutomation() { automating = false; }
    long long blocks() const { return processed.load(); }
    bool sawNonFinite() const { return nonFinite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        long long position = 0;
        while (! stopping.load())
        {
            const juce::ScopedLock lock (harness.processor.getCallbackLock());
            if (harness.processor.isSuspended())
                continue;
            for (int i = 0; i < blockSize; ++i, ++position)
            {
                const auto sample = (float) (0.1 * std::sin (0.0625 * (double) position));
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, -sample);
            }
            const auto index = processed.load();
            {
                std::optional<ScopedLockCounter> counter;
                if (checkLocks)
                    counter.emplace();
                midi.clear();
                if (automating.load() && index % 8 == 7)
                    automation.apply (midi, index / 8);
                harness.process (buffer, midi);
                if (counter)
                    checkLocks (*counter);
            }
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        nonFinite = true;
            ++processed;
        }
    }

    ProcessorHarness& harness;
    ReloadAutomation automation { harness.processor };
    std::function<void (const ScopedLockCounter&)> checkLocks;
    std::atomic<bool> stopping { false }, nonFinite { false }, automating { true };
    std::atomic<long long> processed { 0 };
    std::thread thread;
};

// Runs the real message loop (the processor's request poll and retire timer, its posted updates)
// until `done` holds, with `eachRound` in between.
void workOnTheMessageThread (const std::function<bool()>& done,
                             const std::function<void (int)>& eachRound = {})
{
    for (int round = 0; ! done(); ++round)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        if (eachRound)
            eachRound (round);
    }
}

struct Cabinets
{
    ImpulseResponseFolder folder;
    juce::File first = folder.write ("first.wav", ImpulseResponseFolder::Format::wav, rate,
                                     { impulseAt (512, 3), impulseAt (512, 5) });
    juce::File second =
        folder.write ("second.wav", ImpulseResponseFolder::Format::wav, rate, { impulseAt (256, 11) });
    juce::File broken = folder.writeRawWav ("broken.wav", { 2, 48000u, 16, 4000u, 10 });
};

void prepareForHost (ProcessorHarness& harness, const Cabinets& cabinets)
{
    harness.neutralise();
    harness.set ({ { "irenable", 1.0f }, { "irChoice", 4.0f }, { "stereo", 1.0f } });
    harness.runMessageThreadWork();
    harness.prepare (rate, blockSize);
    ASSERT_TRUE (harness.processor.loadCustomImpulseResponse (cabinets.first));
    bindControllers (harness.processor);
}

//==============================================================================
TEST (HostThreads, StateAndPreparationFromAHostThreadWhileTheAudioThreadPlays)
{
    const int destroyedOnAudioThreadAtStart = test_captures::capturesDestroyedOnAudioThread();
    Cabinets cabinets;
    CapturedLog log; // the broken file's refusals, from whichever thread
    ProcessorHarness harness;
    prepareForHost (harness, cabinets);

    // States a host restores: other settings, other files (one that fails, one that is missing).
    std::vector<juce::MemoryBlock> states;
    const juce::String paths[] = { cabinets.second.getFullPathName(), cabinets.broken.getFullPathName(),
                                   cabinets.first.getFullPathName(), "/no/such/folder/cabinet.wav" };
    for (int i = 0; i < 8; ++i)
    {
        harness.set ({ { "ampBank", (float) (i % 2) },
                       { "ampProfile", 1.0f + (float) i },
                       { "irChoice", 1.0f + (float) (i % 4) } });
        auto tree = state_test::treeOf (state_test::saveState (harness.processor));
        tree.setProperty ("customIrPath", paths[i % 4], nullptr);
        states.push_back (state_test::blockOf (tree));
    }
    harness.runMessageThreadWork();

    HostAudioThread audio (harness);
    audio.start();
    std::atomic<bool> hostDone { false };
    std::atomic<int> hostRounds { 0 };
    std::thread host (
        [&]
        {
            const auto end = Clock::now() + 1500ms;
            for (int round = 0; Clock::now() < end; ++round)
            {
                juce::MemoryBlock saved;
                harness.processor.getStateInformation (saved);
                EXPECT_GT (saved.getSize(), 8u);
                const auto& state = states[(size_t) round % states.size()];
                harness.processor.setStateInformation (state.getData(), (int) state.getSize());
                if (round % 6 == 5)
                {
                    // As the wrappers do: processing suspended while the host releases and prepares.
                    harness.processor.suspendProcessing (true);
                    if (round % 12 == 11)
                        harness.processor.releaseResources();
                    const int preparedBlock = round % 4 == 1 ? 2 * blockSize : blockSize;
                    harness.processor.setRateAndBufferSizeDetails (rate, preparedBlock);
                    harness.processor.prepareToPlay (rate, preparedBlock);
                    harness.processor.suspendProcessing (false);
                }
                ++hostRounds;
                std::this_thread::sleep_for (2ms);
            }
            hostDone = true;
        });

    // The message thread does its work, and now and then the user picks a file in the editor.
    workOnTheMessageThread ([&] { return hostDone.load(); },
                            [&] (int round)
                            {
                                if (round % 40 == 39)
                                    harness.processor.loadCustomImpulseResponse (
                                        round % 80 == 39 ? cabinets.second : cabinets.first);
                            });
    host.join();
    EXPECT_GT (hostRounds.load(), 20);

    // Once the automation stops, everything asked for is taken up, the last window is adopted
    // (through any fade) and the replaced ones go.
    audio.stopAutomation();
    const auto settledAfter = audio.blocks() + 200;
    workOnTheMessageThread ([&] { return audio.blocks() > settledAfter; });
    harness.runMessageThreadWork();
    audio.waitForBlocks (60);
    harness.runMessageThreadWork();
    audio.waitForBlocks (8);
    harness.runMessageThreadWork();
    audio.stop();

    const auto pending = AmpWindowProbe::pending (harness.processor);
    ASSERT_NE (pending, nullptr);
    EXPECT_EQ (AmpWindowProbe::active (harness.processor), pending);
    EXPECT_EQ (AmpWindowProbe::retiredCount (harness.processor), 0u);
    EXPECT_FALSE (audio.sawNonFinite());
    EXPECT_EQ (test_captures::capturesDestroyedOnAudioThread(), destroyedOnAudioThreadAtStart)
        << "a capture was destroyed on the audio thread";
    EXPECT_FALSE (
        log.linesStartingWith ("VORTELUX impulse response refused for " + cabinets.broken.getFullPathName())
            .isEmpty());

    // What is saved is a path of what plays or of a state restored while none played.
    const auto savedPath =
        state_test::treeOf (state_test::saveState (harness.processor))["customIrPath"].toString();
    EXPECT_NE (savedPath, cabinets.broken.getFullPathName());
    harness.processor.releaseResources();
}

//==============================================================================
// The locks that the framework's own parameter notification takes (each parameter's listener list
// and that of the parameter state), learnt with the processor's listener removed. They are taken in
// every host on whichever thread changes a value; what the processor does on top must add none.
std::vector<const void*> frameworkNotificationLocks (VORTELUXAudioProcessor& processor)
{
    std::vector<const void*> locks;
    for (const auto* id : reloadParameters)
    {
        processor.parameters.removeParameterListener (id, &processor);
        auto* parameter = processor.parameters.getParameter (id);
        std::thread (
            [&]
            {
                for (const float value : { 0.0f, 1.0f, 0.0f })
                {
                    std::array<const void*, ScopedLockCounter::maximumRecorded> taken {};
                    std::size_t count = 0;
                    {
                        const ScopedLockCounter counter;
                        parameter->setValueNotifyingHost (value);
                        count = std::min (counter.count(), taken.size());
                        for (std::size_t i = 0; i < count; ++i)
                            taken[i] = counter.lockAt (i);
                    }
                    locks.insert (locks.end(), taken.begin(), taken.begin() + (std::ptrdiff_t) count);
                }
            })
            .join();
        processor.parameters.addParameterListener (id, &processor);
    }
    return locks;
}

TEST (AudioThreadLocks, NoneWhileWindowsCabinetsAndAutomationChangeHands)
{
    if (! ScopedLockCounter::isAvailable())
        GTEST_SKIP() << "lock calls are interposed on Linux builds without sanitizers only";

    Cabinets cabinets;
    ProcessorHarness harness;
    const auto frameworkLocks = frameworkNotificationLocks (harness.processor);
    ASSERT_FALSE (frameworkLocks.empty());
    prepareForHost (harness, cabinets);
    const auto firstGeneration = AmpWindowProbe::pending (harness.processor)->generation;
    const auto isFrameworkLock = [&] (const void* lock)
    { return std::find (frameworkLocks.begin(), frameworkLocks.end(), lock) != frameworkLocks.end(); };

    std::atomic<std::size_t> locks { 0 };
    std::atomic<const void*> firstLock { nullptr };
    {
        HostAudioThread audio (harness,
                               [&] (const ScopedLockCounter& counter)
                               {
                                   for (std::size_t i = 0; i < counter.count(); ++i)
                                       if (! isFrameworkLock (counter.lockAt (i)))
                                       {
                                           ++locks;
                                           const void* none = nullptr;
                                           firstLock.compare_exchange_strong (none, counter.lockAt (i));
                                       }
                               });
        audio.start();

        const auto end = Clock::now() + 1s;
        workOnTheMessageThread ([&] { return Clock::now() > end; },
                                [&] (int round)
                                {
                                    // The user picks files and cabinets while the host automates.
                                    if (round % 30 == 29)
                                        harness.processor.loadCustomImpulseResponse (
                                            round % 60 == 29 ? cabinets.second : cabinets.first);
                                    if (round % 45 == 44)
                                        harness.set ("ampProfile", 1.0f + (float) (round % 9));
                                });
        audio.stop();
        EXPECT_GT (audio.blocks(), 100);
    }

    EXPECT_EQ (locks.load(), 0u) << "first lock at " << firstLock.load();
    EXPECT_GT (AmpWindowProbe::pending (harness.processor)->generation, firstGeneration + 5)
        << "windows changed hands";
}

//==============================================================================
// Automation and a MIDI binding of the four reload parameters on the audio thread raise requests
// without a message, so they allocate nothing there.
TEST (AudioThreadAutomation, NoAllocationWhenTheReloadParametersMove)
{
    Cabinets cabinets;
    ProcessorHarness harness;
    prepareForHost (harness, cabinets);
    const auto firstGeneration = AmpWindowProbe::pending (harness.processor)->generation;

    const ReloadAutomation automation (harness.processor);
    std::atomic<std::size_t> allocations { 0 };
    std::atomic<long long> blocksCounted { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (64);
            for (long long index = 0; index < 400; ++index)
            {
                buffer.clear();
                buffer.setSample (0, 0, 0.5f);
                const ScopedAllocationCounter counter;
                automation.apply (midi, index);
                harness.process (buffer, midi);
                allocations += counter.count();
                ++blocksCounted;
                std::this_thread::sleep_for (1ms);
            }
        });
    workOnTheMessageThread ([&] { return blocksCounted.load() >= 400; });
    audio.join();

    EXPECT_EQ (allocations.load(), 0u);
    EXPECT_GT (AmpWindowProbe::pending (harness.processor)->generation, firstGeneration + 5)
        << "the requests reached the message thread";
}
} // namespace
