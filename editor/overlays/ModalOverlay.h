#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's own dialog, drawn inside the window: the whole window dimmed, a small dark panel in
// its centre with a title and either a message with two buttons or a one-line name field with
// "Save" and "Cancel". Created with new, it attaches itself to the top-most ancestor of the given
// component, answers its callback once (from a button, Return, Space or Escape) and then removes
// and deletes itself.
class ModalOverlay : public juce::Component, private juce::KeyListener
{
public:
    using ResultCallback = std::function<void (bool accepted)>;
    using TextCallback = std::function<void (bool accepted, const juce::String& text)>;

    // A message or question; empty button texts give "OK" and "Cancel".
    ModalOverlay (juce::Component* parent, const juce::String& title, const juce::String& message,
                  const juce::String& okText, const juce::String& cancelText, ResultCallback onResult);
    // A name field, filled with initialText less the characters a name may not hold.
    ModalOverlay (juce::Component* parent, const juce::String& title, const juce::String& initialText,
                  TextCallback onText);
    ~ModalOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Covers the window it is attached to whenever that is resized, so that no new area is left open.
    void parentSizeChanged() override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    // Closes without answering: for an owner that goes away while the dialog is open.
    void dismiss();

    bool isMessageDialog() const { return messageMode; }
    juce::String getTitle() const { return titleLabel.getText(); }
    juce::String getMessage() const { return messageLabel.getText(); }
    juce::TextEditor& getTextField() { return textEditor; }
    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    juce::Rectangle<int> getPanelBounds() const { return panel.getBounds(); }

    static constexpr int maximumNameLength = 23;
    static constexpr const char* nameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

private:
    struct ColoredComponent : public juce::Component
    {
        explicit ColoredComponent (juce::Colour fill) : colour (fill) {}
        void paint (juce::Graphics& g) override { g.fillAll (colour); }
        juce::Colour colour;
    };

    ModalOverlay (juce::Component* parent, const juce::String& title, bool isMessage);
    void answer (bool accepted);
    void finishText (bool accepted);
    void close();

    ColoredComponent panel;
    juce::Label titleLabel, messageLabel;
    juce::TextEditor textEditor;
    juce::TextButton okButton, cancelButton;
    TextCallback textCallback;
    ResultCallback resultCallback;
    bool messageMode = true;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalOverlay)
};
