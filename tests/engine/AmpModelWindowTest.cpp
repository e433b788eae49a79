// The amplifier-capture window with stand-in captures (capture k multiplies by k, or by 10 + k in
// the second bank): blending, seamless and faded hand-over, what is loaded and what is freed.

#include "engine/AmpWindowTestSupport.h"
#include "engine/ImpulseResponseFiles.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace test_captures;
using Window = VORTELUXAudioProcessor::AmpModelWindow;

// A multiple of the sine's period and of the pattern in which 44.1 kHz resampling repeats (147
// host samples), so the output this far away is the same phase of the same steady signal.
constexpr long long steadyLag = 1470;
constexpr int settleSamples = 6000;

struct Layout
{
    int inputs, outputs;
    int modelsPerCapture;
};

class AmpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        liveAtStart = liveCaptures();
        destroyedOnAudioThreadAtStart = capturesDestroyedOnAudioThread();
        takeLoadedFileNames();
    }

    void TearDown() override
    {
        EXPECT_EQ (capturesDestroyedOnAudioThread(), destroyedOnAudioThreadAtStart)
            << "a capture was destroyed on the audio thread";
    }

    static void prepare (ProcessorHarness& harness, double rate, int blockSize, float ampProfile,
                         Layout layout = {1, 2, 1})
    {
        harness.neutralise();
        publish (harness, "ampProfile", ampProfile);
        harness.prepare (rate, blockSize, layout.inputs, layout.outputs);
        takeLoadedFileNames();
    }

    // Prepares the harness as prepare does and plays the recorder's sine through it for warmUpSamples.
    static SineRecorder play (ProcessorHarness& harness, double rate, int blockSize, float ampProfile,
                              int warmUpSamples, Layout layout = {1, 2, 1})
    {
        prepare (harness, rate, blockSize, ampProfile, layout);
        SineRecorder recorder{harness, blockSize};
        recorder.run (warmUpSamples);
        return recorder;
    }

    // Sets a parameter and lets the message thread publish the window it asks for.
    static void publish (ProcessorHarness& harness, const char* id, float plainValue)
    {
        harness.set (id, plainValue);
        harness.runMessageThreadWork();
    }

    int liveModels() const { return liveCaptures() - liveAtStart; }

    int liveAtStart = 0;
    int destroyedOnAudioThreadAtStart = 0;
};

// Index of the first sample at or after `from` that is exactly zero.
size_t firstZeroFrom (const std::vector<float>& samples, size_t from)
{
    while (from < samples.size() && samples[from] != 0.0f)
        ++from;
    return from;
}

Window windowOf (int first)
{
    Window window;
    for (int i = 0; i < 3; ++i)
        window.captures[(size_t)i].index = first + i;
    return window;
}

