#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/board/PedalBoard.h"
#include "dsp/board/PedalBoardGate.h"
#include "dsp/fx/FxSection.h"
#include "dsp/pitch/PitchShifter.h"
#include "dsp/primitives/Biquad.h"
#include "engine/DecibelGainCache.h"
#include "engine/MidiMappings.h"
#include "engine/models/NamModelRunner.h"
#include "platform/noise_gate/NoiseGate.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace nam
{
class DSP;
}

using brekka::dsp::FxSection;
using brekka::dsp::PedalBoard;
using brekka::dsp::PedalBoardGate;
using brekka::dsp::PitchShifter;

// The one audio processor of every deliverable.
class VORTELUXAudioProcessor : public juce::AudioProcessor,
                               public juce::AudioProcessorValueTreeState::Listener,
                               public juce::AsyncUpdater,
                               public juce::Timer
{
public:
    VORTELUXAudioProcessor();
    ~VORTELUXAudioProcessor() override;

    // Three neighbouring amplifier captures, handed from the message thread to the audio thread.
    struct AmpModelWindow
    {
        struct Capture
        {
            int index = 0;
            std::shared_ptr<nam::DSP> left;
            std::shared_ptr<nam::DSP> right;
        };

        std::array<Capture, 3> captures;
        int centre = 0;
        bool bank = false;
        std::uint64_t generation = 0;
    };

    struct RetiredAmpWindow
    {
        std::uint64_t stamp = 0;
        std::shared_ptr<AmpModelWindow> window;
    };

    // A cabinet as the chain takes it over: its convolution (none for a choice without a cabinet)
    // and its index for the level compensation (0 none, 1 to 3 built in, 4 the user's).
    struct CabinetSelection
    {
        std::shared_ptr<juce::dsp::Convolution> convolution;
        int index = 0;
        std::uint64_t serial = 0;
    };

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    void loadDefaultPreset();

    // Rewrite an older parameter tree into the current form; run in this order before a tree
    // replaces the parameters. The first returns the tree itself when nothing is to be done.
    static juce::ValueTree migratePedalParameters (const juce::ValueTree& state);
    static void migratePedalRouting (juce::ValueTree& state);
    static void migrateFxStereo (juce::ValueTree& state);
    // Stores the value of every child with an "id" as a number and removes those that are not
    // finite, so that the parameter takes its default; run on a stored tree before the migrations.
    static void sanitiseParameterValues (juce::ValueTree& state);

    // Requests the amplifier bank's captures (any thread); they are loaded on the message thread.
    void setAmpBank (bool bank);
    // Loads right-channel captures that a stereo layout lacks (message thread).
    void ensureStereoModels();
    // The user's impulse-response file (any thread but the audio thread); true when it was loaded.
    // A file that cannot be used is refused with a line in the log, and the cabinets stay.
    bool loadCustomImpulseResponse (const juce::File& file);

    // The user's impulse-response path, guarded: a host may save the state on its own thread.
    juce::String getCustomIrPath() const;
    void setCustomIrPath (const juce::String& path);

    // Where the amplifier captures come from: the embedded documents, or what a test supplies.
    struct CaptureLoader
    {
        bool (*load) (const juce::String& fileName, double sampleRate, int blockSize,
                      std::shared_ptr<nam::DSP>& left, std::shared_ptr<nam::DSP>& right, bool stereo);
        std::shared_ptr<nam::DSP> (*loadInstance) (const juce::String& fileName, double sampleRate, int blockSize);
    };
    void useCaptureLoader (CaptureLoader loader) { captureLoader = loader; }

    bool isStereoLayout() const;

    //==============================================================================
    // Members in declaration order; the editor reads and writes the public ones directly.
    std::atomic<float> tunerFrequency { 0.0f };

private:
    std::vector<float> tunerRing, tunerFrame, tunerNsdf;
    int tunerRingSize = 0, tunerWriteIndex = 0, tunerMinLag = 0, tunerMaxLag = 0, tunerHopCounter = 0,
        tunerHopSize = 0;
    double tunerDecimatedRate = 48000.0;
    int tunerDecimation = 1, tunerDecimationCounter = 0, tunerFilled = 0;
    bool tunerActive = false;
    std::array<brekka::dsp::Biquad, 2> tunerLowPass;

public:
    std::atomic<bool> tunerEnabled { false };
    std::atomic<float> inputMeterLeft { 0.0f };

private:
    float inputLevelDbLeft = -120.0f, inputLevelDbRight = -120.0f;

public:
    std::atomic<float> inputMeterRight { 0.0f }, outputMeterLeft { 0.0f }, outputMeterRight { 0.0f };
    MidiMappings midiMappings;

private:
    std::atomic<float>* fxEchoStereoParam = nullptr;
    std::atomic<float>* fxChamberStereoParam = nullptr;
    std::atomic<float>* fx1SyncParam = nullptr;
    std::atomic<float>* fx1PingPongParam = nullptr;
    std::atomic<float>* fx2ShimmerParam = nullptr;

    std::atomic<double> hostTempo { 120.0 };

    std::atomic<bool> ampReloadRequested { false };
    std::atomic<int> lastAmpWindowCentre { 0 };
    std::atomic<bool> irReloadRequested { false };
    std::atomic<bool> stereoReloadRequested { false };
    // A restore asks for the right-channel captures; the retire timer is wanted by a thread that may
    // not start it.
    std::atomic<bool> stereoModelsRequested { false };
    std::atomic<bool> retireTimerWanted { false };
    // The message thread as this processor last saw it: only that thread posts messages or starts
    // and stops the timers.
    std::atomic<juce::Thread::ThreadID> messageThreadId { nullptr };

public:
    juce::AudioProcessorValueTreeState parameters;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Tone stack (one channel per call) and its level measure.
    void prepareToneStack();
    void updateToneStack (float eqLow, float eqMid, float eqHigh, float tight, float tame, float presence,
                          float depth);
    void runToneStack (float* samples, int numSamples, int channel);

    // Meters and tuner.
    void updateInputMeters (const juce::AudioBuffer<float>& chunk);
    void updateInputMeters (float peakLeft, float peakRight, int numSamples);
    void updateOutputMeters (const juce::AudioBuffer<float>& chunk);
    void decayOutputMeters();
    void clearMeters();
    void prepareTuner (double sampleRate);
    void processTuner (juce::AudioBuffer<float>& chunk, int numIn);
    float detectPitch (const float* frame, int frameLength);

    // Block processing and the chain.
    bool isBindingCandidate (int key) const;
    void processChain (juce::AudioBuffer<float>& chunk);
    void processCabinetStage (juce::AudioBuffer<float>& chunk, int numChannels, bool ampBypassOn, bool compBank,
                              float ampProfile);
    void updateNoiseGate (float gateDb);
    float currentAmpProfile() const;

    // Per-chunk parameter update.
    void updateDspParameters();
    void updatePedalParameters();
    void updateEchoParameters();
    void updateChamberParameters();
    void updateContourParameters();

    // Requests from other threads reach the message thread: posted at once from it, otherwise
    // taken up by the request poll.
    bool isMessageThread() const noexcept;
    void requestMessageThreadWork();
    void pollRequests();
    bool hasPendingRequests() const noexcept;

    struct RequestPoll : juce::Timer
    {
        explicit RequestPoll (VORTELUXAudioProcessor& p) : processor (p) {}
        void timerCallback() override { processor.pollRequests(); }
        VORTELUXAudioProcessor& processor;
    };
    static constexpr int requestPollIntervalMs = 10;

    // Amplifier-capture window: message thread.
    std::shared_ptr<AmpModelWindow> loadAmpModelWindow (int centre, bool bank, bool stereo,
                                                        const std::shared_ptr<AmpModelWindow>& current);
    void publishAmpModelWindow (std::shared_ptr<AmpModelWindow> window);
    void releaseRetiredModelWindows();
    void startRetireTimer();
    void resetAmpModelWindows();
    void loadInitialAmpModelWindow (float ampProfile);

    // Amplifier-capture window: audio thread.
    static std::array<float, 3> computeBlendWeights (const AmpModelWindow& window, float ampProfile);
    void updateModelWindow (float ampProfile, bool immediate);
    void adoptWindowDirectly (const AmpModelWindow* window, float ampProfile);
    bool adoptWindowSeamlessly (const AmpModelWindow* window);
    void processAmpModels (const float* input, juce::AudioBuffer<float>& chunk, int outputChannel, int side,
                           const float* previousWeights, const float* targetWeights, int numSamples, bool bank);
    void advanceWindowFade (juce::AudioBuffer<float>& chunk, int numChannels, int numSamples, float ampProfile);
    void clearAlignmentDelays();
    void noteAdoptedWindowGeneration();
    void assignModelRunners (const AmpModelWindow& window);

    // Cabinets.
    void restoreCustomIrPath (const juce::String& path);
    std::shared_ptr<juce::dsp::Convolution> loadBuiltInImpulseResponse (const juce::String& fileName);
    void selectCabinet (float value);
    void prepareCabinets (double sampleRate, int blockSize, float value);
    std::shared_ptr<CabinetSelection> makeCabinetSelection (int choice);
    void handOverCabinet (std::shared_ptr<CabinetSelection> selection);
    void releaseRetiredCabinets();
    void clearCabinetSelections();

    static constexpr int retireIntervalMs = 25;

    // Engine parameters, read once per chunk.
    std::atomic<float>* inputParam = nullptr;
    std::atomic<float>* preParam = nullptr;
    std::atomic<float>* gateParam = nullptr;
    std::atomic<float>* outputParam = nullptr;
    std::atomic<float>* irEnableParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;
    std::atomic<float>* stereoParam = nullptr;
    std::atomic<float>* pedalBypassParam = nullptr;
    std::atomic<float>* ampBypassParam = nullptr;
    std::atomic<float>* ampBankParam = nullptr;
    std::atomic<float>* eqLowParam = nullptr;
    std::atomic<float>* eqMidParam = nullptr;
    std::atomic<float>* eqHighParam = nullptr;
    std::atomic<float>* tightParam = nullptr;
    std::atomic<float>* tameParam = nullptr;
    std::atomic<float>* presenceParam = nullptr;
    std::atomic<float>* depthParam = nullptr;
    std::atomic<float>* gateBypassParam = nullptr;
    std::atomic<float>* ampProfileParam = nullptr;
    std::atomic<float>* irChoiceParam = nullptr;
    std::atomic<float>* transposeParam = nullptr;
    std::atomic<float>* transposeOnParam = nullptr;
    std::atomic<float>* pedalChainParam = nullptr;

    std::unique_ptr<PitchShifter> pitchShifter;
    PedalBoard pedalBoard;
    FxSection fxSection;
    PedalBoardGate pedalBoardGate;

    // Effects and pedal parameters: "fxbypass", then per pedal its switch, five knobs (null where
    // the pedal has fewer) and two switches, then the echo, chamber and contour controls.
    static constexpr int numPedals = 7;
    static constexpr int pedalControlCount = 8;
    static constexpr int contourBandCount = 10;
    std::atomic<float>* fxBypassParam = nullptr;
    std::array<std::array<std::atomic<float>*, pedalControlCount>, numPedals> pedalParams {};
    std::atomic<float>* fx1OnParam = nullptr;
    std::atomic<float>* fx1TimeParam = nullptr;
    std::atomic<float>* fx1FeedbackParam = nullptr;
    std::atomic<float>* fx1ToneParam = nullptr;
    std::atomic<float>* fx1MixParam = nullptr;
    std::atomic<float>* fx2OnParam = nullptr;
    std::atomic<float>* fx2DecayParam = nullptr;
    std::atomic<float>* fx2ToneParam = nullptr;
    std::atomic<float>* fx2BlendParam = nullptr;
    std::atomic<float>* fx2TypeParam = nullptr;
    std::atomic<float>* fx3OnParam = nullptr;
    std::array<std::atomic<float>*, contourBandCount> contourBandParams {};

    // Amplifier-capture window. The message thread owns every window it published: the latest one,
    // and each replaced one until the audio thread has moved past it. The audio thread sees them
    // only by raw pointer, so it never takes a lock nor drops a reference.
    std::shared_ptr<AmpModelWindow> publishedAmpWindow;
    std::atomic<const AmpModelWindow*> pendingAmpWindow { nullptr };
    const AmpModelWindow* activeAmpWindow = nullptr;
    const AmpModelWindow* stagedAmpWindow = nullptr;
    float blendWeights[3] { 0.0f, 1.0f, 0.0f };
    std::atomic<std::uint64_t> windowGenerationCounter { 0 };
    std::atomic<std::uint64_t> adoptedWindowGeneration { 0 };
    juce::CriticalSection retireLock;
    std::vector<RetiredAmpWindow> retiredAmpWindows;
    CaptureLoader captureLoader {};

    // Serialises the work that builds and hands over windows and cabinets on the threads that are
    // not the audio thread: preparation and release, the state restore's impulse response, the
    // message thread's reloads and the user's file. Never taken on the audio thread.
    juce::CriticalSection messageWorkLock;

    // Declared before every member that holds a cabinet, so that it outlives them.
    std::unique_ptr<juce::dsp::ConvolutionMessageQueue> convolutionQueue;
    // Cabinets as handed over to the audio thread, owned here like the windows: the latest one and,
    // under retireLock, those the audio thread may still play until it has taken a later one.
    std::shared_ptr<CabinetSelection> latestCabinet;
    std::vector<std::shared_ptr<CabinetSelection>> retiredCabinets;
    std::uint64_t cabinetSerialCounter = 0;
    std::atomic<std::uint64_t> adoptedCabinetSerial { 0 };
    const CabinetSelection* activeCabinet = nullptr; // audio thread

    float currentInputGain = 1.0f, currentPreGain = 1.0f, currentOutputGain = 1.0f;
    float ampLevelCompensationGain = 1.0f;
    DecibelGainCache inputGainCache, preGainCache, outputGainCache, ampLevelCompensationCache,
        cabinetLevelCache;

    dsp::noise_gate::Trigger noiseGateTrigger;
    dsp::noise_gate::Gain noiseGateGain;
    float gateThresholdApplied = 1000.0f;
    double gateSampleRateApplied = 0.0;

    double toneStackSampleRate = 0.0;
    float toneStackValues[7] { 1e9f, 1e9f, 1e9f, 1e9f, 1e9f, 1e9f, 1e9f };
    float toneLevelWithCabinet = 1.0f, toneLevelWithoutCabinet = 1.0f, currentToneLevel = 1.0f;
    std::array<std::array<juce::dsp::IIR::Filter<float>, 2>, 6> toneStackFilters;

    juce::AudioBuffer<float> monoMixBuffer;
    std::array<juce::AudioBuffer<float>, 3> captureScratch;
    float alignmentDelayMemory[2][10][4] {};

    std::array<NamModelRunner, 3> leftAmpRunners, rightAmpRunners;
    std::array<const nam::DSP*, 3> runnerLeftModel {}, runnerRightModel {};
    std::array<int, 3> captureRunnerIndex { 0, 1, 2 };


    std::vector<float*> noiseGateChannels;

    std::atomic<int> currentIrChoice { -1 };
    std::atomic<bool> requestedAmpBank { false };
    double currentSampleRate = 44100.0;
    int maxBlockSize = 512;

    float windowFadeGain = 1.0f;
    int windowFadeRemaining = 0;
    int windowFadeState = 0;
    int windowFadeLength = 512;

    std::atomic<const CabinetSelection*> pendingCabinet { nullptr };
    std::array<std::shared_ptr<juce::dsp::Convolution>, 3> builtInCabinets;

public:
    std::atomic<std::shared_ptr<juce::dsp::Convolution>> customCabinet;

private:
    juce::String customIrPath; // under customIrPathLock
    juce::CriticalSection customIrPathLock;
    float currentCabinetLevel = 1.0f;
    float cabinetLevelTrims[2][4] {};
    int convolutionBlockSize = 512;
    int cabinetFadeChunks = 2, cabinetSilenceChunks = 1;
    int cabinetFadeRemaining = 0, cabinetSilenceRemaining = 0, cabinetSwitchState = 0;
    float cabinetSwitchGain = 1.0f;

    RequestPoll requestPoll { *this };

    friend struct ProcessorHarness;    // tests: the message thread's work on request
    friend struct ProcessorStateProbe; // tests: the reload requests a restore raises
    friend struct AmpWindowProbe;      // tests: blend weights and the window hand-over

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VORTELUXAudioProcessor)
};
