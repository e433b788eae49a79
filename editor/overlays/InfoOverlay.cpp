/*
 * Shows the credits as a dimmed layer over the editor, with a picture, a column of text lines, a
 * MIDI button and a hint. The constructor attaches the overlay and builds one label for each entry
 * of the line table; layoutText then sizes and centres them, and runs again whenever the editor
 * changes size. Links and the MIDI button hand their work to the editor. A click that no child
 * takes, or a plain Escape, ends in close, which detaches and deletes the object.
 */
#include "editor/overlays/InfoOverlay.h"

#include "editor/PluginEditor.h"

#include <cmath>
#include <iterator>

namespace
{
// The maker's and the artwork studio's addresses: the only ones the overlay opens.
constexpr const char* makerAddress = "https://pellansound.example";
constexpr const char* artworkStudioAddress = "https://quillharbor.example";

// Alpha 209 of 255 darkens the editor by about 82 percent and leaves it faintly visible.
const juce::Colour dimColour = juce::Colours::black.withAlpha ((juce::uint8)209);
const juce::Colour midiButtonColour{0xFF2A2C33};
const juce::Colour midiButtonTextColour{0xFFFFBD68};
constexpr juce::uint8 hintAlpha = 178;

// These are design units and are multiplied by the editor's scale; the integer minimums below are
// pixels and keep the rows readable in a small editor.
constexpr float rowDesignHeight = 40.0f, gapDesignHeight = 10.0f, lineGapDesignHeight = 5.1f;
constexpr float buttonDesignWidth = 260.0f, hintDesignHeight = 18.0f;
constexpr int minimumRowHeight = 24, minimumGap = 4, minimumLineGap = 4, minimumTextWidth = 200;
constexpr int minimumButtonWidth = 140, textMargin = 80;
constexpr float lineBoxFactor = 1.05f;

int roundAway (float value)
{
    return (int)std::round (value);
}
} // namespace

// The entry with empty text and height 0 is a spacer: its box is 0 pixels high, but it still adds
// one line gap. A link with an empty address opens its own text.
const InfoLine InfoOverlay::lines[] = {
    {"VORTE LUX", 70.0f, false, ""},
    {"By Pellan Sound and Quill Harbor", 40.0f, false, ""},
    {"Version 2.5", 30.0f, false, ""},
    {"", 0.0f, false, ""},
    {"Software, amplifier captures and sound design by the Pellan Sound team", 25.0f, false, ""},
    {"Interface design and artwork by the Quill Harbor design team", 25.0f, false, ""},
    {"Artwork studio: Quill Harbor Audio Works", 25.0f, true, artworkStudioAddress},
    {makerAddress, 25.0f, true, ""},
    {"(c) Pellan Sound. All rights reserved.", 25.0f, false, ""},
    {"VST is a registered trademark of Steinberg Media Technologies GmbH.", 20.0f, false, ""},
};
// The header declares the table without a size, so the count can only be taken here, after the
// definition.
const int InfoOverlay::numLines = (int)std::size (InfoOverlay::lines);

LinkLabel::LinkLabel (const juce::String& text, const juce::String& address)
    : juce::Label ({}, text), url (address)
{
    // The label takes its own clicks, so clicking a link does not reach the overlay's mouseDown
    // and close it.
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void LinkLabel::mouseDown (const juce::MouseEvent&)
{
    if (url.isNotEmpty() && onOpen)
        onOpen (juce::URL (url));
}

InfoOverlay::InfoOverlay (VORTELUXAudioProcessorEditor* owner, const juce::Image& picture,
                          juce::Rectangle<int> design)
    : editor (owner), image (picture), designBounds (design)
{
    setOpaque (false);
    if (editor != nullptr)
    {
        setVisible (true);
        editor->addChildComponent (this);
        // This can already call resized, before any line exists; layoutText copes with the empty
        // lists and is called again once the children are built.
        setBounds (editor->getLocalBounds());
        editor->addComponentListener (this);
        imageBounds = editor->toScreen (designBounds);
    }

    // Added first, the picture lies behind the text. It ignores the mouse, so a click on it falls
    // through to the overlay and closes it.
    imageComponent.setImage (image, juce::RectanglePlacement::stretchToFit);
    imageComponent.setBounds (imageBounds);
    imageComponent.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (imageComponent);

    const float s = editorScale();
    for (const auto& line : lines)
    {
        juce::Label* label = nullptr;
        if (line.isLink)
        {
            auto* link =
                new LinkLabel (line.text, juce::String (line.url).isNotEmpty() ? line.url : line.text);
            // Capturing this is sound because the overlay owns the link, which therefore cannot
            // outlive it.
            link->onOpen = [this] (const juce::URL& url)
            {
                if (editor != nullptr)
                    editor->openLink (url);
            };
            label = link;
        }
        else
        {
            label = new juce::Label ({}, line.text);
            label->setInterceptsMouseClicks (false, false);
        }
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, textColour);
        label->setFont (editor != nullptr ? editor->getFonts().bold (s * line.height)
                                          : juce::Font (s * line.height, juce::Font::bold));
        // A scale of 1 stops the label from squeezing long text horizontally.
        label->setMinimumHorizontalScale (1.0f);
        // lineComponents owns the label, while adding it as a child only displays it. lineHeights
        // must grow in step, since layoutText pairs the two by index.
        lineComponents.add (label);
        lineHeights.add (line.height);
        addAndMakeVisible (label);
    }

    midiButton.setColour (juce::TextButton::buttonColourId, midiButtonColour);
    midiButton.setColour (juce::TextButton::textColourOffId, midiButtonTextColour);
    midiButton.onClick = [this]
    {
        if (editor != nullptr)
            editor->showMidiOverview (&midiButton);
    };
    addAndMakeVisible (midiButton);
    updateMidiButton();

    hintLabel.setText ("Click anywhere to exit", juce::dontSendNotification);
    hintLabel.setJustificationType (juce::Justification::centred);
    hintLabel.setInterceptsMouseClicks (false, false);
    hintLabel.setColour (juce::Label::textColourId, textColour.withAlpha (hintAlpha));
    addAndMakeVisible (hintLabel);

    layoutText();

    setWantsKeyboardFocus (true);
    // The overlay listens to its own keys, so it needs the keyboard focus, which toFront (true)
    // asks for.
    addKeyListener (this);
    toFront (true);
    repaint();
}