//==============================================================================
TEST (AmpWindowBlend, WeightsOfTheTwoCapturesAroundTheKnob)
{
    struct Case
    {
        int firstCapture;
        float ampProfile;
        std::array<float, 3> weights;
    };
    const Case cases[] = {
        {4, 5.3f, {0.0f, 0.7f, 0.3f}},    {4, 6.0f, {0.0f, 0.0f, 1.0f}}, {4, 4.0f, {1.0f, 0.0f, 0.0f}},
        {4, 4.75f, {0.25f, 0.75f, 0.0f}}, {4, 3.2f, {1.0f, 0.0f, 0.0f}}, {4, 8.0f, {0.0f, 0.0f, 1.0f}},
        {7, 9.0f, {0.0f, 0.0f, 1.0f}},    {1, 1.0f, {1.0f, 0.0f, 0.0f}}, {1, 2.5f, {0.0f, 0.5f, 0.5f}},
        {4, NAN, {1.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        const auto weights = AmpWindowProbe::blendWeights (windowOf (c.firstCapture), c.ampProfile);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR (weights[i], c.weights[i], 1e-6f)
                << "window from " << c.firstCapture << " at " << c.ampProfile << ", capture " << i;
    }
}

//==============================================================================
TEST_F (AmpWindow, MovingAcrossACentreLoadsOneCaptureAndHandsOverSeamlessly)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 100, 5.4f, settleSamples);
    const int createdBefore = capturesCreated();

    publish (harness, "ampProfile", 5.6f);
    EXPECT_EQ (takeLoadedFileNames(), juce::StringArray ("amp07.nam"));
    EXPECT_EQ (capturesCreated() - createdBefore, 1);

    const auto start = recorder.run (2000);
    const auto active = AmpWindowProbe::active (harness.processor);
    ASSERT_NE (active, nullptr);
    EXPECT_EQ (captureIndices (*active), (std::array<int, 3>{5, 6, 7}));
    EXPECT_EQ (AmpWindowProbe::fadeState (harness.processor), 0);
    const auto weights = AmpWindowProbe::currentWeights (harness.processor);
    EXPECT_NEAR (weights[0], 0.4f, 1e-5f);
    EXPECT_NEAR (weights[1], 0.6f, 1e-5f);
    EXPECT_NEAR (weights[2], 0.0f, 1e-6f);

    // The level moves from that of 5.4 to that of 5.6 within the first chunk, never through a dip.
    const float steadyPeak = recorder.peakBetween (start - 100, start);
    const float after = recorder.gainAgainst (start + 1500, -steadyLag - 1500, steadyPeak);
    ASSERT_FALSE (std::isnan (after));
    EXPECT_GT (after, 1.0f) << "the captures of 5.6 are louder than those of 5.4";
    for (size_t k = start; k < start + 1000; ++k)
    {
        const float gain = recorder.gainAgainst (k, -steadyLag, steadyPeak);
        if (!std::isnan (gain))
        {
            ASSERT_TRUE (gain > 0.999f && gain < after * 1.001f) << "sample " << k - start << ": " << gain;
        }
    }
}

TEST_F (AmpWindow, MovingWithinOneCentrePublishesNothing)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 100, 5.1f, 500);
    const auto before = AmpWindowProbe::pending (harness.processor);

    for (const float x : {5.2f, 5.3f, 5.45f, 4.6f})
    {
        harness.set ("ampProfile", x);
        EXPECT_FALSE (harness.processor.isUpdatePending()) << "no reload requested for " << x;
        harness.runMessageThreadWork();
        recorder.run (100);
    }
    EXPECT_EQ (AmpWindowProbe::pending (harness.processor), before);
    EXPECT_TRUE (takeLoadedFileNames().isEmpty());
}

//==============================================================================
struct FadeCase
{
    double sampleRate;
    int fadeLength;
    float fadeInTolerance; // the new captures' runners start from silence when resampling
};

class AmpWindowFade : public AmpWindow, public ::testing::WithParamInterface<FadeCase>
{
};

