// The units of the pedal and effects pages: their pictures and controls, their placement inside the
// unit and the slots, and the switches and lamps that follow their parameters.
#include "editor/PluginEditor.h"

#include "dsp/fx/NoteDivisions.h"
#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"
#include "editor/board/BoardGeometry.h"
#include "editor/board/BoardUnitLayout.h"
#include "editor/board/PedalCatalogue.h"
#include "editor/bubble/SliderValueListenerImpl.h"
#include "editor/bubble/ValueText.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
namespace geometry = board_geometry;
namespace layout = board_layout;
namespace af = artwork_files;

constexpr int pictureTop = 430; // the slot rectangle's top in the page pictures
// The same for every pedal, since placeInSlot changes only x and width when a pedal moves between
// slots. In design units a pedal unit runs from 394 down to 1140.
constexpr int unitTop = 394, unitHeight = 746;
// Two pedals side by side in one picture, cut out in loadBoardImages: the first area becomes pedal
// index 4, the second index 5. They touch without overlapping, as 30 + 490 = 520.
const juce::Rectangle<int> moxPedalAreas[2] = {{30, pictureTop, 490, 779}, {520, pictureTop, 490, 779}};
// Added on each side after the conversion to screen pixels, so the margin does not shrink with the
// editor's scale.
constexpr int captionMarginPixels = 3;

// LED colours, indexing ledImages after the off picture.
enum LedColour
{
    green,
    yellow,
    orange,
    red,
    blue,
    pink,
    white
};

// One row of the table that createBoardControls builds a pedal from. The initializer_list does not
// own its names; it stays valid because the table is a namespace-scope constant whose brace lists
// live as long as it does.
struct PedalUnitControls
{
    int kind;
    // The order counts: layoutBoardUnit gives the nth knob the nth spot of the unit's layout, and
    // the number of knobs takes part in choosing that layout.
    std::initializer_list<const char*> knobs;
    // Either switch is nullptr when the pedal lacks it; createBoardControls then makes none, and
    // updateFxSwitch returns at once for it.
    const char* switch1;
    const char* switch2;
    // A LedColour value. The lit picture lies one further on in ledImages, because index 0 holds
    // the off picture.
    int ledColour;
};

// In pedal-index order; the on parameter comes from the catalogue.
const PedalUnitControls pedalUnitControls[pedal_catalogue::pedalCount] = {
    {layout::brekkaPedal, {"p1Drive", "p1Tone", "p1Level", "p1Mix"}, "p1Mode", nullptr, green},
    {layout::brekkaPedal, {"p2Dist", "p2Tone", "p2Level", "p2Mix"}, "p2Mode", nullptr, yellow},
    {layout::brekkaPedal, {"p3Fuzz", "p3Tone", "p3Burn", "p3Mix"}, "p3Mode", nullptr, orange},
    {layout::brekkaPedal, {"p4Dist", "p4Level", "p4High", "p4Low", "p4Mix"}, "p4Mode", nullptr, red},
    {layout::mercilessPedal, {"p5Level", "p5Tone", "p5Drive"}, nullptr, nullptr, green},
    {layout::odxPedal, {"p6Bass", "p6Tone", "p6Level", "p6Drive"}, "p6Push", nullptr, red},
    {layout::swolePedal, {"p7Loudness", "p7Filter", "p7Sustain", "p7Mix"}, "p7Crunch", "p7Scoop", blue},
};

// The OD-X push switch reads the other way up.
bool isInvertedSwitch (const juce::String& parameterID)
{
    // Only the choice of picture is swapped. The toggle state and the parameter keep their usual
    // sense.
    return parameterID == "p6Push";
}

// The position in this list is the fader's index in the unit, which layoutBoardUnit turns into its
// place. The band captions are painted by the same index, so both lists must keep one order.
const char* const equaliserBands[layout::faderCount] = {"fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500",
                                                        "fx3b1k", "fx3b2k", "fx3b4k",  "fx3b8k",  "fx3b16k"};

