// Painting of the pedal and effects pages: the page picture, the pedals in their slots, empty slots
// and slot buttons, the dragged pedal, the order strip, the equaliser panel, the control shadows and
// the captions the effects show.
#include "editor/PluginEditor.h"

#include "dsp/fx/NoteDivisions.h"
#include "editor/board/BoardGeometry.h"
#include "editor/board/BoardUnitLayout.h"
#include "editor/board/PedalCatalogue.h"
#include "editor/bubble/ValueText.h"
#include "editor/components/AlphaColours.h"
#include "editor/layout/DesignSpace.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
namespace geometry = board_geometry;

constexpr int pagePictureRaise = 40; // picture row 430 lands on the slots' top at design y 390
// In design units; it is multiplied by the scale wherever text is drawn.
constexpr float captionFontSize = 17.5f;

// Order strip: one readout per slot with arrows between them.
constexpr int stripX = 717, stripStep = 150, stripY = 1177, stripBoxWidth = 116, stripBoxHeight = 34;
// The arrow fills the gap between two readouts exactly: 717 + 116 = 833, and 833 + 34 = 867, where
// the next readout begins.
constexpr int stripArrowX = 833, stripArrowSize = 34;

// The dragged pedal: raised a little, faint, with a shadow.
constexpr int dragPictureY = 376;
constexpr float dragPictureOpacity = 80.0f / 255.0f;

// Slot button caption box, from the unit's right edge.
constexpr int buttonCaptionFromRight = 310, buttonCaptionWidth = 218, buttonCaptionY = 344,
              buttonCaptionHeight = 34;
const juce::Rectangle<int> addPedalCaption{0, 829, geometry::slotWidth, 30}; // x from the slot

// Indexed by fader, so the order must match the parameter list the faders are made from.
const char* const bandLabels[board_layout::faderCount] = {"31", "62", "125", "250", "500",
                                                          "1k", "2k", "4k",  "8k",  "16k"};

using alpha_colours::black;
using alpha_colours::white;

// The picture stretched into the area, from a copy kept at the area's size.
void drawStretched (juce::Graphics& g, ScaledPicture& cache, const juce::Image& image,
                    juce::Rectangle<int> area)
{
    // Scaling happens at the size asked for here, so each differently sized picture should be
    // given its own cache.
    const auto& scaled = cache.at (image, area.getWidth(), area.getHeight());
    if (scaled.isValid())
        g.drawImageAt (scaled, area.getX(), area.getY());
}

void drawArrow (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
{
    // The head grows with the line: a thickness of 5 gives a head 14 wide and 12 long.
    g.drawArrow ({from, to}, thickness, 2.8f * thickness, 2.4f * thickness);
}
} // namespace

//==============================================================================
void VORTELUXAudioProcessorEditor::paintBoard (juce::Graphics& g)
{
    // Later steps cover earlier ones, so the page comes first and the captions last. The controls
    // are child components, which JUCE paints after all of this.
    paintBoardPage (g);
    if (currentPage == pedalPage)
        paintPedals (g);
    // The panel reads the third effects unit, so it waits until that one exists.
    if (currentPage == fxPage && fxUnits.size() >= 3)
        paintContourPanel (g);
    // Painted after the pedals and the panel, so the shadows fall on them, and under the controls
    // that cast them.
    paintBoardShadows (g);
    if (currentPage == fxPage && fxUnits.size() == 3)
        paintFxCaptions (g);
}

// The pedal page starts from the board with its slots cleared, because the pedals are drawn
// separately and may stand anywhere. The full page picture is used if no empty board is there.
void VORTELUXAudioProcessorEditor::paintBoardPage (juce::Graphics& g)
{
    const auto& picture = currentPage == pedalPage
                              ? (emptyBoardImage.isValid() ? emptyBoardImage : pedalPageImage)
                              : fxPageImage;
    if (!picture.isValid())
        return;
    // The whole picture moves up by 40 design units, scaled, so its lower edge also ends that much
    // above the bottom of the design area.
    const auto raisedTop = design_space::lengthToPixels ((float)-pagePictureRaise, scale) + offsetY;
    drawStretched (g, scaledPagePicture, picture,
                   {offsetX, raisedTop, design_space::lengthToPixels ((float)design_space::width, scale),
                    design_space::lengthToPixels ((float)design_space::height, scale)});
}

