/*
 * Binds controller and note messages to parameters, and saves and restores those bindings. A
 * message is packed into an integer key, which either completes a waiting learn or is compared
 * with the stored keys to move the matching parameters. Board targets hold no parameter of their
 * own: the pedal in their slot is looked up on use, so a binding stays with the slot when pedals
 * are reordered. initialise has to run first, since the lookups rely on its layout, with
 * parameters first and board targets after them.
 */
#include "engine/MidiMappings.h"

#include "dsp/board/PedalChain.h"
#include "engine/StoredNumbers.h"

#include <cmath>

namespace
{
constexpr int numberMask = 0xFF;
constexpr int channelShift = 8;
// All fourteen bits a key can use: number, channel, noteFlag and toggleFlag.
constexpr int largestStoredKey = 0x3FFF;
constexpr int largestMidiNumber = 127;
constexpr int switchOnControllerValue = 64;
constexpr float controllerToNormalised = 1.0f / 127.0f;
constexpr int largestChainValue = 65535;

const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier bindingType { "Binding" };
const juce::Identifier parameterProperty { "parameter" };
const juce::Identifier keyProperty { "key" };

// The pedal parameters "p1On" to "p7Scoop": as global targets they are never moved by a binding,
// because pedal controls act only through the board target of their slot.
bool isPedalParameterId (const juce::String& id)
{
    return id.length() >= 2 && id[0] == 'p' && juce::CharacterFunctions::isDigit (id[1]);
}

int readChainValue (const std::atomic<float>* value)
{
    if (value == nullptr)
        return 1;
    const float chain = value->load();
    if (! (chain >= 0.0f)) // also a value that is not a number
        return 0;
    // Limited before the cast, because converting a float beyond the range of int is undefined.
    return chain >= (float) largestChainValue ? largestChainValue : (int) chain;
}

int readStoredKey (const juce::var& value)
{
    const auto number = readStoredNumber (value);
    // Fractions, values that are not a number and numbers outside the key bits all become 0, which
    // isValidStoredKey then rejects.
    if (! number || *number != std::floor (*number) || *number < 0.0 || *number > (double) largestStoredKey)
        return 0;
    return (int) *number;
}
} // namespace

// Rows follow the pedal index that decodePedalChain delivers, columns the position within a board
// block. Knob order differs between pedals: position 1 drives p1Drive on the first row but p5Level
// on the fifth, so one binding moves a different control when the pedal in its slot changes.
const char* const MidiMappings::boardParameterIDs[pedalCount][positionsPerSlot] = {
    { "p1On", "p1Drive", "p1Tone", "p1Level", "p1Mix", nullptr, "p1Mode", nullptr },
    { "p2On", "p2Dist", "p2Tone", "p2Level", "p2Mix", nullptr, "p2Mode", nullptr },
    { "p3On", "p3Fuzz", "p3Tone", "p3Burn", "p3Mix", nullptr, "p3Mode", nullptr },
    { "p4On", "p4Dist", "p4Level", "p4High", "p4Low", "p4Mix", "p4Mode", nullptr },
    { "p5On", "p5Level", "p5Tone", "p5Drive", nullptr, nullptr, nullptr, nullptr },
    { "p6On", "p6Bass", "p6Tone", "p6Level", "p6Drive", nullptr, "p6Push", nullptr },
    { "p7On", "p7Loudness", "p7Filter", "p7Sustain", "p7Mix", nullptr, "p7Crunch", "p7Scoop" },
};