// A pedal's unit across the slot it stands in, as the board's hit-testing sees it.
void placeInSlot (BoardUnit& unit, int pedal, int slot)
{
    // unitSpan takes the slot first and the pedal second, the reverse of this function's own
    // parameters. Both are plain ints, so the compiler would accept a mix-up.
    const auto span = geometry::unitSpan (slot, pedal);
    unit.x = span.getStart();
    unit.width = span.getLength();
}

// The result can be an invalid image, so users of the pictures test isValid before drawing or
// installing them.
juce::Image loadPicture (const af::Entry& entry)
{
    return embedded_files::image (entry.fileName);
}

juce::Image cutPicture (const juce::Image& source, juce::Rectangle<int> area)
{
    // getClippedImage alone refers to the source's pixels. The copy gives the piece its own, so it
    // neither follows changes to the source nor keeps the whole sheet in memory.
    return source.getClippedImage (area).createCopy();
}
} // namespace

//==============================================================================
void VORTELUXAudioProcessorEditor::loadBoardImages()
{
    pedalPageImage = loadPicture (af::pedalPagePicture);
    fxPageImage = loadPicture (af::fxPagePicture);
    // Without the page picture the first four pedal pictures and the empty board stay as they
    // were.
    if (pedalPageImage.isValid())
    {
        // Each pedal is an independent copy of its slot; the empty board keeps everything else.
        emptyBoardImage = pedalPageImage.createCopy();
        // The slot number serves as the pedal index here: the page picture shows the first pedals
        // of the catalogue standing in slot order.
        for (int slot = 0; slot < geometry::slotCount; ++slot)
        {
            const juce::Rectangle<int> area (geometry::slotX[slot], pictureTop, geometry::slotWidth,
                                             geometry::slotHeight);
            // Cut from the page picture, not from the copy being emptied, so the order of these
            // two steps does not matter to the pedal's pixels.
            pedalImages[(size_t)slot] = cutPicture (pedalPageImage, area);
            emptyBoardImage.clear (area);
        }
    }
    const auto moxPedals = loadPicture (af::moxPedalsPicture);
    if (moxPedals.isValid())
    {
        pedalImages[4] = cutPicture (moxPedals, moxPedalAreas[0]);
        pedalImages[5] = cutPicture (moxPedals, moxPedalAreas[1]);
    }
    // This picture is a whole file, so nothing is cut. It is stored unchecked, because paintPedals
    // skips a pedal whose picture is invalid.
    pedalImages[6] = loadPicture (af::swolePedalPicture);

    // A strip is installed only when it loaded. boardKnobLookFor later asks the look for its strip
    // to decide whether it can be used.
    if (const auto strip = loadPicture (af::boardKnob); strip.isValid())
        boardKnobLookAndFeel.setFilmStrip (strip, af::boardKnobFrames);
    if (const auto strip = loadPicture (af::boardKnob128); strip.isValid())
        boardKnob128LookAndFeel.setFilmStrip (strip, af::boardKnob128Frames);

    // Index 0 is the raised picture and index 1 the pressed one; applyBoardPictures unpacks them
    // in that order.
    footswitchImages = {loadPicture (af::footswitchOff), loadPicture (af::footswitchOn)};
    ledImages[0] = loadPicture (af::ledOff);
    // Shifted by one past the off picture: green (0) goes to index 1 and white (6) to index 7. The
    // artwork list must therefore follow the order of LedColour.
    for (int colour = 0; colour < af::ledColourCount; ++colour)
        ledImages[(size_t)colour + 1] = loadPicture (af::ledOn[colour]);
}