void VORTELUXAudioProcessorEditor::paintPedals (juce::Graphics& g)
{
    // A press alone is not yet a drag; both conditions are needed before the page changes its
    // look.
    const bool dragging = pressedPedal >= 0 && isDraggingPedal;
    // The slot the board currently lists for the dragged pedal, or a negative number if there is
    // none, which then matches no slot below.
    const int dropSlot = dragging ? findSlotOfPedal (pressedPedal) : -1;

    for (int slot = 0; slot < geometry::slotCount; ++slot)
    {
        const int pedal = boardSlots[(size_t)slot];
        // The slot of the dragged pedal is drawn as an open frame although the board still names a
        // pedal there.
        if (!pedal_catalogue::isPedal (pedal) || slot == dropSlot)
        {
            paintEmptySlot (g, slot, slot == dropSlot);
            continue;
        }
        const auto& picture = pedalImages[(size_t)pedal];
        if (!picture.isValid())
            continue;
        const auto area = toScreen (geometry::slotBounds (slot));
        // JUCE draws images with the opacity of the current fill, and the previous slot may have
        // left a translucent colour behind.
        g.setOpacity (1.0f);
        drawStretched (g, scaledPedalImages[(size_t)pedal], picture, area);
        // During a drag the resting pedals are darkened by about 45 percent (0x73 of 255) and
        // their buttons are left out.
        if (dragging)
        {
            g.setColour (juce::Colour (0x73000000));
            g.fillRect (area);
        }
        else
            paintSlotButtons (g, slot);
    }

    // Drawn after the loop so the dragged pedal lies over every slot.
    if (dragging && pedal_catalogue::isPedal (pressedPedal) && pedalImages[(size_t)pressedPedal].isValid())
    {
        // Only x follows the mouse. The fixed y of 376 is 14 units above the slots' top at 390.
        const auto area =
            toScreen ({dragX, dragPictureY, geometry::slotWidth, geometry::slotHeight}).toFloat();
        // These distances are screen pixels: the shadow is inset by 18 at each side, starts 28
        // lower and ends 8 above the picture's lower edge. The limits at zero avoid negative sizes
        // at a very small scale.
        const juce::Rectangle<float> shadow (area.getX() + 18.0f, area.getY() + 28.0f,
                                             std::max (0.0f, area.getWidth() - 36.0f),
                                             std::max (0.0f, area.getHeight() - 36.0f));
        g.setColour (juce::Colour (0x50000000));
        g.fillRoundedRectangle (shadow, 0.03f * shadow.getHeight());
        g.setOpacity (dragPictureOpacity);
        // Shares the cache with the pedal's place in a slot, as both use the slot's width and
        // height.
        drawStretched (g, scaledPedalImages[(size_t)pressedPedal], pedalImages[(size_t)pressedPedal],
                       area.toNearestInt());
        g.setOpacity (1.0f);
    }

    paintSlotOrderStrip (g);
}

