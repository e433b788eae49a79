/*
 * Opens ModalOverlay dialogs over small component trees and checks where they sit, how they answer
 * and when they go. A test passes a component deep in the tree, the dialog attaches itself to the
 * root above it, and the answer comes back through a callback that appends to a vector, so a
 * comparison shows both the value and how often it came. A button's triggerClick only posts a
 * message, so the queue has to run before the answer is there, while a key handed to keyPressed
 * answers within the call. Two tests use a real editor, once as the root itself and once inside a
 * window.
 */
#include "tests/editor/EditorPanelTestAccess.h"
#include "tests/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

// The in-window dialog: where it attaches, its layout, its answers from buttons and keys, its name
// field, and that it answers once and goes.
namespace
{
// Both callbacks keep a pointer to this object, so it must stay in place until the dialog has
// answered or been dismissed.
struct Answers
{
    std::vector<bool> results;
    std::vector<std::pair<bool, juce::String>> texts;

    ModalOverlay::ResultCallback result()
    {
        return [this] (bool accepted) { results.push_back (accepted); };
    }
    ModalOverlay::TextCallback text()
    {
        return [this] (bool accepted, const juce::String& t) { texts.emplace_back (accepted, t); };
    }
};

// A window root holding the component the dialog is opened from, as a host's window holds the editor.
struct Window
{
    Window (int width, int height)
    {
        root.setSize (width, height);
        root.addAndMakeVisible (inner);
        inner.setBounds (10, 10, 100, 100);
        inner.addAndMakeVisible (leaf);
        leaf.setBounds (5, 5, 20, 20);
    }

    // Looks at direct children of the root only, so a dialog attached to inner or leaf would not
    // be found. With two dialogs open it gives the one further back.
    ModalOverlay* dialog() const
    {
        for (auto* child : root.getChildren())
            if (auto* overlay = dynamic_cast<ModalOverlay*> (child))
                return overlay;
        return nullptr;
    }

    juce::Component root, inner, leaf;
};

// The space key carries its text character because a text field inserts that character, not the
// key code.
const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey),
    spaceKey (juce::KeyPress::spaceKey, {}, ' ');
} // namespace

TEST (ModalOverlay, AttachesToTheWindowRootAndCentresItsPanel)
{
    Window window (1200, 800);
    Answers answers;
    // Created with new and not deleted here: once the dialog is dismissed or has answered, the
    // test leaves the pointer alone. The empty button texts select "OK" and "Cancel".
    auto* dialog = new ModalOverlay (&window.leaf, "Title", "Message", "", "", answers.result());
    EXPECT_EQ (window.dialog(), dialog);
    EXPECT_EQ (dialog->getBounds(), window.root.getLocalBounds());
    EXPECT_EQ (window.root.getIndexOfChildComponent (dialog), window.root.getNumChildComponents() - 1);
    EXPECT_FALSE (dialog->isOpaque());
    EXPECT_EQ (dialog->getOkButton().getButtonText(), "OK");
    EXPECT_EQ (dialog->getCancelButton().getButtonText(), "Cancel");

    // A 520 by 160 panel; buttons 28 high at 110 below its top, each 240 wide.
    const juce::Rectangle<int> panel (340, 320, 520, 160);
    // Centred: x = (1200 - 520) / 2 = 340 and y = (800 - 160) / 2 = 320. Inside margins of 16
    // pixels the two buttons leave a gap of 8, since 356 + 240 = 596 and the second starts at 604.
    EXPECT_EQ (dialog->getPanelBounds(), panel);
    EXPECT_EQ (dialog->getOkButton().getBounds(), juce::Rectangle<int> (356, 430, 240, 28));
    EXPECT_EQ (dialog->getCancelButton().getBounds(), juce::Rectangle<int> (604, 430, 240, 28));

    // The dimmed window and the panel's colour.
    juce::Image image (juce::Image::ARGB, 1200, 800, true);
    {
        juce::Graphics g (image);
        dialog->paintEntireComponent (g, false);
    }
    // The image starts fully transparent, so the alpha at (5, 5), outside the panel, is that of
    // the dimming alone. (345, 325) lies 5 pixels inside the panel's corner.
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 166);
    EXPECT_EQ (image.getPixelAt (345, 325), juce::Colour (0xff3c3c3c));
    dialog->dismiss();
    EXPECT_EQ (window.dialog(), nullptr);
    EXPECT_TRUE (answers.results.empty()) << "dismissed without an answer";

    // Text mode: a 520 by 110 panel, the field at 34 and the buttons at 66 below its top.
    auto* named = new ModalOverlay (&window.inner, "Save Preset", "x", answers.text());
    // y = (800 - 110) / 2 = 345, which puts the field at 345 + 34 = 379 and the buttons at 345 +
    // 66 = 411.
    EXPECT_EQ (named->getPanelBounds(), juce::Rectangle<int> (340, 345, 520, 110));
    EXPECT_EQ (named->getTextField().getBounds(), juce::Rectangle<int> (352, 379, 496, 28));
    EXPECT_EQ (named->getOkButton().getBounds().getY(), 411);
    EXPECT_EQ (named->getOkButton().getButtonText(), "Save");
    named->dismiss();

    // In a narrow window the panel leaves 40 pixels on each side.
    Window narrow (400, 300);
    auto* small = new ModalOverlay (&narrow.leaf, "T", "M", "Yes", "No", nullptr);
    EXPECT_EQ (small->getPanelBounds(), juce::Rectangle<int> (40, 70, 320, 160));
    EXPECT_EQ (small->getOkButton().getButtonText(), "Yes");
    small->dismiss();
}