// Entries are appended and targetCount is not reset here, so this is meant for a single call. The
// parameters must outlive the table, which keeps plain pointers to them.
void MidiMappings::initialise (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                               const std::atomic<float>* pedalChain)
{
    pedalChainValue = pedalChain;
    pedalControlOfTarget.fill (-1);

    for (auto* parameter : parameters)
    {
        if (targetCount >= maxTargets)
            break;
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            targets[(size_t) targetCount].parameterID = ranged->paramID;
            targets[(size_t) targetCount].parameter = ranged;
            pedalParameterTarget[(size_t) targetCount] = isPedalParameterId (ranged->paramID);
            ++targetCount;
        }
    }

    for (int pedal = 0; pedal < pedalCount; ++pedal)
        for (int position = 0; position < positionsPerSlot; ++position)
            if (const auto* id = boardParameterIDs[pedal][position])
            {
                // At this point the table holds only the parameters, so the lookup cannot hit a
                // board target. A control missing from the parameter set stays null and is skipped
                // when a message arrives.
                const int index = indexOfTargetId (id);
                boardParameters[pedal][position] = index >= 0 ? targets[(size_t) index].parameter : nullptr;
                if (index >= 0)
                    pedalControlOfTarget[(size_t) index] = pedal * positionsPerSlot + position;
            }

    // Set before the capacity check: without board targets it equals targetCount, so that every
    // entry counts as global and boardTargetFor finds nothing.
    firstBoardTarget = targetCount;

    // The board blocks need room for all their targets; a parameter set too large for them gets none.
    if (targetCount + slotCount * positionsPerSlot > maxTargets)
        return;

    for (int slot = 0; slot < slotCount; ++slot)
        for (int position = 0; position < positionsPerSlot; ++position)
        {
            // Slot 1, position 1 becomes "midiBlock2Knob1". These IDs are written into the saved
            // state, so a changed one no longer matches older bindings.
            auto& target = targets[(size_t) targetCount++];
            target.parameterID =
                "midiBlock" + juce::String (slot + 1) + getTargetName (position).removeCharacters (" ");
            target.parameter = nullptr;
        }
}

int MidiMappings::indexOfTargetId (const juce::String& id) const
{
    for (int index = 0; index < targetCount; ++index)
        if (targets[(size_t) index].parameterID == id)
            return index;
    return -1;
}

// With the second pedal in slot 2, "p2Dist" gives firstBoardTarget + 2 * 8 + 1. The answer depends
// on the pedal chain at the time of the call; a pedal that is not on the board falls through to
// its global target.
int MidiMappings::indexOfParameter (const juce::String& parameterID) const
{
    for (int slot = 0; slot < slotCount; ++slot)
    {
        const int pedal = getPedalInSlot (slot);
        if (pedal < 0)
            continue;
        for (int position = 0; position < positionsPerSlot; ++position)
            if (const auto* id = boardParameterIDs[pedal][position]; id != nullptr && parameterID == id)
                if (const int index = boardTargetFor (pedal, position); index >= 0)
                    return index;
    }
    return indexOfTargetId (parameterID);
}

// A null result is normal for a board target: the slot may be empty, or its pedal may have no
// control at that position. Callers have to check for it.
juce::RangedAudioParameter* MidiMappings::getTargetParameter (int index) const
{
    if (index < 0 || index >= targetCount)
        return nullptr;
    if (isGlobalTarget (index))
        return targets[(size_t) index].parameter;

    const int block = (index - firstBoardTarget) / positionsPerSlot;
    const int position = (index - firstBoardTarget) % positionsPerSlot;
    const int pedal = getPedalInSlot (block);
    return pedal < 0 ? nullptr : boardParameters[pedal][position];
}

// Decodes the chain value on each call instead of caching it, so a changed board takes effect with
// the next message. A negative result means no pedal; others index boardParameters and must stay
// below pedalCount.
int MidiMappings::getPedalInSlot (int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return -1;
    return brekka::dsp::decodePedalChain (readChainValue (pedalChainValue), 16)[(size_t) slot];
}

int MidiMappings::boardTargetFor (int pedal, int position) const
{
    for (int slot = 0; slot < slotCount; ++slot)
        if (getPedalInSlot (slot) == pedal)
        {
            const int index = firstBoardTarget + slot * positionsPerSlot + position;
            return index < targetCount ? index : -1;
        }
    return -1;
}

// The names also form the board target IDs in initialise, so rewording them affects saved bindings
// as well as the menus.
juce::String MidiMappings::getTargetName (int position)
{
    if (position == 0)
        return "On";
    if (position >= 1 && position <= 5)
        return "Knob " + juce::String (position);
    if (position == 6 || position == 7)
        return "Switch " + juce::String (position - 5);
    return {};
}