// Draws a frame and, unless a dragged pedal belongs there, a plus sign. The caption appears only
// under the mouse.
void VORTELUXAudioProcessorEditor::paintEmptySlot (juce::Graphics& g, int slot, bool dropTarget)
{
    // No highlight while a pedal is pressed or while the mouse is on a slot button.
    const bool highlighted = !dropTarget && pressedPedal < 0 && hoverSlot == slot && hoverButton < 0;
    const auto frame = toScreen (getSlotFrameBounds (slot)).toFloat();
    g.setColour (white (highlighted ? 102 : 48));
    g.drawRoundedRectangle (frame, 0.03f * frame.getHeight(), 3.0f);
    // The drop target shows its frame alone, without the invitation to add a pedal.
    if (dropTarget)
        return;

    // A plus sign in the middle of the frame.
    const auto centre = frame.getCentre();
    const float arm = 34.0f * scale;
    // Never thinner than two pixels: at a scale of 0.25 the computed 1.5 becomes 2.
    const float thickness = std::max (2.0f, 6.0f * scale);
    // Three strengths: bright under the mouse, medium at rest, and faint while a pedal is pressed.
    g.setColour (white (highlighted ? 204 : (pressedPedal < 0 ? 89 : 46)));
    g.fillRoundedRectangle (centre.x - arm, centre.y - thickness / 2.0f, 2.0f * arm, thickness,
                            thickness / 2.0f);
    g.fillRoundedRectangle (centre.x - thickness / 2.0f, centre.y - arm, thickness, 2.0f * arm,
                            thickness / 2.0f);

    // The shared caption box has x 0, so it is moved to this slot before drawing.
    if (highlighted)
        drawBoardText (g, "ADD PEDAL", addPedalCaption.withX (geometry::slotX[slot]),
                       juce::Justification::centredTop, 178);
}

void VORTELUXAudioProcessorEditor::paintSlotButtons (juce::Graphics& g, int slot)
{
    for (const int button : {geometry::replaceButton, geometry::removeButton})
    {
        const bool hovered = hoverSlot == slot && hoverButton == button;
        const auto square = toScreen (getSlotButtonBounds (slot, button)).toFloat();
        const float size = square.getWidth();

        g.setColour (juce::Colour (hovered ? 0xE8303036 : 0xB018181B));
        g.fillEllipse (square);
        g.setColour (white (hovered ? 217 : 89));
        // Reduced by half the line width, so the ring stays inside the disc.
        g.drawEllipse (square.reduced (0.75f), 1.5f);

        const auto c = square.getCentre();
        const float a = 0.22f * size;
        // In proportion to the button but at least 1.5 pixels, a limit that takes effect below a
        // size of 20. At size 40 the line is 3 thick and the symbol reaches 8.8 from the centre.
        const float t = std::max (1.5f, 0.075f * size);
        g.setColour (white (hovered ? 255 : 178));
        if (button == geometry::replaceButton)
        {
            // Two arrows in opposite directions, one above and one below the centre, stand for an
            // exchange.
            drawArrow (g, {c.x - a, c.y - 0.55f * a}, {c.x + a, c.y - 0.55f * a}, t);
            drawArrow (g, {c.x + a, c.y + 0.55f * a}, {c.x - a, c.y + 0.55f * a}, t);
        }
        else
        {
            // Two diagonals form the cross for removal.
            g.drawLine (c.x - a, c.y - a, c.x + a, c.y + a, t);
            g.drawLine (c.x - a, c.y + a, c.x + a, c.y - a, t);
        }
    }

    // The caption is drawn once, after both buttons, and only for the one under the mouse.
    if (hoverSlot == slot && hoverButton >= 0)
    {
        // The edge depends on which pedal stands in the slot, so the slots are passed along. With
        // an edge at 1000 the right-aligned text box runs from 690 to 908.
        const int right = geometry::unitRightEdge (boardSlots, slot);
        drawBoardText (
            g, hoverButton == geometry::replaceButton ? "REPLACE" : "REMOVE",
            {right - buttonCaptionFromRight, buttonCaptionY, buttonCaptionWidth, buttonCaptionHeight},
            juce::Justification::centredRight, 204);
    }
}