InfoOverlay::~InfoOverlay()
{
    removeKeyListener (this);
    // close clears the editor pointer after unregistering, so this runs only when the overlay is
    // deleted some other way.
    if (editor != nullptr)
        editor->removeComponentListener (this);
}

float InfoOverlay::editorScale() const
{
    return editor != nullptr ? editor->getDesignScale() : 1.0f;
}

void InfoOverlay::paint (juce::Graphics& g)
{
    g.fillAll (dimColour);
}

void InfoOverlay::resized()
{
    if (editor != nullptr)
    {
        // When the editor's size has changed, this calls resized once more from inside; the nested
        // call finds the bounds already equal, so the recursion ends there.
        setBounds (editor->getLocalBounds());
        imageBounds = editor->toScreen (designBounds);
    }
    imageComponent.setBounds (imageBounds);
    layoutText();
}

void InfoOverlay::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == editor)
        resized();
}

void InfoOverlay::layoutText()
{
    const float s = editorScale();
    const int rowHeight = std::max (minimumRowHeight, roundAway (rowDesignHeight * s));
    const int gap = std::max (minimumGap, roundAway (gapDesignHeight * s));
    // Two rows, for the button and the hint, with a gap above, between and below them. At scale
    // 0.5 a row is max(24, 20) = 24 and a gap max(4, 5) = 5, which gives 15 + 48 = 63 pixels.
    controlsHeight = 3 * gap + 2 * rowHeight;

    std::vector<int> boxHeights;
    for (int i = 0; i < lineComponents.size(); ++i)
    {
        auto* label = static_cast<juce::Label*> (lineComponents[i]);
        const float height = s * lineHeights[i];
        const auto font =
            editor != nullptr ? editor->getFonts().bold (height) : juce::Font (height, juce::Font::bold);
        label->setFont (font);
        // The box is 5 percent higher than the font; a line of height 0 gets no box.
        boxHeights.push_back (lineHeights[i] > 0.0f ? roundAway (lineBoxFactor * font.getHeight()) : 0);
    }

    const int lineGap = std::max (minimumLineGap, roundAway (lineGapDesignHeight * s));
    // A width of 1000 gives 920 pixels of text from x 40. Below 280 the minimum of 200 applies.
    const int textWidth = std::max (minimumTextWidth, getWidth() - textMargin);
    const int textX = (getWidth() - textWidth) / 2;

    int total = 0;
    for (const int height : boxHeights)
        total += height;
    if (boxHeights.size() >= 2)
        total += lineGap * ((int)boxHeights.size() - 1);

    // Text and controls are centred as one block. If they are higher than the overlay, y is
    // negative and the block runs over both edges.
    int y = (getHeight() - controlsHeight - total) / 2;
    for (int i = 0; i < lineComponents.size(); ++i)
    {
        lineComponents[i]->setBounds (textX, y, textWidth, boxHeights[(size_t)i]);
        y += boxHeights[(size_t)i] + lineGap;
    }
    // The loop adds a gap after the last line too; taking it off gives that line's bottom edge.
    layoutButtons (y - lineGap, textX, textWidth);
}

void InfoOverlay::layoutButtons (int bottom, int x, int width)
{
    const float s = editorScale();
    // Row height and gap must follow the same formulas as in layoutText, or the controls no longer
    // fit the height reserved for them.
    const int rowHeight = std::max (minimumRowHeight, roundAway (rowDesignHeight * s));
    const int gap = std::max (minimumGap, roundAway (gapDesignHeight * s));
    const int buttonWidth = std::max (minimumButtonWidth, roundAway (buttonDesignWidth * s));

    midiButton.setBounds (x + (width - buttonWidth) / 2, bottom + gap, buttonWidth, rowHeight);
    hintLabel.setFont (editor != nullptr ? editor->getFonts().plain (hintDesignHeight * s)
                                         : juce::Font (hintDesignHeight * s));
    hintLabel.setBounds (x, bottom + 2 * gap + rowHeight, width, rowHeight);
}

void InfoOverlay::updateMidiButton()
{
    // The text is read from the editor only when this runs, so it must be called again whenever
    // the learn state changes.
    midiButton.setButtonText (editor != nullptr && editor->isMidiLearnPending() ? "MIDI: LEARNING" : "MIDI");
}

void InfoOverlay::mouseDown (const juce::MouseEvent&)
{
    close();
}

bool InfoOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    // Escape with Shift, Ctrl or Alt, like any other key, is left unhandled for others to use.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() ||
        mods.isAltDown())
        return false;
    close();
    return true;
}

void InfoOverlay::close()
{
    if (editor != nullptr)
    {
        // Detach and unregister while the pointer is still set, then clear it so that the
        // destructor does not unregister again. The object is gone after the delete, so callers
        // must not touch a member once close returns.
        editor->removeChildComponent (this);
        editor->removeComponentListener (this);
        editor = nullptr;
    }
    delete this;
}
