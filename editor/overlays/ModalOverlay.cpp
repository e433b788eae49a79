/*
 * Builds and runs a dialog that covers the whole window, in a message form and a name-entry form.
 * Both public constructors delegate to a private one that attaches the overlay and sets up the
 * shared parts, then add their own body, buttons and callback. Buttons and keys lead to answer or
 * finishText, which call back and then close; dismiss closes without a callback. The closing flag
 * lets only the first of these through, and close deletes the object, so it must have been created
 * with new.
 */
#include "editor/overlays/ModalOverlay.h"

namespace
{
// Alpha 166 of 255 dims the window by about 65 percent.
const juce::Colour dimColour = juce::Colours::black.withAlpha ((juce::uint8)166);
const juce::Colour panelColour = juce::Colours::darkgrey.darker (0.4f);

constexpr int widestPanel = 520, windowMargin = 80;
constexpr int messagePanelHeight = 160, textPanelHeight = 110;
constexpr int inset = 12, titleHeight = 22, bodyTop = 34, messageHeight = 72, fieldHeight = 28;
constexpr int buttonRowHeight = 36, buttonInset = 16;

// The dark controls of the editor's other panels.
const juce::Colour buttonColour{0xff2a2c33};
const juce::Colour confirmTextColour{0xffffbd68};
const juce::Colour cancelTextColour{0xffd8d6d0};
const juce::Colour fieldColour{0xff1b1c20};
const juce::Colour fieldOutlineColour{0xff5a5d63};
const juce::Colour fieldFocusColour{0xffffa935};

void styleButton (juce::TextButton& button, juce::Colour textColour)
{
    button.setColour (juce::TextButton::buttonColourId, buttonColour);
    button.setColour (juce::TextButton::textColourOffId, textColour);
    button.setColour (juce::ComboBox::outlineColourId, fieldOutlineColour);
}

// Climbs to the component without a parent, so the dialog covers the window and not just the part
// that asked for it. Null stays null.
juce::Component* topMostAncestor (juce::Component* component)
{
    while (component != nullptr && component->getParentComponent() != nullptr)
        component = component->getParentComponent();
    return component;
}

bool isPlain (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
}

juce::String allowedNamePart (const juce::String& text)
{
    // Forbidden characters go first, so they do not use up the 23 places: "Lead/Dry" becomes
    // "LeadDry", and only then is the length cut.
    return text.retainCharacters (ModalOverlay::nameCharacters)
        .substring (0, ModalOverlay::maximumNameLength);
}
} // namespace

ModalOverlay::ModalOverlay (juce::Component* parent, const juce::String& title, bool isMessage)
    : panel (panelColour), messageMode (isMessage)
{
    setOpaque (false);
    // Without a parent the dialog is built but attached to nothing and keeps empty bounds.
    if (auto* top = topMostAncestor (parent))
    {
        setVisible (true);
        top->addChildComponent (this);
        setBounds (top->getLocalBounds());
    }

    addAndMakeVisible (panel);
    panel.colour = panelColour;

    // The buttons are only coloured here; each public constructor gives them text and actions and
    // adds them.
    styleButton (okButton, confirmTextColour);
    styleButton (cancelButton, cancelTextColour);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setFont (juce::Font (17.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);
}

ModalOverlay::ModalOverlay (juce::Component* parent, const juce::String& title, const juce::String& message,
                            const juce::String& okText, const juce::String& cancelText,
                            ResultCallback onResult)
    : ModalOverlay (parent, title, true)
{
    resultCallback = std::move (onResult);

    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centredLeft);
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (messageLabel);

    okButton.setButtonText (okText.isNotEmpty() ? okText : juce::String ("OK"));
    cancelButton.setButtonText (cancelText.isNotEmpty() ? cancelText : juce::String ("Cancel"));
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    okButton.onClick = [this] { answer (true); };
    cancelButton.onClick = [this] { answer (false); };

    addKeyListener (this);
    setWantsKeyboardFocus (true);
    resized();
    // Focus comes last, since a component can take it only once it is showing.
    okButton.grabKeyboardFocus();
}