// Resizing the window while a dialog is open leaves no area uncovered: the dialog follows it and
// centres its panel again, in a window root as in an editor that is the window's root itself.
TEST (ModalOverlay, FollowsTheWindowWhenItIsResized)
{
    Window window (1200, 800);
    Answers answers;
    auto* dialog = new ModalOverlay (&window.leaf, "Title", "Message", "", "", answers.result());
    for (const auto& size : {juce::Point<int> (1600, 1000), juce::Point<int> (700, 500)})
    {
        window.root.setSize (size.x, size.y);
        EXPECT_EQ (dialog->getBounds(), window.root.getLocalBounds());
        EXPECT_EQ (dialog->getPanelBounds().getCentre(), window.root.getLocalBounds().getCentre());
    }
    dialog->dismiss();

    PanelFixture f;
    auto& editor = *f.editor;
    EditorPanelTestAccess::save (editor);
    // Stops here if there is no dialog, as front() on an empty vector is undefined. The fixture's
    // editor has no parent, so the dialog is a child of the editor.
    ASSERT_EQ (f.overlays<ModalOverlay> (editor).size(), 1u);
    auto* nameDialog = f.overlays<ModalOverlay> (editor).front();
    editor.setSize (editor.getWidth() * 3 / 2, editor.getHeight() * 3 / 2);
    EXPECT_EQ (nameDialog->getBounds(), editor.getLocalBounds());
    nameDialog->dismiss();
}

TEST (ModalOverlay, AnswersOnceFromAButtonThenGoes)
{
    const struct
    {
        bool ok;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases)
    {
        Window window (800, 600);
        Answers answers;
        auto* dialog = new ModalOverlay (&window.leaf, "T", "M", "", "", answers.result());
        (c.ok ? dialog->getOkButton() : dialog->getCancelButton()).triggerClick();
        EditorFixture::runMessages();
        EXPECT_EQ (answers.results, std::vector<bool> ({c.ok}));
        EXPECT_EQ (window.dialog(), nullptr);
    }
}

TEST (ModalOverlay, ReturnAndSpaceConfirmAndEscapeCancels)
{
    const struct
    {
        juce::KeyPress key;
        bool used;
        std::vector<bool> answer;
    } cases[] = {
        {returnKey, true, {true}},
        {spaceKey, true, {true}},
        {escapeKey, true, {false}},
        {juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), false, {}},
        {juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false, {}},
        {juce::KeyPress ('a'), false, {}},
    };
    for (const auto& c : cases)
    {
        Window window (800, 600);
        Answers answers;
        auto* dialog = new ModalOverlay (&window.leaf, "T", "M", "", "", answers.result());
        // Modifiers count: Return with Shift and Escape with Ctrl are not taken, so keyPressed
        // gives false and the dialog stays open.
        EXPECT_EQ (dialog->keyPressed (c.key, dialog), c.used) << c.key.getTextDescription();
        EXPECT_EQ (answers.results, c.answer) << c.key.getTextDescription();
        EXPECT_EQ (window.dialog() == nullptr, c.used);
        // Asks the window again instead of using the pointer, which is spent once a key was taken.
        if (window.dialog() != nullptr)
            window.dialog()->dismiss();
    }
}

