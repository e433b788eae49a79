/*
 * Holds a complete parameter state as embedded XML and makes it the processor's current state. The
 * text is parsed into a value tree, passed through three migration steps, given the built-in
 * preset's name and only then handed to the parameters in one replacement, so they never see a
 * half-migrated preset. Values are in the parameters' own units, not 0..1: the gate, for example,
 * is stored as about -66.6.
 */
#include "engine/PluginProcessor.h"

#include "engine/DefaultPresetName.h"

namespace
{
// The sound the processor starts with and returns to on request. "uiPage", "fx1Sync",
// "fx1PingPong" and "fx2Shimmer" have no element: the page takes its default, the effect switches
// come from the migration. Each value is a float written out in double precision.
constexpr const char* defaultPresetXml = R"xml(<PARAMS vorteLuxCurrentPresetName="Default">
    <PARAM id="ampBank" value="0.0"/>
    <PARAM id="ampProfile" value="5.004000186920166"/>
    <PARAM id="ampbypass" value="0.0"/>
    <PARAM id="bypass" value="0.0"/>
    <PARAM id="depth" value="0.5"/>
    <PARAM id="eq_high" value="0.0"/>
    <PARAM id="eq_low" value="0.0"/>
    <PARAM id="eq_mid" value="0.0"/>
    <PARAM id="fx1Feedback" value="0.3499999940395355"/>
    <PARAM id="fx1Mix" value="0.300000011920929"/>
    <PARAM id="fx1On" value="0.0"/>
    <PARAM id="fx1Time" value="0.3499999940395355"/>
    <PARAM id="fx1Tone" value="0.5"/>
    <PARAM id="fx2Blend" value="0.1439999938011169"/>
    <PARAM id="fx2Decay" value="0.5"/>
    <PARAM id="fx2On" value="1.0"/>
    <PARAM id="fx2Tone" value="0.5"/>
    <PARAM id="fx2Type" value="1.0"/>
    <PARAM id="fx3On" value="0.0"/>
    <PARAM id="fx3b125" value="0.0"/>
    <PARAM id="fx3b16k" value="0.0"/>
    <PARAM id="fx3b1k" value="0.0"/>
    <PARAM id="fx3b250" value="0.0"/>
    <PARAM id="fx3b2k" value="0.0"/>
    <PARAM id="fx3b31" value="0.0"/>
    <PARAM id="fx3b4k" value="0.0"/>
    <PARAM id="fx3b500" value="0.0"/>
    <PARAM id="fx3b62" value="0.0"/>
    <PARAM id="fx3b8k" value="0.0"/>
    <PARAM id="fxChamberStereo" value="1.0"/>
    <PARAM id="fxEchoStereo" value="1.0"/>
    <PARAM id="fxStereo" value="1.0"/>
    <PARAM id="fxbypass" value="0.0"/>
    <PARAM id="gate" value="-66.60000610351562"/>
    <PARAM id="gatebypass" value="0.0"/>
    <PARAM id="input" value="0.0"/>
    <PARAM id="irChoice" value="1.0"/>
    <PARAM id="irenable" value="1.0"/>
    <PARAM id="output" value="0.0"/>
    <PARAM id="p1Drive" value="0.09600000828504562"/>
    <PARAM id="p1Level" value="0.75"/>
    <PARAM id="p1Mix" value="0.6600000262260437"/>
    <PARAM id="p1Mode" value="0.0"/>
    <PARAM id="p1On" value="1.0"/>
    <PARAM id="p1Tone" value="0.5"/>
    <PARAM id="p2Dist" value="0.5"/>
    <PARAM id="p2Level" value="0.75"/>
    <PARAM id="p2Mix" value="0.6600000262260437"/>
    <PARAM id="p2Mode" value="0.0"/>
    <PARAM id="p2On" value="0.0"/>
    <PARAM id="p2Tone" value="0.5"/>
    <PARAM id="p3Burn" value="0.0"/>
    <PARAM id="p3Fuzz" value="0.5"/>
    <PARAM id="p3Mix" value="0.6600000262260437"/>
    <PARAM id="p3Mode" value="0.0"/>
    <PARAM id="p3On" value="0.0"/>
    <PARAM id="p3Tone" value="0.5"/>
    <PARAM id="p4Dist" value="0.5"/>
    <PARAM id="p4High" value="0.5"/>
    <PARAM id="p4Level" value="0.75"/>
    <PARAM id="p4Low" value="0.5"/>
    <PARAM id="p4Mix" value="0.6600000262260437"/>
    <PARAM id="p4Mode" value="0.0"/>
    <PARAM id="p4On" value="0.0"/>
    <PARAM id="p5Drive" value="0.5"/>
    <PARAM id="p5Level" value="0.75"/>
    <PARAM id="p5On" value="0.0"/>
    <PARAM id="p5Tone" value="0.5"/>
    <PARAM id="p6Bass" value="0.5"/>
    <PARAM id="p6Drive" value="0.5"/>
    <PARAM id="p6Level" value="0.75"/>
    <PARAM id="p6On" value="0.0"/>
    <PARAM id="p6Push" value="0.0"/>
    <PARAM id="p6Tone" value="0.5"/>
    <PARAM id="p7Crunch" value="0.0"/>
    <PARAM id="p7Filter" value="0.5"/>
    <PARAM id="p7Loudness" value="0.75"/>
    <PARAM id="p7Mix" value="0.6600000262260437"/>
    <PARAM id="p7On" value="0.0"/>
    <PARAM id="p7Scoop" value="1.0"/>
    <PARAM id="p7Sustain" value="0.5"/>
    <PARAM id="pedalBoard" value="1.0"/>
    <PARAM id="pedalChain" value="1.0"/>
    <PARAM id="pedalMix" value="0.2999999821186066"/>
    <PARAM id="pedalOrder" value="0.0"/>
    <PARAM id="pedalProfile" value="1.0"/>
    <PARAM id="pedalSlots" value="1.0"/>
    <PARAM id="pedalbypass" value="0.0"/>
    <PARAM id="pre" value="0.0"/>
    <PARAM id="presence" value="0.0"/>
    <PARAM id="stereo" value="0.0"/>
    <PARAM id="tame" value="0.0"/>
    <PARAM id="tight" value="0.0"/>
    <PARAM id="tone" value="0.0"/>
    <PARAM id="transpose" value="0.0"/>
    <PARAM id="transposeon" value="0.0"/>
</PARAMS>)xml";
} // namespace