void VORTELUXAudioProcessorEditor::paintSlotOrderStrip (juce::Graphics& g)
{
    // Nothing is drawn until at least as many pedal units exist as there are slots.
    if (pedalUnits.size() < (size_t)geometry::slotCount)
        return;

    const bool dragging = pressedPedal >= 0 && isDraggingPedal;
    for (int slot = 0; slot < geometry::slotCount; ++slot)
    {
        const int pedal = boardSlots[(size_t)slot];
        const bool empty = !pedal_catalogue::isPedal (pedal);
        // An empty slot is dim, the pedal being dragged is lit and the rest are plain, so the
        // strip shows the order changing during a drag.
        const auto look = empty ? PellanReadoutButton::Look::dim
                                : (dragging && pedal == pressedPedal ? PellanReadoutButton::Look::lit
                                                                     : PellanReadoutButton::Look::plain);
        // Each slot moves the box by 150 units: slot 2 starts at 717 + 300 = 1017.
        const auto box = toScreen ({stripX + stripStep * slot, stripY, stripBoxWidth, stripBoxHeight});
        PellanReadoutButton::drawReadout (g, box.toFloat(),
                                          empty ? "EMPTY" : pedal_catalogue::pedals[pedal].shortName, look);
    }

    const int side = design_space::lengthToPixels ((float)stripArrowSize, scale);
    g.setFont (fonts->plain (0.55f * (float)side));
    g.setColour (white (115));
    // There is one arrow fewer than there are slots, as none follows the last.
    for (int gap = 0; gap < geometry::slotCount - 1; ++gap)
    {
        // Only the corner is converted here. The side was scaled once above, so every arrow box is
        // a square of the same size.
        const auto corner = toScreen ({stripArrowX + stripStep * gap, stripY, 0, 0}).getPosition();
        g.drawText (juce::String::charToString ((juce::juce_wchar)0x2192),
                    juce::Rectangle<int> (corner.x, corner.y, side, side), juce::Justification::centred,
                    false);
    }
}

//==============================================================================
void VORTELUXAudioProcessorEditor::paintContourPanel (juce::Graphics& g)
{
    // The caller must make sure that three effects units exist; there is no check here.
    const auto& contour = fxUnits[2];
    const float w = (float)contour.width, h = (float)contour.height;
    // The panel covers fixed fractions of the unit, with each product cut to a whole number. For
    // the unit at 1274, 470 and 540 by 595 this gives 1295, 562 and 496 by 318.
    const juce::Rectangle<int> design (contour.x + (int)(0.04f * w), contour.y + (int)(0.155f * h),
                                       (int)(0.92f * w), (int)(0.535f * h));
    const auto panel = toScreen (design).toFloat();
    const float r = 0.06f * panel.getHeight();

    g.setColour (black (28));
    // Five faint layers from the largest to the smallest, reaching 7 down to 1.4 pixels outwards.
    // They overlap, so the shadow is darkest next to the panel.
    for (int n = 5; n >= 1; --n)
    {
        const float m = 1.4f * (float)n;
        g.fillRoundedRectangle (panel.expanded (m), 0.5f * m + r);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xF2101012), 0.0f, panel.getY(),
                                             juce::Colour (0xF01A1A1E), 0.0f, panel.getBottom(), false));
    g.fillRoundedRectangle (panel, r);
    g.setColour (juce::Colour (0x22FFFFFF));
    // The highlight begins and ends one corner radius in, so it does not stick out past the
    // rounded corners.
    g.drawLine (panel.getX() + r, panel.getY() + 0.75f, panel.getRight() - r, panel.getY() + 0.75f, 1.5f);
    g.setColour (juce::Colour (0x70000000));
    g.drawRoundedRectangle (panel, r, 1.0f);
}

void VORTELUXAudioProcessorEditor::paintControlShadow (juce::Graphics& g, const juce::Component* component,
                                                       float spread, float offset)
{
    // Hidden controls cast no shadow, so those of a pedal being dragged or off the board disappear
    // with it.
    if (component == nullptr || !component->isVisible())
        return;
    const auto bounds = component->getBounds().toFloat();
    const float r = bounds.getWidth() / 2.0f;
    const juce::Point<float> centre (bounds.getX() + r, bounds.getY() + bounds.getHeight() * (0.5f + offset));
    const float radius = r * spread;
    if (radius <= 1.0f)
        return;

    juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.55f), centre,
                                 juce::Colours::transparentBlack, centre.translated (radius, 0.0f), true);
    // The middle stop shapes the fade: 0.55 in the centre, 0.28 just past halfway and nothing at
    // the rim.
    shadow.addColour (0.55, juce::Colours::black.withAlpha (0.28f));
    g.setGradientFill (shadow);
    // Slightly flatter than the circular gradient, at 0.92 of its height.
    g.fillEllipse (centre.x - radius, centre.y - 0.92f * radius, 2.0f * radius, 1.84f * radius);
}