// A bank change fades the old captures out to silence over the fade length and the new ones in
// over as many samples; the captures of both banks give the same level here, so the envelope is
// the output against the steady output on either side.
TEST_P (AmpWindowFade, BankChangeFadesOutAndInOverTwelveMilliseconds)
{
    const auto param = GetParam();
    constexpr int blockSize = 100;
    ProcessorHarness harness;
    harness.processor.useCaptureLoader (sameFactorCaptureLoader());
    auto recorder = play (harness, param.sampleRate, blockSize, 5.0f, settleSamples);

    publish (harness, "ampBank", 1.0f);
    EXPECT_EQ (takeLoadedFileNames(), juce::StringArray ({"bamp04.nam", "bamp05.nam", "bamp06.nam"}));

    const auto start = recorder.run (4000);
    const auto& out = recorder.output;
    const float steadyPeak = recorder.peakBetween (start - 100, start);

    const size_t firstZero = firstZeroFrom (out, start);
    EXPECT_EQ ((int)(firstZero - start), param.fadeLength) << "fade-out length";

    for (size_t k = start; k < firstZero; ++k)
    {
        const float gain = recorder.gainAgainst (k, -steadyLag, steadyPeak);
        const float expected = 1.0f - (float)(k - start) / (float)param.fadeLength;
        if (!std::isnan (gain))
        {
            ASSERT_NEAR (gain, expected, 2e-3f) << "fade-out sample " << k - start;
        }
    }

    // The rest of the chunk in which the fade-out ends is silent; the new captures come in with
    // the next chunk.
    const size_t fadeInStart = start + (size_t)((firstZero - start) / blockSize + 1) * blockSize;
    for (size_t k = firstZero; k < fadeInStart; ++k)
        ASSERT_EQ (out[k], 0.0f) << "sample " << k - start;

    // In the first chunk of the fade-in the cabinet level still ramps to the new bank's value.
    const size_t fadeInEnd = fadeInStart + (size_t)param.fadeLength;
    for (size_t k = fadeInStart; k < fadeInEnd + 200; ++k)
    {
        const float gain = recorder.gainAgainst (k, steadyLag, steadyPeak);
        const float expected = std::min (1.0f, (float)(k - fadeInStart) / (float)param.fadeLength);
        if (std::isnan (gain))
            continue;
        if (k < fadeInStart + blockSize)
        {
            ASSERT_LT (gain, 1.25f * expected + 1e-3f) << "fade-in sample " << k - fadeInStart;
        }
        else
        {
            ASSERT_NEAR (gain, expected, param.fadeInTolerance) << "fade-in sample " << k - fadeInStart;
        }
    }

    const auto active = AmpWindowProbe::active (harness.processor);
    ASSERT_NE (active, nullptr);
    EXPECT_TRUE (active->bank);
    EXPECT_EQ (AmpWindowProbe::fadeState (harness.processor), 0);
}

INSTANTIATE_TEST_SUITE_P (Rates, AmpWindowFade,
                          ::testing::Values (FadeCase{44100.0, 529, 0.02f}, FadeCase{48000.0, 576, 2e-3f}),
                          [] (const auto& testInfo)
                          { return std::to_string ((int)testInfo.param.sampleRate); });

//==============================================================================
TEST_F (AmpWindow, AJumpWithoutSharedCapturesFades)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 100, 2.0f, 1000);

    publish (harness, "ampProfile", 8.0f);
    EXPECT_EQ (takeLoadedFileNames(), juce::StringArray ({"amp07.nam", "amp08.nam", "amp09.nam"}));
    const auto start = recorder.run (100);
    EXPECT_EQ (AmpWindowProbe::fadeState (harness.processor), 1);

    recorder.run (1200);
    EXPECT_EQ (firstZeroFrom (recorder.output, start) - start, 576u);
    EXPECT_EQ (captureIndices (*AmpWindowProbe::active (harness.processor)), (std::array<int, 3>{7, 8, 9}));
    EXPECT_EQ (AmpWindowProbe::fadeState (harness.processor), 0);
}

TEST_F (AmpWindow, ASecondPublicationDuringTheFadeOutIsTheOneFadedIn)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 100, 5.0f, 1000);

    publish (harness, "ampBank", 1.0f);
    const auto start = recorder.run (200);
    const auto first = AmpWindowProbe::staged (harness.processor);
    ASSERT_NE (first, nullptr);

    publish (harness, "ampProfile", 8.0f);
    recorder.run (200);
    const auto second = AmpWindowProbe::staged (harness.processor);
    ASSERT_NE (second, nullptr);
    EXPECT_GT (second->generation, first->generation);

    recorder.run (1000);
    EXPECT_EQ (firstZeroFrom (recorder.output, start) - start, 576u) << "the fade-out went on unchanged";
    const auto active = AmpWindowProbe::active (harness.processor);
    EXPECT_EQ (active, second);
    EXPECT_EQ (AmpWindowProbe::staged (harness.processor), nullptr);
}