// Makes the controls, binds them to their parameters and gives the units starting positions. The
// bounds of the single controls come later from layoutBoardUnit, and a second call starts again
// from empty lists.
void VORTELUXAudioProcessorEditor::createBoardControls()
{
    pedalUnits.clear();
    // With the room reserved, no unit is moved in memory while the list is being filled.
    pedalUnits.reserve (pedal_catalogue::pedalCount);
    for (int pedal = 0; pedal < pedal_catalogue::pedalCount; ++pedal)
    {
        const auto& entry = pedal_catalogue::pedals[pedal];
        const auto& controls = pedalUnitControls[pedal];
        auto& unit = pedalUnits.emplace_back();

        // Until the board places them, the first four stand in their slots of the page picture and
        // the others in the first slot.
        unit.kind = controls.kind;
        placeInSlot (unit, pedal, pedal < geometry::slotCount ? pedal : 0);
        unit.y = unitTop;
        unit.height = unitHeight;

        for (const auto* knob : controls.knobs)
            makeBoardKnob (unit, knob);
        // makeBoardSwitch always fills switch1, so the second switch is made first and moved over.
        // For the last pedal, p7Scoop is built and moved to switch2, then p7Crunch takes switch1.
        // In the other order the first switch would be destroyed.
        if (controls.switch2 != nullptr)
        {
            makeBoardSwitch (unit, controls.switch2);
            unit.switch2 = std::move (unit.switch1);
            // The attachment refers to the button object, whose address does not change when its
            // unique_ptr moves, so the binding survives.
            unit.switch2Attachment = std::move (unit.switch1Attachment);
        }
        if (controls.switch1 != nullptr)
            makeBoardSwitch (unit, controls.switch1);
        makeFootswitch (unit, entry.onParameterID, controls.ledColour);
    }

    // The order made here is relied on by index elsewhere: 0 is the echo, 1 the chamber and 2 the
    // equaliser with its faders.
    fxUnits.clear();
    // Room for all three keeps the references echo and chamber valid while the later units are
    // added.
    fxUnits.reserve (3);

    auto& echo = fxUnits.emplace_back();
    echo.kind = layout::echoUnit;
    echo.x = 197, echo.y = 395, echo.width = 383, echo.height = 744;
    for (const auto* knob : {"fx1Time", "fx1Feedback", "fx1Tone", "fx1Mix"})
        makeBoardKnob (echo, knob);
    makeFootswitch (echo, "fx1On", blue);
    makeBoardSwitch (echo, "fx1PingPong");
    // The same move as for the pedals: ping-pong ends up in switch2, which frees switch1 for sync.
    // updateBoardControls counts on this assignment.
    echo.switch2 = std::move (echo.switch1);
    echo.switch2Attachment = std::move (echo.switch1Attachment);
    makeBoardSwitch (echo, "fx1Sync");
    // The switches stand between the knobs: the knobs keep the clicks where they overlap.
    for (auto* toggle : {echo.switch1.get(), echo.switch2.get()})
        toggle->toBehind (echo.knobs.front().get());

    auto& chamber = fxUnits.emplace_back();
    chamber.kind = layout::chamberUnit;
    chamber.x = 737, chamber.y = 395, chamber.width = 384, chamber.height = 744;
    for (const auto* knob : {"fx2Decay", "fx2Tone", "fx2Blend", "fx2Type"})
        makeBoardKnob (chamber, knob);
    makeFootswitch (chamber, "fx2On", pink);
    makeBoardSwitch (chamber, "fx2Shimmer");
    // Puts the shimmer switch below the first knob, so the knobs get the clicks where the two
    // overlap.
    chamber.switch1->toBehind (chamber.knobs.front().get());

    auto& contour = fxUnits.emplace_back();
    // Marks the unit as laid out by faders. layoutBoardUnit and applyBoardPictures test this flag
    // before they look at kind, so kind is not set here.
    contour.isFaderUnit = true;
    contour.x = 1274, contour.y = 470, contour.width = 540, contour.height = 595;
    for (const auto* band : equaliserBands)
        makeBoardFader (contour, band);
    makeFootswitch (contour, "fx3On", white);

    // The pictures may be there already (when the tuner showed first, the later pictures came
    // before the units); otherwise they come with the later pictures.
    applyBoardPictures();
}

