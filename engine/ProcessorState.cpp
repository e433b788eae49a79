#include "engine/PluginProcessor.h"

#include "engine/StateDocument.h"

// The state block is the same in every deliverable: the bytes "VC2!", the byte length of the XML
// text (little-endian), the text on one line and a zero byte. The XML is the parameter tree with
// the MIDI bindings, the user's impulse-response path and the name of the last applied preset.
namespace
{
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier customIrPathProperty { "customIrPath" };
const juce::Identifier boardMigratedProperty { "boardMigrated" };

constexpr juce::uint32 stateMagic = 0x21324356;
constexpr int headerBytes = 8;

// The XML of a state block; null unless the block is whole, well formed and parses.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return {};

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0 || length > sizeInBytes - headerBytes)
        return {};

    return state_document::parse (bytes + headerBytes, length);
}

// A switch keeps whatever normalised value a host gave it while that value means the same setting,
// and a restore leaves alone every parameter whose setting it does not change. Hosts read back the
// normalised values, so each stepped parameter is put exactly on the step it holds.
void putSteppedParametersOnTheirSteps (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->isDiscrete())
            if (const float step = ranged->convertTo0to1 (ranged->convertFrom0to1 (ranged->getValue()));
                step != ranged->getValue())
                ranged->setValueNotifyingHost (step);
}
} // namespace

void VORTELUXAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = parameters.copyState();

    // The framework writes a value only once it changed after the tree was replaced, so a
    // parameter that took its default from a tree that lacked it would be saved without one.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto element = tree.getChildWithProperty (idProperty, ranged->paramID);
                element.isValid() && ! element.hasProperty (valueProperty))
                element.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);

    // A restored state leaves its own bindings in the live tree; the current ones replace them.
    for (auto stale = tree.getChildWithName (mappingsType); stale.isValid();
         stale = tree.getChildWithName (mappingsType))
        tree.removeChild (stale, nullptr);
    tree.appendChild (midiMappings.toValueTree(), nullptr);

    tree.setProperty (customIrPathProperty, getCustomIrPath(), nullptr);
    tree.setProperty (boardMigratedProperty, true, nullptr);

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void VORTELUXAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything but one of our states (another plug-in's chunk, a damaged or cut block) changes
    // nothing.
    const auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! state_document::isParameterDocument (*xml))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || state_document::hasRepeatedProperty (tree))
        return;

    sanitiseParameterValues (tree);
    tree = migratePedalParameters (tree);
    migratePedalRouting (tree);
    migrateFxStereo (tree);
    parameters.replaceState (tree);
    putSteppedParametersOnTheirSteps (*this);

    // Board targets resolve through the restored "pedalChain", so the bindings come second.
    midiMappings.fromValueTree (tree.getChildWithName (mappingsType));

    setAmpBank (ampBankParam != nullptr && ampBankParam->load() > 0.5f);
    // Models are built on the message thread, whichever thread the host restores on.
    stereoModelsRequested = true;
    requestMessageThreadWork();

    restoreCustomIrPath (tree[customIrPathProperty].toString());
}

void VORTELUXAudioProcessor::restoreCustomIrPath (const juce::String& path)
{
    // An empty path, or the current one, leaves the user's impulse response as it is.
    const juce::ScopedLock lock (messageWorkLock);
    if (path.isEmpty() || path == getCustomIrPath())
        return;
    if (juce::File::isAbsolutePath (path) && loadCustomImpulseResponse (juce::File (path)))
        return;
    // What is saved is the path of what plays: a file that is missing or cannot be loaded leaves a
    // user cabinet that plays, and its path, as they are. While none plays the path is kept, so that
    // the next save still holds it and a later preparation tries it again.
    if (customCabinet.load() == nullptr)
        setCustomIrPath (path);
}

juce::String VORTELUXAudioProcessor::getCustomIrPath() const
{
    const juce::ScopedLock lock (customIrPathLock);
    return customIrPath;
}

void VORTELUXAudioProcessor::setCustomIrPath (const juce::String& path)
{
    const juce::ScopedLock lock (customIrPathLock);
    customIrPath = path;
}