TEST_F (AmpWindow, AWindowArrivingDuringTheFadeInFadesOutFromTheGainReached)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 100, 5.0f, 1000);

    publish (harness, "ampBank", 1.0f);
    recorder.run (600); // fade-out over 576 samples, the fade-in starts with the next chunk
    recorder.run (200); // fade-in at 200 / 576

    publish (harness, "ampBank", 0.0f);
    const auto start = recorder.run (1500);
    EXPECT_EQ (firstZeroFrom (recorder.output, start) - start, 200u) << "ceil (gain x length) samples";
    EXPECT_FALSE (AmpWindowProbe::active (harness.processor)->bank);
}

//==============================================================================
enum class Silencer
{
    ampBypass,
    bypass,
    tuner,
};

class AmpWindowWhileNotHeard : public AmpWindow, public ::testing::WithParamInterface<Silencer>
{
protected:
    static void silence (ProcessorHarness& harness, bool on)
    {
        switch (GetParam())
        {
        case Silencer::ampBypass:
            harness.set ("ampbypass", on ? 1.0f : 0.0f);
            break;
        case Silencer::bypass:
            harness.set ("bypass", on ? 1.0f : 0.0f);
            break;
        case Silencer::tuner:
            harness.processor.tunerEnabled = on;
            break;
        }
    }
};

// A fade under way is finished at once when the amplifier stops being heard, and a window that
// comes meanwhile is adopted at once; when the amplifier returns it plays at full level.
TEST_P (AmpWindowWhileNotHeard, IsAdoptedAtOnceAndCancelsAFade)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 100, 5.0f, settleSamples);
    const float steadyPeak = recorder.peakBetween (recorder.output.size() - 100, recorder.output.size());

    publish (harness, "ampBank", 1.0f);
    recorder.run (200);
    ASSERT_EQ (AmpWindowProbe::fadeState (harness.processor), 1);

    silence (harness, true);
    recorder.run (100);
    EXPECT_EQ (AmpWindowProbe::fadeState (harness.processor), 0);
    EXPECT_EQ (AmpWindowProbe::staged (harness.processor), nullptr);
    EXPECT_TRUE (AmpWindowProbe::active (harness.processor)->bank) << "the staged window took over";

    publish (harness, "ampProfile", 8.0f);
    recorder.run (100);
    EXPECT_EQ (AmpWindowProbe::fadeState (harness.processor), 0);
    EXPECT_EQ (AmpWindowProbe::active (harness.processor), AmpWindowProbe::pending (harness.processor));

    silence (harness, false);
    const auto back = recorder.run (4000);
    // Full level once the first chunk has ramped the cabinet level back from its amp-bypass value,
    // where a fade-in would still be below a third. (The tone stack resumes from the state it had,
    // so each period is judged by its peak, which an offset cannot lower.)
    const float newPeak = recorder.peakBetween (back + 3000, back + 3100);
    EXPECT_GT (newPeak, steadyPeak) << "the window of the second bank at 8 plays";
    for (size_t k = back + 100; k < back + 1000; k += SineRecorder::period)
        ASSERT_GT (recorder.peakBetween (k, k + SineRecorder::period), 0.8f * newPeak)
            << "sample " << k - back;
}

INSTANTIATE_TEST_SUITE_P (Modes, AmpWindowWhileNotHeard,
                          ::testing::Values (Silencer::ampBypass, Silencer::bypass, Silencer::tuner),
                          [] (const auto& testInfo)
                          {
                              switch (testInfo.param)
                              {
                              case Silencer::ampBypass:
                                  return std::string ("AmpBypass");
                              case Silencer::bypass:
                                  return std::string ("Bypass");
                              case Silencer::tuner:
                                  return std::string ("Tuner");
                              }
                              return std::string();
                          });

//==============================================================================
class AmpWindowModels : public AmpWindow, public ::testing::WithParamInterface<Layout>
{
};