TEST (ModalOverlay, TheNameFieldTakesLettersDigitsAndBlanksUpTo23)
{
    Window window (800, 600);
    Answers answers;
    auto* dialog =
        new ModalOverlay (&window.leaf, "Save Preset", "My <Lead>, tone #2 and more words", answers.text());
    auto& field = dialog->getTextField();
    // Filtered first, then cut: the first 23 characters of the raw text would filter down to "My
    // Lead tone 2 and ", without "more".
    EXPECT_EQ (field.getText(), "My Lead tone 2 and more");
    EXPECT_EQ (field.getText().length(), 23);
    EXPECT_FALSE (field.isMultiLine());

    // Typing or pasting more, or a character outside the set, changes nothing.
    field.setHighlightedRegion ({field.getTotalNumChars(), field.getTotalNumChars()});
    // The empty selection at the end matters: with text selected, the insertion would replace it
    // instead of meeting the limit.
    field.insertTextAtCaret ("x");
    EXPECT_EQ (field.getText().length(), 23);
    field.setText ("");
    field.insertTextAtCaret ("a/b\\c.d:e*f?g\"h");
    EXPECT_EQ (field.getText(), "abcdefgh");
    field.insertTextAtCaret (" 12");
    EXPECT_EQ (field.getText(), "abcdefgh 12");

    // A blank typed is text; Return passes through the field to the dialog, which saves.
    EXPECT_TRUE (field.keyPressed (spaceKey));
    EXPECT_EQ (field.getText(), "abcdefgh 12 ");
    EXPECT_TRUE (answers.texts.empty());
    // A false result lets the key travel on to the parents. The test makes that step by hand
    // below, passing the field as the component the key came from.
    EXPECT_FALSE (field.keyPressed (returnKey)) << "the field keeps Return and Escape for the dialog";
    EXPECT_FALSE (field.keyPressed (escapeKey));
    EXPECT_TRUE (dialog->keyPressed (returnKey, &field));
    ASSERT_EQ (answers.texts.size(), 1u);
    EXPECT_TRUE (answers.texts[0].first);
    EXPECT_EQ (answers.texts[0].second, "abcdefgh 12 ");
    EXPECT_EQ (window.dialog(), nullptr);

    auto* second = new ModalOverlay (&window.leaf, "Save Preset", "", answers.text());
    EXPECT_EQ (second->getTextField().getText(), "");
    second->keyPressed (escapeKey, &second->getTextField());
    ASSERT_EQ (answers.texts.size(), 2u);
    EXPECT_FALSE (answers.texts[1].first);
}

TEST (ModalOverlay, ACallbackMayOpenTheNextDialog)
{
    Window window (800, 600);
    Answers answers;
    ModalOverlay* next = nullptr;
    new ModalOverlay (
        &window.leaf, "Save Preset", "Lead",
        [&] (bool, const juce::String&)
        { next = new ModalOverlay (&window.leaf, "Overwrite preset?", "?", "", "", answers.result()); });
    window.dialog()->getOkButton().triggerClick();
    EditorFixture::runMessages();
    // dialog() gives the rearmost one, so this also shows that the first dialog had left the root.
    EXPECT_EQ (window.dialog(), next);
    EXPECT_EQ (window.root.getNumChildComponents(), 2) << "the inner component and the question";
    next->getOkButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_EQ (answers.results, std::vector<bool> ({true}));
}

TEST (ModalOverlay, TheEditorClosesItsOpenDialogsWhenItGoes)
{
    PanelFixture f;
    juce::Component window;
    window.setSize (1100, 760);
    window.addAndMakeVisible (*f.editor);

    EditorPanelTestAccess::save (*f.editor);
    ASSERT_EQ (f.overlays<ModalOverlay> (window).size(), 1u) << "attached to the window, not the editor";
    auto* dialog = f.overlays<ModalOverlay> (window).front();
    EXPECT_EQ (dialog->getBounds(), window.getLocalBounds());

    // The dialog is a child of the window, so it does not go along with the editor as a child of
    // the editor would; closing it is up to the editor.
    window.removeChildComponent (f.editor.get());
    f.editor.reset();
    EXPECT_TRUE (f.overlays<ModalOverlay> (window).empty());
    // Closing this way must not count as a confirmation, which would have written a preset.
    EXPECT_EQ (f.presetFolder().findChildFiles (juce::File::findFiles, false).size(), 0);
}
