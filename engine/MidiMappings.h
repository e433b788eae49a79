#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The processor's MIDI-learn table: every target a controller or note message can be bound to (the
// parameters in host order, then four board blocks of eight positions that drive whichever pedal
// stands in that slot), one binding key per target, the pending learn and the last on/off state of
// every message source.
//
// Binding key: bits 0..7 controller or note number + 1, bits 8..11 MIDI channel - 1, noteFlag for
// note messages, toggleFlag for a toggle binding (only in stored keys and in the learn target);
// 0 means no key.
//
// Threads: handleMidiMessage runs on the audio thread; the editor and fromValueTree on the message
// thread, toValueTree on any thread. Keys, learnTarget and mappingsChanged are atomics, written by
// exchange; the audio thread claims a learn by compare-exchange, so it completes at most once.
class MidiMappings
{
public:
    static constexpr int maxTargets = 256;
    static constexpr int slotCount = 4;
    static constexpr int positionsPerSlot = 8;
    static constexpr int pedalCount = 7;
    static constexpr int noteFlag = 0x1000;
    static constexpr int toggleFlag = 0x2000;

    struct Target
    {
        juce::String parameterID;
        juce::RangedAudioParameter* parameter = nullptr; // null for board targets
        std::atomic<int> key { 0 };
    };

    // Per pedal (index 0..6) and board position (On, Knob 1..5, Switch 1, 2): the parameter that
    // a board target drives; null where the pedal has no such control.
    static const char* const boardParameterIDs[pedalCount][positionsPerSlot];

    // Fills the table once, after the parameters exist. pedalChainValue is the raw value of
    // "pedalChain"; a null pointer reads as 1.
    void initialise (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                     const std::atomic<float>* pedalChainValue);

    int indexOfTargetId (const juce::String& id) const;
    // The target a learn on a control of parameterID uses: the board target of the slot holding
    // the pedal for pedal controls on the board, else the global target; -1 when there is none.
    int indexOfParameter (const juce::String& parameterID) const;
    juce::RangedAudioParameter* getTargetParameter (int index) const;
    int getPedalInSlot (int slot) const;

    static juce::String getTargetName (int position);

    // Texts for the editor's MIDI menus. The ID of a target (empty out of range); whether it is a
    // pedal parameter ("p1On" to "p7Scoop") as a global target; "Block 2 Knob 1 (Hyper Fuzz)" for a
    // board target or the parameter's name; "Unassigned", "Ch 1 CC 7 (absolute)" or
    // "Ch 10 Note 60 (toggle)" for its binding (empty out of range).
    juce::String getTargetParameterID (int index) const;
    bool isPedalParameterTarget (int index) const;
    juce::String getTargetDisplayName (int index) const;
    juce::String getBindingText (int index) const;
    static int getBindingKey (const juce::MidiMessage& message);
    static bool isValidStoredKey (int key);

    // Audio thread: completes a pending learn or moves the bound parameters. Allocates nothing.
    void handleMidiMessage (const juce::MidiMessage& message);

    juce::ValueTree toValueTree() const;
    // Replaces every binding by those of a "MidiMappings" tree and cancels a pending learn.
    void fromValueTree (const juce::ValueTree& tree);

    std::array<Target, maxTargets> targets;

private:
    bool switchStates[16][2][128] {};

public:
    std::atomic<int> learnTarget { -1 };
    std::atomic<bool> mappingsChanged { false };
    int targetCount = 0;
    int firstBoardTarget = -1;

private:
    const std::atomic<float>* pedalChainValue = nullptr;
    juce::RangedAudioParameter* boardParameters[pedalCount][positionsPerSlot] {};

    // Per global target: whether it is a pedal parameter ("p1On" to "p7Scoop"), and for a pedal
    // control of the board table its pedal * positionsPerSlot + position (else -1).
    std::array<bool, maxTargets> pedalParameterTarget {};
    std::array<int, maxTargets> pedalControlOfTarget {};

    bool isGlobalTarget (int index) const { return firstBoardTarget < 0 || index < firstBoardTarget; }
    int boardTargetFor (int pedal, int position) const;
    void completeLearn (int pendingTarget, int key);
};
