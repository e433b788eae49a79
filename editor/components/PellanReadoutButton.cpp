/*
 * Draws a rounded readout in one of three looks that set its fill, text opacity and font size.
 * paintButton derives the look from the button's state and hands over to drawReadout, which takes
 * what it draws as arguments.
 */
#include "editor/components/PellanReadoutButton.h"

#include "editor/components/AlphaColours.h"

void PellanReadoutButton::drawReadout (juce::Graphics& g, juce::Rectangle<float> area,
                                       const juce::String& text, Look look)
{
    // The half-pixel inset keeps the one-pixel outline inside the area, and the clamp stops a tiny
    // area from giving a negative size.
    const juce::Rectangle<float> box (area.getX() + 0.5f, area.getY() + 0.5f,
                                      std::max (area.getWidth() - 1.0f, 0.0f),
                                      std::max (area.getHeight() - 1.0f, 0.0f));
    const float corner = 0.32f * box.getHeight();

    const int fillAlpha = look == Look::lit ? 0x60 : (look == Look::dim ? 0x10 : 0x28);
    g.setColour (alpha_colours::white (fillAlpha));
    g.fillRoundedRectangle (box, corner);
    g.setColour (juce::Colour (0x40000000));
    g.drawRoundedRectangle (box, corner, 1.0f);

    const int textAlpha = look == Look::lit ? 242 : (look == Look::dim ? 76 : 184);
    g.setColour (alpha_colours::white (textAlpha));
    // Dim text is smaller as well as fainter: a box 20 high gives 8.8 instead of 10.4.
    g.setFont (juce::Font (box.getHeight() * (look == Look::dim ? 0.44f : 0.52f), juce::Font::bold));
    g.drawText (text, box, juce::Justification::centred, false);
}

void PellanReadoutButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // A disabled or switched-off button stays dim even under the mouse; hover, press or keyboard
    // focus light an active one.
    const bool active = isEnabled() && getToggleState();
    const bool lit = active && (highlighted || down || hasKeyboardFocus (true));
    const auto look = !active ? Look::dim : (lit ? Look::lit : Look::plain);
    drawReadout (g, getLocalBounds().toFloat(), getButtonText(), look);
}
