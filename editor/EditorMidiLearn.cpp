// MIDI learn: the per-control menus, the overview of every binding and the Mono/Stereo readouts.
#include "editor/PluginEditor.h"

#include "engine/PluginProcessor.h"

namespace
{
// Ties editor controls to parameter IDs, opens the menus that learn or clear a MIDI binding, and
// keeps the two readout pairs in step with their parameters. Menus answer later with an integer
// result, which the apply methods turn into exchanges on the processor's midiMappings. A
// learnTarget of zero or more means that a learn is pending, and -1 means none. The overview menu
// changes no binding itself: choosing a target there opens that target's own menu.
enum MidiMenuItem
{
    // Item numbers start at 1 because a JUCE popup menu reports 0 when it is dismissed.
    learnAbsoluteItem = 1,
    learnToggleItem = 2,
    clearItem = 3,
    cancelItem = 4
};
constexpr int overviewCancelItem = 1;
// Target i gets item number 100 + i, so target 5 is item 105. Fixed items of the overview must
// stay below 100.
constexpr int overviewFirstTargetItem = 100;

// Targets the overview leaves out: the global output switch and the four pedal-routing values,
// which only the board edits.
constexpr const char* hiddenOverviewTargets[] = {"stereo", "pedalOrder", "pedalSlots", "pedalBoard",
                                                 "pedalChain"};

constexpr const char* ampGroup = "Amp / Global";
constexpr const char* fxGroup = "FX";

// Offsets inside one block's run of targets, compared with the remainder taken in isSwitchTarget.
constexpr int switchPositions[] = {0, 6, 7}; // On, Switch 1, Switch 2

// Board targets are one unbroken run from firstBoardTarget to the end of the table. A negative
// firstBoardTarget means there are none.
bool isBoardTarget (const MidiMappings& mappings, int index)
{
    return mappings.firstBoardTarget >= 0 && index >= mappings.firstBoardTarget &&
           index < mappings.targetCount;
}

bool isSwitchTarget (const MidiMappings& mappings, int index)
{
    if (isBoardTarget (mappings, index))
    {
        // The remainder drops the block number: an offset of exactly positionsPerSlot gives 0, the
        // On switch of the second block.
        const int position = (index - mappings.firstBoardTarget) % MidiMappings::positionsPerSlot;
        return std::find (std::begin (switchPositions), std::end (switchPositions), position) !=
               std::end (switchPositions);
    }
    // The range is tested before the table is indexed, so a bad index ends as a null parameter and
    // counts as no switch.
    const auto* parameter =
        index >= 0 && index < mappings.targetCount ? mappings.targets[(size_t)index].parameter : nullptr;
    return parameter != nullptr && parameter->isBoolean();
}

juce::String menuLine (const MidiMappings& mappings, int index)
{
    return mappings.getTargetDisplayName (index) + " - " + mappings.getBindingText (index);
}
} // namespace

void VORTELUXAudioProcessorEditor::initialiseMidiControls()
{
    const std::pair<Knob*, const char*> knobs[] = {
        {inputKnob.get(), "input"},
        {gateKnob.get(), "gate"},
        {outputKnob.get(), "output"},
        {ampKnobs[preKnob].get(), "pre"},
        {ampKnobs[ampProfileKnob].get(), "ampProfile"},
        {ampKnobs[eqLowKnob].get(), "eq_low"},
        {ampKnobs[eqMidKnob].get(), "eq_mid"},
        {ampKnobs[eqHighKnob].get(), "eq_high"},
        {ampKnobs[tightKnob].get(), "tight"},
        {ampKnobs[tameKnob].get(), "tame"},
        {ampKnobs[presenceKnob].get(), "presence"},
        {ampKnobs[depthKnob].get(), "depth"},
        {transposeKnob.get(), "transpose"},
    };
    // Knobs that were not created are skipped, so their parameters get no binding from here.
    for (const auto& [knob, parameterID] : knobs)
        if (knob != nullptr)
            bindMidiControl (*knob, parameterID);

    bindMidiControl (ampBankSwitch, "ampBank");
    bindMidiControl (gateBypassSwitch, "gatebypass");
    bindMidiControl (transposeSwitch, "transposeon");

    makeReadoutPair (readoutButtons[0], readoutButtons[1], "fxEchoStereo",
                     "Mono ECHO, the original single-channel delay.",
                     "Stereo ping-pong ECHO. Needs two output channels.");
    makeReadoutPair (readoutButtons[2], readoutButtons[3], "fxChamberStereo",
                     "Mono CHAMBER, the original reverb.", "Wide stereo CHAMBER. Needs two output channels.");
    updateReadoutButtons();
}