ModalOverlay::ModalOverlay (juce::Component* parent, const juce::String& title,
                            const juce::String& initialText, TextCallback onText)
    : ModalOverlay (parent, title, false)
{
    textCallback = std::move (onText);

    textEditor.setColour (juce::TextEditor::backgroundColourId, fieldColour);
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::outlineColourId, fieldOutlineColour);
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, fieldFocusColour);
    textEditor.setColour (juce::TextEditor::highlightColourId, fieldFocusColour.withAlpha (0.35f));
    textEditor.setColour (juce::CaretComponent::caretColourId, fieldFocusColour);
    textEditor.setMultiLine (false);
    textEditor.setScrollbarsShown (false);
    textEditor.setCaretVisible (true);
    textEditor.setReturnKeyStartsNewLine (false);
    // The field lets Return and Escape pass on to the dialog's keyPressed, which saves or cancels.
    // A space typed in the field is text and stays there.
    textEditor.setEscapeAndReturnKeysConsumed (false);
    // The suggested name is selected on focus, so typing replaces it.
    textEditor.setSelectAllWhenFocused (true);
    textEditor.setInputRestrictions (maximumNameLength, nameCharacters);
    // The starting text goes through the same character set and length limit as typed input.
    textEditor.setText (allowedNamePart (initialText), true);
    addAndMakeVisible (textEditor);

    okButton.setButtonText ("Save");
    cancelButton.setButtonText ("Cancel");
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    okButton.onClick = [this] { finishText (true); };
    cancelButton.onClick = [this] { finishText (false); };

    addKeyListener (this);
    setWantsKeyboardFocus (true);
    resized();
    textEditor.grabKeyboardFocus();
}

ModalOverlay::~ModalOverlay()
{
    removeKeyListener (this);
}

void ModalOverlay::paint (juce::Graphics& g)
{
    g.fillAll (dimColour);
}

void ModalOverlay::parentSizeChanged()
{
    // The new bounds lead to resized, which centres the panel again.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void ModalOverlay::resized()
{
    const int width = getWidth(), height = getHeight();
    // The panel is 520 wide from a window width of 600 up; below that it shrinks to keep 40 pixels
    // free on each side.
    const int panelWidth = std::min (widestPanel, width - windowMargin);
    const int panelHeight = messageMode ? messagePanelHeight : textPanelHeight;
    const int x = (width - panelWidth) / 2, y = (height - panelHeight) / 2;
    panel.setBounds (x, y, panelWidth, panelHeight);
    panel.colour = panelColour;
    panel.repaint();

    titleLabel.setBounds (x + inset, y + inset, panelWidth - 2 * inset, titleHeight);

    const int bodyHeight = messageMode ? std::min (messageHeight, panelHeight - 46) : fieldHeight;
    // Only the body of the current mode was added as a child, so only that one is placed.
    auto& body = messageMode ? static_cast<juce::Component&> (messageLabel) : textEditor;
    body.setBounds (x + inset, y + bodyTop, panelWidth - 2 * inset, bodyHeight);

    // The buttons get what the body leaves. A message has 160 - 46 - 72 = 42, capped at 36, less 8
    // = 28 pixels; the name form has 110 - 46 - 28 = 36, which also gives 28.
    const int rest = panelHeight - 46 - bodyHeight;
    const int buttonHeight = std::max (0, std::min (buttonRowHeight, rest) - 8);
    const int buttonY = y + bodyTop + bodyHeight + 4;
    // At panel width 520, half is 248: OK runs from 16 to 256 and Cancel from 264 to 504, leaving
    // 8 pixels between them and 16 at each side. The limits at 0 keep widths from going negative
    // in a very narrow window.
    const int half = (panelWidth - 2 * inset) / 2;
    okButton.setBounds (x + buttonInset, buttonY, std::max (0, half - 8), buttonHeight);
    cancelButton.setBounds (x + buttonInset + half, buttonY, std::max (0, panelWidth - 2 * inset - half - 8),
                            buttonHeight);
}

bool ModalOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Keys with Shift, Ctrl or Alt are passed on, so shortcuts do not answer the dialog.
    if (!isPlain (key))
        return false;

    const bool confirm = key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey;
    const bool cancel = key == juce::KeyPress::escapeKey;
    if (!confirm && !cancel)
        return false;

    // Either call may delete this object, so nothing after it may use a member.
    if (messageMode)
        answer (confirm);
    else
        finishText (confirm);
    return true;
}

void ModalOverlay::answer (bool accepted)
{
    if (closing)
        return;
    closing = true; // one answer only, even when the callback stirs the dialog again
    // The callback runs while the dialog still exists. If it calls dismiss, the flag makes that do
    // nothing, so the object is not deleted under the running callback.
    if (resultCallback)
        resultCallback (accepted);
    close();
}

void ModalOverlay::finishText (bool accepted)
{
    if (closing)
        return;
    closing = true;
    if (textCallback)
        textCallback (accepted, textEditor.getText());
    close();
}

void ModalOverlay::dismiss()
{
    if (closing)
        return;
    // The callback is skipped, as its owner may be going away.
    closing = true;
    close();
}

void ModalOverlay::close()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    // Must stay the last statement, because no member exists after it.
    delete this;
}
