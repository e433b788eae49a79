#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VORTELUXAudioProcessorEditor;

// One line of the information overlay: its text, its font height in design units and, for a link,
// the address it opens (its own text when the address is empty).
struct InfoLine
{
    const char* text;
    float height;
    bool isLink;
    const char* url;
};

// A line of the information overlay that opens its address when clicked.
class LinkLabel : public juce::Label
{
public:
    LinkLabel (const juce::String& text, const juce::String& address);

    void mouseDown (const juce::MouseEvent&) override;

    juce::String url;
    std::function<void (const juce::URL&)> onOpen;
};

// The information overlay: the product, its makers, its version and its credits over the darkened
// editor, with links and a button to the MIDI-learn overview. It follows the editor's size and
// closes on a click or on Escape. Created with new, it attaches itself to the editor and deletes
// itself when it closes.
class InfoOverlay : public juce::Component, private juce::KeyListener, private juce::ComponentListener
{
public:
    InfoOverlay (VORTELUXAudioProcessorEditor* editor, const juce::Image& image,
                 juce::Rectangle<int> designBounds);
    ~InfoOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    // "MIDI: LEARNING" while a learn waits for its message, "MIDI" otherwise.
    void updateMidiButton();
    void close();

    // The lines in order, their heights in design units, and the addresses the links may open.
    static const InfoLine lines[];
    static const int numLines;

    juce::TextButton& getMidiButton() { return midiButton; }
    juce::Label& getHintLabel() { return hintLabel; }
    juce::Component* getLine (int index) const { return lineComponents[index]; }
    juce::Rectangle<int> getImageBounds() const { return imageBounds; }

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void layoutText();
    void layoutButtons (int bottom, int x, int width);
    float editorScale() const;

    VORTELUXAudioProcessorEditor* editor = nullptr;
    juce::Image image;
    juce::ImageComponent imageComponent;
    juce::Rectangle<int> designBounds, imageBounds;
    juce::OwnedArray<juce::Component> lineComponents;
    juce::Array<float> lineHeights;
    juce::TextButton midiButton;
    juce::Label hintLabel;
    int controlsHeight = 0;
    juce::Colour textColour{0xFFA8A6A1};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoOverlay)
};