// The tree is built aside and the live state is replaced in the last statement, so stopping
// earlier leaves the sound untouched. The text is parsed afresh on each call, which gives the same
// start values whatever was changed in between. Parsing and tree building allocate memory, so this
// is not work for the audio thread.
void VORTELUXAudioProcessor::loadDefaultPreset()
{
    // parseXML returns an owning pointer, null when the text is not well formed. It has to live
    // until fromXml has read it; the tree keeps its own data afterwards.
    const auto xml = juce::parseXML (defaultPresetXml);
    // A slip in the text, such as an unclosed element, ends here with the current state and preset
    // name unchanged.
    if (xml == nullptr)
        return;

    // The two later migrations change the tree they are given, as no result of theirs is used. A
    // ValueTree is a handle to shared data, so createCopy first gives them a tree that no other
    // handle refers to. The name is set after the migrations, so that defaultPresetName has the
    // final word over the attribute in the text.
    const auto tree = migratePedalParameters (juce::ValueTree::fromXml (*xml));
    auto copy = tree.createCopy();
    migratePedalRouting (copy);
    migrateFxStereo (copy);
    copy.setProperty ("vorteLuxCurrentPresetName", defaultPresetName, nullptr);

    // Bindings, the learn state and the user's impulse response are not part of a preset.
    parameters.replaceState (copy);
}