// Passes no look: the film strips may not be loaded yet, and applyBoardPictures chooses the look
// once they are.
void VORTELUXAudioProcessorEditor::makeBoardKnob (BoardUnit& unit, const char* parameterID)
{
    makeBoardSlider (unit, parameterID, juce::Slider::RotaryVerticalDrag, nullptr);
}

// Two pedal kinds prefer the 128 strip and fall back to the ordinary one if it is missing. With no
// strip at all the result is nullptr, which makes the knob use the look it inherits from its
// parent.
juce::LookAndFeel* VORTELUXAudioProcessorEditor::boardKnobLookFor (int kind)
{
    if ((kind == layout::mercilessPedal || kind == layout::odxPedal)
        && boardKnob128LookAndFeel.getFilmStrip().isValid())
        return &boardKnob128LookAndFeel;
    return boardKnobLookAndFeel.getFilmStrip().isValid() ? &boardKnobLookAndFeel : nullptr;
}

// Hands the pictures loaded so far to the units built so far, so it can be called again whenever
// either side has grown.
void VORTELUXAudioProcessorEditor::applyBoardPictures()
{
    for (auto* units : { &pedalUnits, &fxUnits })
        for (auto& unit : *units)
        {
            // Faders are left out because they received their own look when they were made.
            if (! unit.isFaderUnit)
                for (auto& knob : unit.knobs)
                    knob->setLookAndFeel (boardKnobLookFor (unit.kind));
            const auto& [up, pressed] = footswitchImages;
            // Both pictures are needed; with only one loaded the button keeps its present look.
            if (unit.footswitch != nullptr && up.isValid() && pressed.isValid())
                setButtonImages (*unit.footswitch, up, up, pressed, true);
            if (unit.led != nullptr)
                unit.led->setImages (ledImages[0], ledImages[(size_t) unit.ledColour + 1]);
        }
}

void VORTELUXAudioProcessorEditor::makeBoardFader (BoardUnit& unit, const char* parameterID)
{
    makeBoardSlider (unit, parameterID, juce::Slider::LinearVertical, &faderLookAndFeel);
}

// Shared by knobs and faders. The slider and its attachment are appended together, so both lists
// of the unit use the same index.
void VORTELUXAudioProcessorEditor::makeBoardSlider (BoardUnit& unit, const char* parameterID,
                                                    juce::Slider::SliderStyle style, juce::LookAndFeel* look)
{
    auto slider = std::make_unique<Knob>();
    bindMidiControl (*slider, parameterID);
    slider->setComponentID (parameterID);
    slider->setSliderStyle (style);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    if (look != nullptr)
        slider->setLookAndFeel (look);
    // The chamber type knob steps through the room types and shows their names.
    const bool isType = juce::String (parameterID) == "fx2Type";
    if (isType)
        slider->setRange (0.0, 3.0, 1.0);
    slider->getProperties().set (value_text::formatProperty,
                                 isType ? value_text::typeFormat : value_text::settingFormat);
    // A slider made before the listener exists gets none here.
    if (sliderValueListener != nullptr)
        slider->addListener (sliderValueListener.get());
    addAndMakeVisible (*slider);
    // Made while slider still owns the object, since the move below leaves that pointer null. The
    // attachment keeps a reference to the slider, which must outlive it.
    unit.knobAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        audioProcessor.parameters, parameterID, *slider));
    unit.knobs.push_back (std::move (slider));
}