void VORTELUXAudioProcessorEditor::paintBoardShadows (juce::Graphics& g)
{
    // Knobs and faders get no shadow here. Absent switches arrive as null and are skipped by
    // paintControlShadow.
    for (const auto& unit : currentPage == pedalPage ? pedalUnits : fxUnits)
    {
        paintControlShadow (g, unit.footswitch.get(), 1.3f, 0.1f);
        paintControlShadow (g, unit.led.get(), 1.6f, 0.12f);
        paintControlShadow (g, unit.switch1.get(), 1.25f, 0.12f);
        paintControlShadow (g, unit.switch2.get(), 1.25f, 0.12f);
    }
}

// The box is in design units and converted here, so callers must not convert it first. Text too
// long for it is not shortened with dots.
void VORTELUXAudioProcessorEditor::drawBoardText (juce::Graphics& g, const juce::String& text,
                                                  juce::Rectangle<int> designBox,
                                                  juce::Justification justification, juce::uint8 alpha)
{
    g.setFont (fonts->bold (captionFontSize * scale));
    g.setColour (white (alpha));
    g.drawText (text, toScreen (designBox), justification, false);
}

void VORTELUXAudioProcessorEditor::paintFxCaptions (juce::Graphics& g)
{
    // readChamberType limits its result to 0 to 3, which keeps this lookup within the names.
    drawBoardText (g, value_text::chamberTypeNames[readChamberType()], getChamberTypeLabelBounds(),
                   juce::Justification::centredTop, 204);
    // A negative value means that sync is off, and then no note name is drawn.
    if (echoDivisionCache >= 0)
        drawBoardText (g, brekka::dsp::noteDivisionName (echoDivisionCache), getEchoDivisionLabelBounds(),
                       juce::Justification::centredTop, 204);
    paintContourLabels (g);
}

void VORTELUXAudioProcessorEditor::paintContourLabels (juce::Graphics& g)
{
    // The horizontal place comes from the fader layout, so each label stays centred on its fader.
    // The height is 64 percent down the unit: 470 + 0.64 * 595 is about 851.
    for (int band = 0; band < board_layout::faderCount; ++band)
        paintUnitLabel (g, fxUnits[2], board_layout::faderCentrePercent (band), 64.0f, bandLabels[band],
                        captionFontSize);
}

// px and py are percentages of the unit's width and height. They mark the top centre of the text,
// which sits in a box 280 units wide around that point.
void VORTELUXAudioProcessorEditor::paintUnitLabel (juce::Graphics& g, const BoardUnit& unit, float px,
                                                   float py, const juce::String& text, float size)
{
    const int cx = juce::roundToInt ((float)unit.x + (float)unit.width * px / 100.0f);
    const int cy = juce::roundToInt ((float)unit.y + (float)unit.height * py / 100.0f);
    const auto box = toScreen ({cx - 140, cy, 280, 30});

    // A dark halo two pixels round, then the text.
    constexpr int halo = 2;
    g.setFont (fonts->bold (size * scale));
    g.setColour (juce::Colour (0xD0000000));
    // Steps through -2, 0 and 2 in both directions without the centre, which makes eight dark
    // copies. The distance is in screen pixels and does not grow with the scale.
    for (int dy = -halo; dy <= halo; dy += halo)
        for (int dx = -halo; dx <= halo; dx += halo)
            if (dx != 0 || dy != 0)
                g.drawText (text, box.translated (dx, dy), juce::Justification::centredTop, false);
    // The white text must come last, or the dark copies would cover it.
    g.setColour (juce::Colours::white);
    g.drawText (text, box, juce::Justification::centredTop, false);
}