void VORTELUXAudioProcessorEditor::makeReadoutPair (PellanReadoutButton& mono, PellanReadoutButton& stereo,
                                                    const char* parameterID, const juce::String& monoTip,
                                                    const juce::String& stereoTip)
{
    // Both click handlers keep a copy of this lambda, and with it the bare parameterID pointer.
    // The text must therefore outlive the buttons, which the string literals passed by
    // initialiseMidiControls do.
    const auto choose = [this, parameterID] (bool stereoOn)
    {
        setParameterWithGesture (audioProcessor.parameters.getParameter (parameterID),
                                 stereoOn ? 1.0f : 0.0f);
        updateReadoutButtons();
    };

    mono.setButtonText ("Mono");
    stereo.setButtonText ("Stereo");
    mono.setTooltip (monoTip);
    stereo.setTooltip (stereoTip);
    // The suffix is added to the whole ID, so "fxEchoStereo" gives "fxEchoStereoMono" and
    // "fxEchoStereoStereo".
    mono.setComponentID (juce::String (parameterID) + "Mono");
    stereo.setComponentID (juce::String (parameterID) + "Stereo");
    mono.onClick = [choose] { choose (false); };
    stereo.onClick = [choose] { choose (true); };
    for (auto* button : {&mono, &stereo})
    {
        addAndMakeVisible (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
}

// The parameter decides which button is lit, so exactly one of each pair is on. The order of
// pairParameters must match the button order: pair 1 uses buttons 2 and 3.
void VORTELUXAudioProcessorEditor::updateReadoutButtons()
{
    const char* pairParameters[] = {"fxEchoStereo", "fxChamberStereo"};
    for (size_t pair = 0; pair < 2; ++pair)
    {
        const bool on = isParameterOn (pairParameters[pair]);
        // Sending a notification here could run the click handler and write the parameter again
        // from a mere display update.
        readoutButtons[2 * pair].setToggleState (!on, juce::dontSendNotification);
        readoutButtons[2 * pair + 1].setToggleState (on, juce::dontSendNotification);
    }
}

void VORTELUXAudioProcessorEditor::placeReadoutPair (PellanReadoutButton& first, PellanReadoutButton& second,
                                                     const BoardUnit& unit)
{
    // Design units. The pair spans 150 + 116 = 266, and half of that is centreOffset. For a unit
    // at x 400 with width 300, x0 is 417 and the second button ends at 683, which centres the pair
    // on 550.
    constexpr int pairY = 1177, buttonWidth = 116, buttonHeight = 34, secondOffset = 150, centreOffset = 133;
    const int x0 = unit.x + unit.width / 2 - centreOffset;
    first.setBounds (toScreen ({x0, pairY, buttonWidth, buttonHeight}));
    second.setBounds (toScreen ({x0 + secondOffset, pairY, buttonWidth, buttonHeight}));
}

bool VORTELUXAudioProcessorEditor::isMidiLearnPending() const
{
    return audioProcessor.midiMappings.learnTarget.load() >= 0;
}

void VORTELUXAudioProcessorEditor::showMidiMenu (const juce::String& parameterID)
{
    const auto& mappings = audioProcessor.midiMappings;
    const int index = mappings.indexOfParameter (parameterID);
    // A pedal control whose pedal is not on the board has no target of its own to learn.
    if (index < 0 || mappings.isPedalParameterTarget (index))
        return;

    // The answer may arrive after the editor is gone. The safe pointer is null by then, and the
    // result is dropped.
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
    presentMenu (buildMidiMenu (index), juce::PopupMenu::Options(),
                 [editor, index] (int result)
                 {
                     if (editor != nullptr)
                         editor->applyMidiMenuResult (index, result);
                 });
}

juce::PopupMenu VORTELUXAudioProcessorEditor::buildMidiMenu (int targetIndex) const
{
    const auto& mappings = audioProcessor.midiMappings;
    juce::PopupMenu menu;
    menu.addSectionHeader (menuLine (mappings, targetIndex));
    menu.addItem (learnAbsoluteItem, "MIDI Learn: absolute / expression");
    // Toggle learning is offered only for on/off targets; a continuous one gets the absolute item
    // alone.
    if (isSwitchTarget (mappings, targetIndex))
        menu.addItem (learnToggleItem, "MIDI Learn: toggle footswitch");
    menu.addItem (clearItem, "Clear assignment");
    menu.addItem (cancelItem, "Cancel MIDI Learn", isMidiLearnPending());
    return menu;
}

// Takes the result of buildMidiMenu. A learn request with an index outside the table writes -1, so
// it also ends a learn that was already pending.
void VORTELUXAudioProcessorEditor::applyMidiMenuResult (int targetIndex, int result)
{
    auto& mappings = audioProcessor.midiMappings;
    const bool valid = targetIndex >= 0 && targetIndex < mappings.targetCount;
    switch (result)
    {
    case learnAbsoluteItem:
        mappings.learnTarget.exchange (valid ? targetIndex : -1);
        break;
    case learnToggleItem:
        // Index and toggle flag travel in one value, so a reader of learnTarget can't see one
        // without the other.
        mappings.learnTarget.exchange (valid ? (targetIndex | MidiMappings::toggleFlag) : -1);
        break;
    case clearItem:
        if (valid)
        {
            // Key 0 stands for no binding. It is stored before mappingsChanged is raised, so code
            // that reacts to the flag finds the cleared key.
            mappings.targets[(size_t)targetIndex].key.exchange (0);
            mappings.mappingsChanged.exchange (true);
        }
        // Clearing also ends a pending learn, even one started for another target.
        mappings.learnTarget.exchange (-1);
        break;
    case cancelItem:
        mappings.learnTarget.exchange (-1);
        break;
    default:
        break; // dismissed
    }
}

void VORTELUXAudioProcessorEditor::showMidiOverview (juce::Component* anchor)
{
    juce::Component::SafePointer<VORTELUXAudioProcessorEditor> editor (this);
    presentMenu (buildMidiOverview(),
                 juce::PopupMenu::Options().withTargetComponent (anchor != nullptr ? anchor : this),
                 [editor] (int result)
                 {
                     if (editor != nullptr)
                         editor->applyMidiOverviewResult (result);
                 });
}

juce::PopupMenu VORTELUXAudioProcessorEditor::buildMidiOverview() const
{
    const auto& mappings = audioProcessor.midiMappings;

    std::vector<std::pair<juce::String, juce::PopupMenu>> groups;
    // The order of the groups is used as an index below: 0 is the amp group, n is "Block n", and
    // the last is FX.
    groups.emplace_back (ampGroup, juce::PopupMenu());
    for (int block = 1; block <= MidiMappings::slotCount; ++block)
        groups.emplace_back ("Block " + juce::String (block), juce::PopupMenu());
    groups.emplace_back (fxGroup, juce::PopupMenu());

    for (int i = 0; i < mappings.targetCount; ++i)
    {
        size_t group = 0;
        if (isBoardTarget (mappings, i))
        {
            // Whole runs of positionsPerSlot before the target give its block: offset 0 lands in
            // group 1, offset positionsPerSlot in group 2.
            group = 1 + (size_t)((i - mappings.firstBoardTarget) / MidiMappings::positionsPerSlot);
        }
        else
        {
            // Targets outside the board run are sorted by ID. Pedal parameter targets are left out
            // too, as showMidiMenu would refuse them.
            const auto id = mappings.getTargetParameterID (i);
            if (mappings.isPedalParameterTarget (i) ||
                std::find (std::begin (hiddenOverviewTargets), std::end (hiddenOverviewTargets), id) !=
                    std::end (hiddenOverviewTargets))
                continue;
            group = id.startsWith ("fx") ? groups.size() - 1 : 0;
        }
        // The item number carries the table index i, not a position in the submenu, so skipped
        // targets don't shift the others.
        groups[group].second.addItem (overviewFirstTargetItem + i, menuLine (mappings, i));
    }

    juce::PopupMenu menu;
    menu.addSectionHeader ("Right-click a knob or switch to learn MIDI");
    menu.addItem (overviewCancelItem, "Cancel MIDI Learn", isMidiLearnPending());
    for (auto& [name, submenu] : groups)
        menu.addSubMenu (name, submenu);
    return menu;
}

void VORTELUXAudioProcessorEditor::applyMidiOverviewResult (int result)
{
    if (result == overviewCancelItem)
    {
        audioProcessor.midiMappings.learnTarget.exchange (-1);
        return;
    }
    // Undoes the numbering of buildMidiOverview: result 105 is target 5, whose ID opens its menu.
    // A dismissed menu gives 0 and passes both tests without effect.
    if (result >= overviewFirstTargetItem)
        if (const auto id =
                audioProcessor.midiMappings.getTargetParameterID (result - overviewFirstTargetItem);
            id.isNotEmpty())
            showMidiMenu (id);
}