// Each centre the knob reaches loads the one capture its window lacks (none at the ends, where the
// window stays 1-2-3 or 7-8-9); once the audio thread has taken the last window and the retire
// timer has ticked only that window's models live; a bank change loads all three; release frees
// them all.
TEST_P (AmpWindowModels, OneCapturePerCentreThreeOnABankChangeNoneAfterRelease)
{
    const auto layout = GetParam();
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 64, 1.0f, 256, layout);
    EXPECT_EQ (liveModels(), 3 * layout.modelsPerCapture);

    int centre = 1;
    for (int step = 0; step < 160; ++step)
    {
        const float x = 1.02f + 0.05f * (float)step;
        const int created = capturesCreated();
        harness.set ("ampProfile", x);
        harness.processor.handleUpdateNowIfNeeded();
        const auto names = takeLoadedFileNames();
        const int newCentre = (int)std::floor (x + 0.5f);
        if (newCentre != centre && newCentre >= 3 && newCentre <= 8)
        {
            EXPECT_EQ (names, juce::StringArray (juce::String::formatted ("amp%02d.nam", newCentre + 1)))
                << "centre " << newCentre;
            EXPECT_EQ (capturesCreated() - created, layout.modelsPerCapture) << "centre " << newCentre;
        }
        else
            EXPECT_TRUE (names.isEmpty()) << "at " << x << ": " << names.joinIntoString (" ");
        centre = newCentre;
        recorder.run (64);
    }

    recorder.run (128);
    harness.runMessageThreadWork();
    EXPECT_EQ (liveModels(), 3 * layout.modelsPerCapture) << "after the sweep and a timer tick";
    EXPECT_EQ (AmpWindowProbe::retiredCount (harness.processor), 0u);
    EXPECT_FALSE (harness.processor.isTimerRunning());

    const int created = capturesCreated();
    publish (harness, "ampBank", 1.0f);
    EXPECT_EQ (takeLoadedFileNames(), juce::StringArray ({"bamp07.nam", "bamp08.nam", "bamp09.nam"}));
    EXPECT_EQ (capturesCreated() - created, 3 * layout.modelsPerCapture);
    recorder.run (1280); // the whole fade
    harness.runMessageThreadWork();
    EXPECT_EQ (liveModels(), 3 * layout.modelsPerCapture) << "after the bank change and a timer tick";

    harness.processor.releaseResources();
    EXPECT_EQ (liveModels(), 0);
    EXPECT_FALSE (harness.processor.isTimerRunning());
    EXPECT_EQ (AmpWindowProbe::retiredCount (harness.processor), 0u);
}

INSTANTIATE_TEST_SUITE_P (Layouts, AmpWindowModels, ::testing::Values (Layout{1, 2, 1}, Layout{2, 2, 2}),
                          [] (const auto& testInfo)
                          { return testInfo.param.modelsPerCapture == 2 ? "Stereo" : "Mono"; });

TEST_F (AmpWindow, AStereoLayoutAddsRightModelsAndSharesTheLeftOnes)
{
    ProcessorHarness harness;
    prepare (harness, 48000.0, 64, 5.0f, {1, 2, 1});
    const auto monoWindow = AmpWindowProbe::pending (harness.processor);
    ASSERT_NE (monoWindow, nullptr);
    ASSERT_EQ (monoWindow->captures[0].right, nullptr);

    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (harness.processor.setBusesLayout (stereo));
    const int created = capturesCreated();
    harness.set ("stereo", 0.0f);
    harness.set ("stereo", 1.0f);
    harness.runMessageThreadWork();

    EXPECT_EQ (takeLoadedFileNames(), juce::StringArray ({"amp04.nam", "amp05.nam", "amp06.nam"}));
    EXPECT_EQ (capturesCreated() - created, 3) << "right models only";
    const auto stereoWindow = AmpWindowProbe::pending (harness.processor);
    ASSERT_NE (stereoWindow, monoWindow);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (stereoWindow->captures[i].left, monoWindow->captures[i].left);
        EXPECT_NE (stereoWindow->captures[i].right, nullptr);
    }

    harness.set ("stereo", 0.0f);
    harness.set ("stereo", 1.0f);
    harness.runMessageThreadWork();
    EXPECT_TRUE (takeLoadedFileNames().isEmpty()) << "a window with right models needs nothing";
    EXPECT_EQ (AmpWindowProbe::pending (harness.processor), stereoWindow);
}