juce::String MidiMappings::getTargetParameterID (int index) const
{
    if (index < 0 || index >= targetCount)
        return {};
    return targets[(size_t) index].parameterID;
}

bool MidiMappings::isPedalParameterTarget (int index) const
{
    return isPedalParameterId (getTargetParameterID (index));
}

juce::String MidiMappings::getTargetDisplayName (int index) const
{
    constexpr int boardParameterNameLength = 50;
    constexpr int globalParameterNameLength = 60;

    if (firstBoardTarget >= 0 && index >= firstBoardTarget && index < targetCount)
    {
        const int block = (index - firstBoardTarget) / positionsPerSlot + 1;
        const int position = (index - firstBoardTarget) % positionsPerSlot;
        auto name = "Block " + juce::String (block) + " " + getTargetName (position);
        if (const auto* parameter = getTargetParameter (index))
            return name + " (" + parameter->getName (boardParameterNameLength) + ")";
        return name + " (not available)";
    }
    if (const auto* parameter = getTargetParameter (index))
        return parameter->getName (globalParameterNameLength);
    return {};
}

juce::String MidiMappings::getBindingText (int index) const
{
    if (index < 0 || index >= targetCount)
        return {};
    const int key = targets[(size_t) index].key.load();
    if (key == 0)
        return "Unassigned";

    // Key 0x393D reads as channel 9 + 1 = 10 and number 61 - 1 = 60 with both flags set: "Ch 10
    // Note 60 (toggle)".
    const int channel = ((key >> channelShift) & 0x0F) + 1;
    const int number = (key & numberMask) - 1;
    return "Ch " + juce::String (channel) + ((key & noteFlag) != 0 ? " Note " : " CC ") + juce::String (number)
           + ((key & toggleFlag) != 0 ? " (toggle)" : " (absolute)");
}

int MidiMappings::getBindingKey (const juce::MidiMessage& message)
{
    // Controllers and notes are three bytes; a short or malformed one cannot be bound.
    if (message.getRawDataSize() < 3)
        return 0;
    const auto* data = message.getRawData();
    // Data bytes above 127 would index past the end of switchStates, so they are refused before a
    // key exists.
    if (data[1] > largestMidiNumber || data[2] > largestMidiNumber)
        return 0;

    // Controller 7 on channel 1 gives 8, note 60 on channel 10 gives 0x193D. The number is stored
    // plus one so that controller 0 on channel 1 does not become 0, the value for no key.
    const int status = data[0];
    const int channelBits = (status & 0x0F) << channelShift;
    if (status >= 0xB0 && status <= 0xBF)
        return channelBits | (data[1] + 1);
    // Note-on and note-off share one key, so that releasing a note reaches the same binding as
    // pressing it.
    if (status >= 0x80 && status <= 0x9F)
        return channelBits | (data[1] + 1) | noteFlag;
    return 0;
}

bool MidiMappings::isValidStoredKey (int key)
{
    const int number = key & numberMask;
    return key >= 1 && key <= largestStoredKey && number >= 1 && number <= largestMidiNumber + 1;
}