// Always installs the new switch as switch1 and destroys one already there. A caller wanting two
// switches must move the first result away before the next call.
void VORTELUXAudioProcessorEditor::makeBoardSwitch (BoardUnit& unit, const char* parameterID)
{
    auto toggle = std::make_unique<Switch>();
    bindMidiControl (*toggle, parameterID);
    toggle->setComponentID (parameterID);
    // Here a click flips the button itself and the attachment passes the new state to the
    // parameter, unlike the footswitch, which has no attachment.
    toggle->setClickingTogglesState (true);
    if (switchOnImage.isValid() && switchOffImage.isValid())
    {
        // For p6Push the pictures trade places, so the raised state shows the on picture.
        // updateFxSwitch applies the same rule, and the two must agree.
        const bool inverted = isInvertedSwitch (parameterID);
        const auto& up = inverted ? switchOnImage : switchOffImage;
        const auto& down = inverted ? switchOffImage : switchOnImage;
        setButtonImages (*toggle, up, up, down, true);
    }
    addAndMakeVisible (*toggle);

    // A switch made earlier for this unit goes first, its attachment before it.
    unit.switch1Attachment.reset();
    unit.switch1 = std::move (toggle);
    // If the parameter does not exist the switch is still shown, but without a binding.
    if (audioProcessor.parameters.getParameter (parameterID) != nullptr)
        unit.switch1Attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            audioProcessor.parameters, parameterID, *unit.switch1);
}

void VORTELUXAudioProcessorEditor::makeFootswitch (BoardUnit& unit, const char* parameterID, int ledColour)
{
    auto footswitch = std::make_unique<Switch>();
    bindMidiControl (*footswitch, parameterID);
    footswitch->setComponentID (parameterID);
    // The button does not hold the on state. The click handler flips the parameter, and the lamp
    // shows the result.
    footswitch->setClickingTogglesState (false);
    addAndMakeVisible (*footswitch);
    // An owned copy of the name, so the click handler does not depend on the caller's pointer.
    const juce::String id (parameterID);
    footswitch->onClick = [this, id]
    {
        // The new value comes from the parameter, not the button, so a click is right even after
        // the host changed it. setValueNotifyingHost expects the normalised range, hence 0 and 1.
        if (auto* parameter = audioProcessor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (isParameterOn (id.toRawUTF8()) ? 0.0f : 1.0f);
        // Shows the new state at once on the lamp.
        updateBoardControls();
    };

    // Keeps the index plus one inside ledImages, whatever colour is passed.
    unit.ledColour = juce::jlimit (0, af::ledColourCount - 1, ledColour);
    auto led = std::make_unique<LedLamp>();
    // Clicks on the lamp go through to whatever lies beneath it.
    led->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*led);

    unit.footswitch = std::move (footswitch);
    unit.led = std::move (led);
    unit.onParameterID = id;
}

//==============================================================================
void VORTELUXAudioProcessorEditor::layoutBoardUnit (BoardUnit& unit)
{
    const auto bounds = unit.getBounds();
    // Turns a spot relative to the unit into screen pixels. A missing control or a spot of size
    // zero is passed over, and the control then keeps its former bounds.
    const auto placeControl = [&] (juce::Component* control, const layout::Spot& spot, float aspect)
    {
        if (control != nullptr && spot.size > 0.0f)
            control->setBounds (
                layout::toPixels (layout::place (bounds, spot, aspect), scale, offsetX, offsetY));
    };

    if (unit.isFaderUnit)
    {
        for (size_t i = 0; i < unit.knobs.size() && i < (size_t)layout::faderCount; ++i)
            unit.knobs[i]->setBounds (layout::faderPixels (bounds, (int)i, scale, offsetX, offsetY));
        placeControl (unit.footswitch.get(), layout::faderFootswitch, 1.0f);
        placeControl (unit.led.get(), layout::faderLed, 1.0f);
        return;
    }

    // The same kind can have several arrangements: one pedal of brekkaPedal kind has five knobs
    // and the others four, so the knob count and the presence of switch1 are passed too.
    const auto spots = layout::spotsFor (unit.kind, (int)unit.knobs.size(), unit.switch1 != nullptr);
    for (size_t i = 0; i < unit.knobs.size() && i < spots.knobs.size(); ++i)
        placeControl (unit.knobs[i].get(), spots.knobs[i], 1.0f);
    placeControl (unit.switch1.get(), spots.switch1, layout::switchAspect);
    placeControl (unit.switch2.get(), spots.switch2, layout::switchAspect);
    placeControl (unit.footswitch.get(), spots.footswitch, 1.0f);
    placeControl (unit.led.get(), spots.led, 1.0f);
}