//==============================================================================
// Replaced windows stay until the audio thread has taken their successor, whatever the path
// the chunks take.
TEST_F (AmpWindow, ReplacedWindowsWaitForTheAudioThread)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 64, 5.0f, 128);

    for (const float x : {6.0f, 7.0f, 8.0f})
        publish (harness, "ampProfile", x);
    // Each replaced window waits for the generation of the one that replaced it.
    const auto generation = AmpWindowProbe::pending (harness.processor)->generation;
    EXPECT_EQ (AmpWindowProbe::retiredStamps (harness.processor),
               (std::vector<std::uint64_t>{generation - 2, generation - 1, generation}));
    EXPECT_EQ (liveModels(), 6) << "captures 4 to 9 are still held";
    EXPECT_TRUE (harness.processor.isTimerRunning());

    // The jump from 4-5-6 to 7-8-9 fades; until the fade-out has ended and the new window is in,
    // the old ones stay.
    recorder.run (320);
    harness.runMessageThreadWork();
    EXPECT_EQ (liveModels(), 6);
    recorder.run (320);
    harness.runMessageThreadWork();
    EXPECT_EQ (AmpWindowProbe::retiredCount (harness.processor), 0u);
    EXPECT_EQ (liveModels(), 3);
    EXPECT_FALSE (harness.processor.isTimerRunning());
}

// Publications that come faster than the retire timer's interval do not keep pushing its tick
// back: the replaced windows are freed while the knob keeps moving. (The real timer and message
// loop run here.)
TEST_F (AmpWindow, TheRetireTimerTicksWhilePublicationsKeepComing)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 64, 5.4f, 128);

    size_t mostRetired = 0;
    for (int i = 0; i < 40; ++i)
    {
        harness.set ("ampProfile", i % 2 == 0 ? 5.6f : 5.4f); // a new centre each time
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        recorder.run (64);
        mostRetired = std::max (mostRetired, AmpWindowProbe::retiredCount (harness.processor));
    }
    EXPECT_GT (AmpWindowProbe::pending (harness.processor)->generation, 30u) << "every move published";
    EXPECT_LE (mostRetired, 12u);
}

// Taking a window over (at once, seamlessly, through a fade) and a new cabinet allocates nothing on
// the audio thread; everything was built and sized on the message thread.
TEST_F (AmpWindow, NoAllocationWhileWindowsAndCabinetsChangeHands)
{
    ImpulseResponseFolder folder;
    const auto cabinet =
        folder.write ("cabinet.wav", ImpulseResponseFolder::Format::wav, 48000.0, {impulseAt (512, 3)});
    ProcessorHarness harness;
    prepare (harness, 48000.0, 64, 5.4f, {2, 2, 2});
    harness.set ({{"irenable", 1.0f}, {"irChoice", 4.0f}});
    harness.runMessageThreadWork();
    SineRecorder recorder{harness, 64};
    recorder.run (256);

    struct Change
    {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"seamless centre move", [&] { harness.set ("ampProfile", 5.6f); }},
        {"bank change with a fade", [&] { harness.set ("ampBank", 1.0f); }},
        {"jump to captures it does not share", [&] { harness.set ("ampProfile", 8.0f); }},
        {"change while the amplifier is bypassed",
         [&] {
             harness.set ({{"ampbypass", 1.0f}, {"ampBank", 0.0f}});
         }},
        {"user cabinet",
         [&]
         {
             harness.set ("ampbypass", 0.0f);
             harness.processor.loadCustomImpulseResponse (cabinet);
         }},
        {"another cabinet choice", [&] { harness.set ("irChoice", 2.0f); }},
    };
    for (const auto& change : changes)
    {
        change.make();
        harness.runMessageThreadWork();
        juce::AudioBuffer<float> block (2, 64);
        size_t allocations = 0;
        for (int b = 0; b < 30; ++b)
        {
            block.clear();
            block.setSample (0, 0, 0.5f);
            block.setSample (1, 7, -0.5f);
            const ScopedAllocationCounter counter;
            harness.process (block);
            allocations += counter.count();
        }
        EXPECT_EQ (allocations, 0u) << change.what;
    }
}