void MidiMappings::handleMidiMessage (const juce::MidiMessage& message)
{
    const int key = getBindingKey (message);
    if (key == 0)
        return;

    const auto* data = message.getRawData();
    const bool isNote = (key & noteFlag) != 0;
    // A note-on with velocity 0 counts as a release, as MIDI defines it.
    const bool on = isNote ? (data[0] >= 0x90 && data[2] > 0) : data[2] >= switchOnControllerValue;
    const int value = isNote ? (on ? data[2] : 0) : data[2];

    // Recorded before the learn is handled, so a controller held at 64 or above after learning
    // does not flip its new toggle binding until it has dropped below 64 and risen again.
    bool& previous = switchStates[data[0] & 0x0F][isNote ? 1 : 0][data[1]];
    const bool rising = on && ! previous;
    previous = on;

    // A note-off never completes a learn; any controller value does.
    if (int pending = learnTarget.load(); pending >= 0 && (! isNote || on))
    {
        const int claimed = pending;
        // The exchange fails when another thread cancelled or replaced the learn since it was
        // read; the message then acts on the existing bindings. On success the message is used up
        // and moves no parameter.
        if (learnTarget.compare_exchange_strong (pending, -1))
        {
            completeLearn (claimed, key);
            return;
        }
    }

    // The loop does not stop at the first match, because several targets may share a key.
    for (int index = 0; index < targetCount; ++index)
    {
        const int stored = targets[(size_t) index].key.load();
        if ((stored & ~toggleFlag) != key)
            continue;
        if (isGlobalTarget (index) && pedalParameterTarget[(size_t) index])
            continue;
        auto* parameter = getTargetParameter (index);
        if (parameter == nullptr)
            continue;

        // An absolute binding sends on or off to a boolean parameter and value / 127 to others, so
        // controller value 64 gives about 0.504. A toggle acts only on a rising edge: the values
        // 0, 100, 127, 0, 100 flip it twice.
        if ((stored & toggleFlag) == 0)
            parameter->setValueNotifyingHost (
                parameter->isBoolean() ? (on ? 1.0f : 0.0f) : (float) value * controllerToNormalised);
        else if (rising)
            parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
    }
}

void MidiMappings::completeLearn (int pendingTarget, int key)
{
    int index = pendingTarget & ~toggleFlag;
    if (index < 0 || index >= targetCount)
        return;

    // A pedal control's global target never acts; the learn goes to the board target of the slot
    // that holds the pedal, and ends unbound when the pedal is not on the board.
    if (isGlobalTarget (index) && pedalParameterTarget[(size_t) index])
    {
        // "p3Burn" is stored as 2 * 8 + 3 = 19, which splits back into pedal 2 and position 3. A
        // value of -1 marks a pedal parameter without a place in the board table.
        const int control = pedalControlOfTarget[(size_t) index];
        index = control < 0 ? -1 : boardTargetFor (control / positionsPerSlot, control % positionsPerSlot);
        if (index < 0)
            return;
    }

    // The new key replaces the target's former one, and the toggle flag comes from the learn
    // request, not from the message. The flag is raised after the key is stored, so a thread that
    // sees it also finds the new key.
    targets[(size_t) index].key.exchange (key | (pendingTarget & toggleFlag));
    mappingsChanged.exchange (true);
}

// Each key is read once, so the test and the saved value agree, but a learn completing meanwhile
// may or may not be included. Unbound targets are left out.
juce::ValueTree MidiMappings::toValueTree() const
{
    juce::ValueTree tree (mappingsType);
    for (int index = 0; index < targetCount; ++index)
        if (const int key = targets[(size_t) index].key.load(); key != 0)
        {
            juce::ValueTree binding (bindingType);
            binding.setProperty (parameterProperty, targets[(size_t) index].parameterID, nullptr);
            binding.setProperty (keyProperty, key, nullptr);
            tree.appendChild (binding, nullptr);
        }
    return tree;
}

void MidiMappings::fromValueTree (const juce::ValueTree& tree)
{
    // The learn is cancelled before the keys are cleared, so that one still pending cannot later
    // claim a message and alter the restored bindings.
    learnTarget.exchange (-1);
    for (int index = 0; index < targetCount; ++index)
        targets[(size_t) index].key.exchange (0);

    if (! tree.isValid())
        return;

    for (const auto& binding : tree)
    {
        // A binding saved under a pedal parameter's ID moves to the board target of the slot now
        // holding that pedal, so the pedal chain value should be restored first. If two entries
        // lead to the same target, the later valid one wins; unknown IDs and invalid keys are
        // skipped.
        const int index = indexOfParameter (binding[parameterProperty].toString());
        const int key = readStoredKey (binding[keyProperty]);
        if (index >= 0 && isValidStoredKey (key))
            targets[(size_t) index].key.exchange (key);
    }
}