// Brings the pedal controls into line with boardSlots, the current page and a running drag. Call
// it after any of these changes; the effects units are not touched.
void VORTELUXAudioProcessorEditor::layoutBoard()
{
    // Does nothing until createBoardControls has built every pedal, so the indexing below stays in
    // range.
    if (pedalUnits.size() < (size_t)pedal_catalogue::pedalCount)
        return;

    for (int pedal = 0; pedal < pedal_catalogue::pedalCount; ++pedal)
    {
        auto& unit = pedalUnits[(size_t)pedal];
        const int slot = findSlotOfPedal (pedal);
        // A pedal that is on no slot keeps its old position and is merely hidden below.
        if (slot >= 0)
        {
            placeInSlot (unit, pedal, slot);
            layoutBoardUnit (unit);
        }
        // While a pedal is dragged only its picture moves with the mouse, so its live controls are
        // hidden.
        const bool dragged = pedal == pressedPedal && isDraggingPedal;
        setBoardUnitVisible (unit, currentPage == pedalPage && slot >= 0 && !dragged);
    }
    // Pedal pictures, empty slots and the order strip are painted by the editor itself, so moving
    // the controls alone would leave them out of date.
    repaint();
}

void VORTELUXAudioProcessorEditor::setBoardUnitVisible (BoardUnit& unit, bool visible)
{
    for (auto& knob : unit.knobs)
        knob->setVisible (visible);
    // The casts give the list a single element type, as switches and lamps are different classes.
    // Units without one of the switches supply a null entry.
    for (auto* control : {(juce::Component*)unit.switch1.get(), (juce::Component*)unit.switch2.get(),
                          (juce::Component*)unit.footswitch.get(), (juce::Component*)unit.led.get()})
        if (control != nullptr)
            control->setVisible (visible);
}

//==============================================================================
void VORTELUXAudioProcessorEditor::updateFxSwitch (juce::ImageButton* button, int& shownState,
                                                   const char* parameterID)
{
    // Pedals without a switch arrive here with a null button and a null name.
    if (button == nullptr || parameterID == nullptr ||
        audioProcessor.parameters.getRawParameterValue (parameterID) == nullptr)
        return;
    const int on = isParameterOn (parameterID) ? 1 : 0;
    // The last shown state is kept per switch, so repeated calls without a change do no work.
    if (on == shownState)
        return;
    // The comparison flips the picture for an inverted switch: with p6Push on, true != true gives
    // false and the off picture is shown.
    setSwitchImages (*button, (on == 1) != isInvertedSwitch (parameterID));
    // Sent without notification, since the button is following the parameter and must not write it
    // back.
    button->setToggleState (on == 1, juce::dontSendNotification);
    shownState = on;
}

void VORTELUXAudioProcessorEditor::updateUnitLed (BoardUnit& unit)
{
    if (unit.led == nullptr || unit.onParameterID.isEmpty() ||
        audioProcessor.parameters.getRawParameterValue (unit.onParameterID) == nullptr)
        return;
    const bool on = isParameterOn (unit.onParameterID.toRawUTF8());
    // The lamp's own state serves as the memory here, so it is set only on a change.
    if (unit.led->isLit() != on)
        unit.led->setLit (on);
}