enum class ChunkPath
{
    hostBypass,
    noChannels,
};

class AmpWindowWithoutTheChain : public AmpWindow, public ::testing::WithParamInterface<ChunkPath>
{
};

TEST_P (AmpWindowWithoutTheChain, AreAdoptedAndTheReplacedOnesFreed)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 64, 1.0f, 128);

    const auto renderOne = [&]
    {
        if (GetParam() == ChunkPath::hostBypass)
            recorder.run (64, true);
        else
        {
            juce::AudioBuffer<float> noChannels (0, 64);
            harness.process (noChannels);
        }
    };

    for (const float x : {3.0f, 5.0f, 7.0f, 9.0f})
    {
        publish (harness, "ampProfile", x);
        renderOne();
    }
    publish (harness, "ampBank", 1.0f);
    renderOne();
    harness.runMessageThreadWork();

    const auto active = AmpWindowProbe::active (harness.processor);
    ASSERT_NE (active, nullptr);
    EXPECT_EQ (active, AmpWindowProbe::pending (harness.processor));
    EXPECT_TRUE (active->bank);
    EXPECT_EQ (AmpWindowProbe::retiredCount (harness.processor), 0u);
    EXPECT_EQ (liveModels(), 3);
}

INSTANTIATE_TEST_SUITE_P (Paths, AmpWindowWithoutTheChain,
                          ::testing::Values (ChunkPath::hostBypass, ChunkPath::noChannels),
                          [] (const auto& testInfo)
                          { return testInfo.param == ChunkPath::hostBypass ? "HostBypass" : "NoChannels"; });

//==============================================================================
TEST_F (AmpWindow, AWindowThatFailsToLoadLeavesTheOneThatPlays)
{
    ProcessorHarness harness;
    auto recorder = play (harness, 48000.0, 100, 5.0f, settleSamples);
    const auto before = AmpWindowProbe::pending (harness.processor);

    harness.processor.useCaptureLoader (failingCaptureLoader());
    publish (harness, "ampProfile", 8.0f);
    EXPECT_EQ (AmpWindowProbe::pending (harness.processor), before);

    const auto start = recorder.run (1000);
    EXPECT_EQ (AmpWindowProbe::active (harness.processor), before);
    EXPECT_EQ (AmpWindowProbe::fadeState (harness.processor), 0);
    EXPECT_EQ (liveModels(), 3);
    EXPECT_EQ (firstZeroFrom (recorder.output, start), recorder.output.size()) << "no fade";
}

TEST_F (AmpWindow, WithoutAnyWindowTheChainRunsWithoutTheAmplifier)
{
    ProcessorHarness harness (false);
    harness.processor.useCaptureLoader (failingCaptureLoader());
    prepare (harness, 48000.0, 100, 5.0f);
    EXPECT_EQ (AmpWindowProbe::active (harness.processor), nullptr);

    SineRecorder recorder{harness, 100};
    recorder.run (2000);
    float peak = 0.0f;
    for (const float sample : recorder.output)
    {
        ASSERT_TRUE (std::isfinite (sample));
        peak = std::max (peak, std::abs (sample));
    }
    EXPECT_GT (peak, 0.0f);
    EXPECT_EQ (liveModels(), 0);
}
} // namespace