// Always gives a valid index from 0 to 3. For instance 2.6 rounds to 3, 40 is first cut to 10 and
// then to 3, and a value that is not a number gives 1. The first limit keeps the rounding within
// the integer range.
int VORTELUXAudioProcessorEditor::readChamberType() const
{
    const float raw = readParameter ("fx2Type", 1.0f);
    return std::isfinite (raw) ? juce::jlimit (0, 3, (int)std::lround (juce::jlimit (-10.0f, 10.0f, raw)))
                               : 1;
}

// Compares the parameters with what is shown and updates only the differences, so frequent calls
// are cheap.
void VORTELUXAudioProcessorEditor::updateBoardControls()
{
    // The remembered type may go stale on other pages. That does no harm, because the caption is
    // painted from a fresh reading and the memory only decides about repainting.
    if (currentPage == fxPage && fxUnits.size() >= 2 &&
        audioProcessor.parameters.getRawParameterValue ("fx2Type") != nullptr)
    {
        const int type = readChamberType();
        if (type != chamberTypeCache)
        {
            chamberTypeCache = type;
            repaint (toScreen (getChamberTypeLabelBounds()).expanded (captionMarginPixels));
        }
    }

    for (size_t pedal = 0; pedal < pedalUnits.size() && pedal < std::size (pedalUnitControls); ++pedal)
    {
        auto& unit = pedalUnits[pedal];
        updateUnitLed (unit);
        updateFxSwitch (unit.switch1.get(), unit.switch1State, pedalUnitControls[pedal].switch1);
        updateFxSwitch (unit.switch2.get(), unit.switch2State, pedalUnitControls[pedal].switch2);
    }

    for (auto& unit : fxUnits)
        updateUnitLed (unit);
    if (fxUnits.size() >= 2)
    {
        updateFxSwitch (fxUnits[0].switch1.get(), fxUnits[0].switch1State, "fx1Sync");
        updateFxSwitch (fxUnits[0].switch2.get(), fxUnits[0].switch2State, "fx1PingPong");
        updateFxSwitch (fxUnits[1].switch1.get(), fxUnits[1].switch1State, "fx2Shimmer");
    }

    // -1 stands for sync being off, when no note value is shown.
    const int division =
        isParameterOn ("fx1Sync") ? brekka::dsp::syncDivisionIndex (readParameter ("fx1Time", 0.0f)) : -1;
    if (division != echoDivisionCache)
    {
        // Stored on every page, unlike the chamber type, because paintFxCaptions draws from this
        // stored value. Only the repaint is limited to the effects page.
        echoDivisionCache = division;
        if (currentPage == fxPage)
            repaint (toScreen (getEchoDivisionLabelBounds()).expanded (captionMarginPixels));
    }
}

// The caption box in design units, 280 wide around a point near the type knob. With the unit at
// 737, 395 and 384 by 744 this gives x 1023 - 140 = 883 and y 811. Painting and repainting both
// use it, so they cover the same place.
juce::Rectangle<int> VORTELUXAudioProcessorEditor::getChamberTypeLabelBounds() const
{
    if (fxUnits.size() < 2)
        return {};
    const auto& chamber = fxUnits[1];
    const float x = (float)chamber.x, y = (float)chamber.y, w = (float)chamber.width,
                h = (float)chamber.height;
    return {juce::roundToInt (x + 0.77f * w - 10.0f) - 140, juce::roundToInt (y + 0.59999996f * h - 30.0f),
            280, 30};
}

// Built like the chamber's box: for the echo at 197, 395 and 383 by 744 the result is x 295 - 140
// = 155 and y 615. It is empty until the units exist.
juce::Rectangle<int> VORTELUXAudioProcessorEditor::getEchoDivisionLabelBounds() const
{
    if (fxUnits.empty())
        return {};
    const auto& echo = fxUnits[0];
    const float x = (float)echo.x, y = (float)echo.y, w = (float)echo.width, h = (float)echo.height;
    return {juce::roundToInt (x + 0.23f * w + 10.0f) - 140, juce::roundToInt (y + 0.2952f * h), 280, 30};
}
