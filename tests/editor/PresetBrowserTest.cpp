/*
 * Drives the preset side of a real editor through its test access and checks what reaches the
 * disk, the parameters, the label and the stepping position. A name and an index say which preset
 * is current; the index counts through one list, the factory presets at 0 to 32 and then the user
 * files in name order from 33. Saving keeps the index, loading a file directly sets it to -1, and
 * with -1 a step starts from the first entry bearing the name. Dialog buttons answer through
 * posted messages, so the queue is run after each click.
 */
#include "tests/editor/EditorPanelTestAccess.h"
#include "tests/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

// The preset browser: the preset folder and its files, the preset menu, stepping through every
// preset, saving, reopening and removing user presets, and preset files read as untrusted input.
namespace
{
using Access = EditorPanelTestAccess;

// Menu IDs and list positions both follow from it: factory items are 1000 to 1032 in the menu and
// 0 to 32 in the list, so the first user file is at 33.
constexpr int factoryCount = 33;
constexpr float defaultPresetAmpProfile = 5.004f;

juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.replaceWithText (text, false, false, "\n");
    return file;
}

// A preset file as the editor writes it, with a few values changed.
juce::File savedPreset (PanelFixture& f, const juce::String& name, float ampProfile)
{
    // Changes the live parameter as well as the file, and the save makes name the current preset.
    // No dialog is involved, so an existing file is replaced without a question.
    f.setValue ("ampProfile", ampProfile);
    const auto file = f.presetFolder().getChildFile (name + ".preset");
    Access::savePresetFile (*f.editor, name, file);
    return file;
}

// Finds the label by its component ID; the cast holds only while that ID belongs to a juce::Label.
// Without such a child the text is empty, which no test here expects.
juce::String labelText (VORTELUXAudioProcessorEditor& editor)
{
    for (auto* child : editor.getChildren())
        if (child->getComponentID() == "presetLabel")
            return static_cast<juce::Label*> (child)->getText();
    return {};
}

// nullptr stands for no dialog and also for more than one, so a non-null result means exactly one
// is open.
ModalOverlay* onlyDialog (PanelFixture& f)
{
    const auto dialogs = f.overlays<ModalOverlay> (*f.editor);
    return dialogs.size() == 1 ? dialogs.front() : nullptr;
}
} // namespace

TEST (PresetBrowser, ThePresetFolderLivesInTheDocumentsFolderOrElseInTheTemporaryFolder)
{
    {
        PanelFixture f;
        EXPECT_EQ (Access::presetFolder (*f.editor), f.presetFolder());
        EXPECT_TRUE (f.presetFolder().isDirectory()) << "made when the editor opens";
    }
    {
        // A documents "folder" that is a file cannot hold the preset folder.
        const auto root = juce::File::createTempFile ("vortelux-blocked");
        // createTempFile only picks an unused name; the folder has to be made before a file can go
        // inside.
        root.createDirectory();
        writeFile (root.getChildFile ("documents"), "not a folder");
        const preset_files::ScopedRootsForTesting roots (root.getChildFile ("documents"),
                                                         root.getChildFile ("temp"));
        {
            VORTELUXAudioProcessor processor;
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            auto& ours = *dynamic_cast<VORTELUXAudioProcessorEditor*> (editor.get());
            EXPECT_EQ (Access::presetFolder (ours), root.getChildFile ("temp/VORTELUX/Presets"));
            EXPECT_TRUE (Access::presetFolder (ours).isDirectory());
        }
        root.deleteRecursively();
    }
}

TEST (PresetBrowser, NamesBecomeFileNamesInsideThePresetFolder)
{
    // The name is trimmed, then a path separator, a character Windows forbids or a control
    // character becomes one underscore each: the third character run of "C:\Windows\x" starts with
    // a colon and a backslash, hence the two underscores in "C__Windows_x". A plain ".." may stay,
    // because the extension turns it into the ordinary file name "...preset".
    const struct
    {
        const char* name;
        const char* fileName;
    } cases[] = {
        {"  My Lead  ", "My Lead"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"   ", "untitled"},
        {"", "untitled"},
        {"..", ".."},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"/absolute/path", "_absolute_path"},
        {"C:\\Windows\\x", "C__Windows_x"},
        {"tab\there\nline", "tab_here_line"},
        {"Crunch 2", "Crunch 2"},
    };
    const auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("VORTELUX/Presets");
    for (const auto& c : cases)
    {
        EXPECT_EQ (Access::sanitise (c.name), c.fileName) << c.name;
        const auto file = preset_files::fileFor (folder, c.name);
        // getChildFile resolves ".." parts in a path, so an unfiltered name could end up above the
        // folder; the parent check would show it.
        EXPECT_EQ (file.getParentDirectory(), folder) << c.name;
        EXPECT_EQ (file.getFileName(), juce::String (c.fileName) + ".preset") << c.name;
    }
}

TEST (PresetBrowser, SavingWritesTheLiveTreeAndReopeningAppliesIt)
{
    PanelFixture f;
    auto& e = *f.editor;
    Access::currentPresetIndex (e) = 4;
    f.setValue ("eq_mid", -3.0f);
    const auto file = savedPreset (f, "My Lead", 7.25f);

    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS"));
    EXPECT_TRUE (text.endsWith ("</PARAMS>\r\n"));
    EXPECT_TRUE (text.contains ("vorteLuxCurrentPresetName=\"My Lead\""));
    EXPECT_TRUE (text.contains ("\r\n  <PARAM"));
    EXPECT_EQ (labelText (e), "My Lead");
    EXPECT_EQ (Access::currentPresetName (e), "My Lead");
    EXPECT_EQ (Access::currentPresetIndex (e), 4) << "a save keeps the stepping position";
    EXPECT_EQ (f.processor.parameters.copyState()["vorteLuxCurrentPresetName"].toString(), "My Lead");

    // Both values now differ from the saved 7.25 and -3, so a match after the load can only come
    // from the file.
    f.setValue ("ampProfile", 2.0f);
    f.setValue ("eq_mid", 5.0f);
    Access::choosePresetMenuItem (e, 1); // Default
    EXPECT_EQ (labelText (e), "Default");
    EXPECT_NEAR (f.value ("ampProfile"), defaultPresetAmpProfile, 1e-3f);

    Access::loadPresetFile (e, file);
    EXPECT_NEAR (f.value ("ampProfile"), 7.25f, 1e-3f);
    EXPECT_NEAR (f.value ("eq_mid"), -3.0f, 1e-3f);
    EXPECT_EQ (labelText (e), "My Lead");
    // A file opened directly is known by its name alone; a later step looks the position up from
    // that.
    EXPECT_EQ (Access::currentPresetIndex (e), -1);

    // Its name is the file's name, not the one inside it.
    const auto copy = f.presetFolder().getChildFile ("Copy Of It.preset");
    file.copyFileTo (copy);
    Access::loadPresetFile (e, copy);
    EXPECT_EQ (labelText (e), "Copy Of It");
}

TEST (PresetBrowser, TheMenuOffersDefaultTheFactorySetAndTheUserFiles)
{
    PanelFixture f;
    auto& e = *f.editor;

    // The fixture records the menu, so the test can read its items and answer through onResult
    // with the ID a user would have picked.
    Access::openPresetMenu (e);
    ASSERT_EQ (f.menus.size(), 1u);
    auto lines = linesOf (f.menus[0].menu);
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_EQ (lines[0].itemID, 1);
    EXPECT_EQ (lines[0].text, "Default");
    EXPECT_EQ (lines[1].text, "Factory");
    EXPECT_EQ (lines[2].itemID, 3);
    EXPECT_EQ (lines[2].text, "User (empty)");
    EXPECT_EQ (f.menus[0].options.getTargetComponent()->getComponentID(), "presetOpen");

    const char* categories[] = {"Pellan Sound", "Grindmoor", "K.L.", "MOTHVALLEY", "Quill Harbor"};
    ASSERT_EQ (lines[1].children.size(), std::size (categories));
    // Runs on across the categories: IDs may not restart or leave a gap between submenus, and it
    // ends at 1000 + 33 = 1033.
    int expectedID = 1000;
    for (size_t i = 0; i < std::size (categories); ++i)
    {
        EXPECT_EQ (lines[1].children[i].text, categories[i]);
        for (const auto& item : lines[1].children[i].children)
        {
            EXPECT_EQ (item.itemID, expectedID++) << item.text;
            EXPECT_TRUE (item.enabled);
        }
    }
    EXPECT_EQ (expectedID, 1000 + factoryCount);

    // "User (empty)" does nothing.
    f.setValue ("ampProfile", 3.0f);
    // 3 is the ID of the placeholder item, 0 what a JUCE menu reports when it is closed without a
    // choice.
    f.menus[0].onResult (3);
    f.menus[0].onResult (0);
    EXPECT_EQ (f.value ("ampProfile"), 3.0f);

    // With files: a "User" menu in name order; a factory item applies its preset.
    savedPreset (f, "b", 2.0f);
    savedPreset (f, "a", 4.0f);
    // One has the wrong extension, the other is a folder with the right one; neither may become an
    // item.
    writeFile (f.presetFolder().getChildFile ("not a preset.txt"), "<PARAMS/>");
    f.presetFolder().getChildFile ("folder.preset").createDirectory();
    Access::openPresetMenu (e);
    lines = linesOf (f.menus.back().menu);
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_EQ (lines[2].text, "User");
    ASSERT_EQ (lines[2].children.size(), 2u);
    EXPECT_EQ (lines[2].children[0].text, "a");
    EXPECT_EQ (lines[2].children[0].itemID, 2000);
    EXPECT_EQ (lines[2].children[1].text, "b");

    // User items count from 2000: 2001 is the second file, and 2002 is one past the two there are.
    f.menus.back().onResult (2001);
    EXPECT_EQ (labelText (e), "b");
    EXPECT_NEAR (f.value ("ampProfile"), 2.0f, 1e-3f);
    f.menus.back().onResult (2002); // past the files: nothing
    EXPECT_EQ (labelText (e), "b");
    f.menus.back().onResult (1007);
    EXPECT_EQ (labelText (e), "Swede");
    f.menus.back().onResult (1000 + factoryCount); // past the factory set: nothing
    EXPECT_EQ (labelText (e), "Swede");
}

TEST (PresetBrowser, FilesSortIgnoringCaseWithTheExtension)
{
    // The files hold no parameters and would be refused on loading, yet they are listed: the list
    // goes by name and does not judge the content.
    PanelFixture f;
    for (const auto* name : {"b", "a", "a b", "B2", "A1"})
        writeFile (f.presetFolder().getChildFile (juce::String (name) + ".preset"), "<PARAMS/>");
    // The comparison reaches the extension: in "a.preset" and "A1.preset" the second characters
    // are a dot (0x2e) and a 1 (0x31), so "a" comes before "A1".
    juce::StringArray names;
    for (const auto& file : Access::listUserPresets (*f.editor))
        names.add (file.getFileNameWithoutExtension());
    // The blank sorts before the dot of ".preset"; upper-case B after lower-case a.
    EXPECT_EQ (names, juce::StringArray ({"a b", "a", "A1", "b", "B2"}));
}

TEST (PresetBrowser, NextAndPreviousStepThroughEveryPresetAndWrap)
{
    PanelFixture f;
    auto& e = *f.editor;

    // From "Default": next is the first entry, previous the last factory preset when there are no files.
    ASSERT_EQ (Access::currentPresetName (e), "Default");
    Access::next (e);
    EXPECT_EQ (labelText (e), "Almost Clean");
    EXPECT_EQ (Access::currentPresetIndex (e), 0);
    Access::previous (e);
    EXPECT_EQ (labelText (e), "SONIC WRECKAGE");
    EXPECT_EQ (Access::currentPresetIndex (e), factoryCount - 1);
    Access::next (e);
    EXPECT_EQ (labelText (e), "Almost Clean") << "next on the last entry wraps to the first";

    Access::choosePresetMenuItem (e, 1);
    Access::previous (e);
    EXPECT_EQ (labelText (e), "SONIC WRECKAGE");

    // User files follow the factory set.
    const auto lead = savedPreset (f, "Lead", 8.0f);
    savedPreset (f, "Rhythm", 3.0f);
    Access::choosePresetMenuItem (e, 1);
    Access::previous (e);
    EXPECT_EQ (labelText (e), "Rhythm");
    // "Lead" is at 33 and "Rhythm" at 34, the last entry, so previous from "Default" lands on 34.
    EXPECT_EQ (Access::currentPresetIndex (e), factoryCount + 1);
    EXPECT_NEAR (f.value ("ampProfile"), 3.0f, 1e-3f);
    Access::previous (e);
    EXPECT_EQ (labelText (e), "Lead");
    Access::next (e);
    // From "Lead" at 33 the first step gives 34, the second passes the end and wraps to 0.
    Access::next (e);
    EXPECT_EQ (labelText (e), "Almost Clean");

    // A preset chosen from the menu: the step goes from the first entry of that name.
    Access::choosePresetMenuItem (e, 1000 + 7);
    Access::next (e);
    EXPECT_EQ (labelText (e), "Yeah Thats Nice");

    // A save under a new name keeps the index; the step goes on from the applied entry.
    Access::savePresetFile (e, "Zed", f.presetFolder().getChildFile ("Zed.preset"));
    EXPECT_EQ (labelText (e), "Zed");
    // "Zed" itself is now last in the list, at 35. A step by name from there would wrap to "Almost
    // Clean"; the kept index leads to the entry after "Yeah Thats Nice" instead.
    Access::next (e);
    EXPECT_EQ (labelText (e), "Yeah Thats Not Nice");

    // With the index unknown, the step goes from the first entry of the saved name.
    Access::currentPresetIndex (e) = -1;
    Access::savePresetFile (e, "Zed", f.presetFolder().getChildFile ("Zed.preset"));
    // Found by name at 35, so previous gives 34.
    Access::previous (e);
    EXPECT_EQ (labelText (e), "Rhythm");

    // A file that fails to load leaves the name, but the position still moves.
    writeFile (lead, "not xml at all");
    // The next entry is 33, the damaged "Lead". If a failed load left the position alone, each
    // further step would meet the same file again and never get past it.
    Access::currentPresetIndex (e) = factoryCount - 1;
    Access::next (e);
    EXPECT_EQ (Access::currentPresetIndex (e), factoryCount);
    EXPECT_EQ (labelText (e), "Rhythm");
}

TEST (PresetBrowser, AUserFileNamedLikeAFactoryPresetIsReachedOnlyByStepping)
{
    PanelFixture f;
    auto& e = *f.editor;
    // The save also sets the live value to 2.5; choosing "Default" moves it away, so the 2.5 read
    // below comes from the file.
    savedPreset (f, "Swede", 2.5f);
    Access::choosePresetMenuItem (e, 1);

    Access::previous (e);
    EXPECT_EQ (labelText (e), "Swede");
    EXPECT_EQ (Access::currentPresetIndex (e), factoryCount);
    EXPECT_NEAR (f.value ("ampProfile"), 2.5f, 1e-3f) << "the user's file, not the factory preset";
    Access::next (e);
    EXPECT_EQ (labelText (e), "Almost Clean");

    // By name the factory entry comes first.
    Access::currentPresetIndex (e) = -1;
    Access::currentPresetName (e) = "Swede";
    // Starting from the user's file, the last entry, would wrap to "Almost Clean"; the result
    // shows that the search by name stopped at the factory entry.
    Access::next (e);
    EXPECT_EQ (labelText (e), "Yeah Thats Nice");
}

TEST (PresetBrowser, PresetFilesAreUntrustedInput)
{
    PanelFixture f;
    auto& e = *f.editor;
    const auto folder = f.presetFolder();

    juce::String deep;
    // 5000 elements opened and not closed: a parser that calls itself for each level could use up
    // the stack.
    for (int i = 0; i < 5000; ++i)
        deep << "<a>";
    // Each text breaks one rule: nesting too deep, an entity that refers to itself and would
    // expand without end, the same attribute twice, no markup, nothing at all, a tag cut off, the
    // wrong root, or the right root with no PARAM in it.
    const struct
    {
        const char* name;
        juce::String text;
    } refused[] = {
        {"deep", "<PARAMS>" + deep},
        {"entities",
         "<!DOCTYPE PARAMS [<!ENTITY a \"&a;\">]><PARAMS><PARAM id=\"ampProfile\" value=\"&a;\"/></PARAMS>"},
        {"repeated", "<PARAMS><PARAM id=\"ampProfile\" id=\"pre\" value=\"2\"/></PARAMS>"},
        {"not xml", "ampProfile = 2"},
        {"empty", ""},
        {"cut", "<PARAMS><PARAM id=\"ampProfile\" value=\"2\""},
        // Another kind of document: its tree would be saved under its own root and refused on restore.
        {"other root", "<SOMETHING><PARAM id=\"ampProfile\" value=\"2\"/></SOMETHING>"},
        {"no parameters", "<PARAMS vorteLuxCurrentPresetName=\"x\"/>"},
    };
    for (const auto& c : refused)
    {
        // Set anew in each round to values that the files do not hold: a refused file must leave
        // parameter and name as they were, with nothing half applied.
        f.setValue ("ampProfile", 3.0f);
        Access::currentPresetName (e) = "Before";
        const auto file = writeFile (folder.getChildFile (juce::String (c.name) + ".preset"), c.text);
        Access::loadPresetFile (e, file);
        EXPECT_EQ (f.value ("ampProfile"), 3.0f) << c.name;
        EXPECT_EQ (Access::currentPresetName (e), "Before") << c.name;
    }

    // Invalid UTF-8 is read as the framework reads any file, then checked.
    {
        juce::MemoryBlock bytes;
        // 0xff and 0xfe never occur in valid UTF-8. They sit in the value of "x", and the file is
        // still applied: ampProfile goes from 3, left by the loop, to 2.
        const char text[] =
            "<PARAMS><PARAM id=\"ampProfile\" value=\"2\"/><PARAM id=\"x\" value=\"\xff\xfe\"/></PARAMS>";
        bytes.append (text, sizeof (text) - 1);
        const auto file = folder.getChildFile ("bytes.preset");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        Access::loadPresetFile (e, file);
        EXPECT_NEAR (f.value ("ampProfile"), 2.0f, 1e-3f);
    }

    // Values that are not numbers give the parameter its default; out-of-range ones are limited.
    f.setValue ("pre", 5.0f);
    writeFile (folder.getChildFile ("odd values.preset"),
               "<PARAMS><PARAM id=\"pre\" value=\"nan\"/><PARAM id=\"ampProfile\" value=\"1e300\"/>"
               "<PARAM id=\"eq_low\" value=\"-40\"/><PARAM id=\"gate\" value=\"inf\"/></PARAMS>");
    Access::loadPresetFile (e, folder.getChildFile ("odd values.preset"));
    EXPECT_EQ (Access::currentPresetName (e), "odd values");
    // pre was 5 before, so the 0 comes from the load. 1e300 is too large for a float and ends at
    // 6; that is below the 8.5 that loads further down, so it was not cut to the top of the range.
    // -40 is an ordinary number and is limited to -12.
    EXPECT_EQ (f.value ("pre"), 0.0f);
    EXPECT_EQ (f.value ("ampProfile"), 6.0f);
    EXPECT_EQ (f.value ("eq_low"), -12.0f);
    EXPECT_NEAR (f.value ("gate"), -66.6f, 1e-3f);

    // An older file migrates.
    writeFile (folder.getChildFile ("old.preset"),
               "<PARAMS><PARAM id=\"pedalProfile\" value=\"2\"/><PARAM id=\"pedalMix\" value=\"0.4\"/>"
               "<PARAM id=\"fx2Type\" value=\"4\"/><PARAM id=\"fxStereo\" value=\"0\"/></PARAMS>");
    Access::loadPresetFile (e, folder.getChildFile ("old.preset"));
    EXPECT_EQ (Access::currentPresetName (e), "old");
    // pedalProfile 2 sets p2On and pedalChain to 2, and the old mix of 0.4 arrives in p2Mix.
    // fx2Type 4 becomes type 2 with fx2Shimmer set, and fxStereo arrives as fxEchoStereo.
    EXPECT_EQ (f.value ("p2On"), 1.0f);
    EXPECT_NEAR (f.value ("p2Mix"), 0.4f, 1e-4f);
    EXPECT_EQ (f.value ("pedalChain"), 2.0f);
    EXPECT_EQ (f.value ("fx2Type"), 2.0f);
    EXPECT_EQ (f.value ("fx2Shimmer"), 1.0f);
    EXPECT_EQ (f.value ("fxEchoStereo"), 0.0f);

    // A UTF-16 file with its byte-order mark reads like any other.
    {
        const juce::String text ("<PARAMS><PARAM id=\"ampProfile\" value=\"8.5\"/></PARAMS>");
        juce::MemoryOutputStream utf16;
        // 0xff 0xfe marks little-endian UTF-16, and writeShort writes the low byte first to match.
        // The text is plain ASCII, so one 16-bit unit per character is enough.
        utf16.writeByte ((char)0xff);
        utf16.writeByte ((char)0xfe);
        for (const auto character : text)
            utf16.writeShort ((short)character);
        const auto file = folder.getChildFile ("wide.preset");
        file.replaceWithData (utf16.getData(), utf16.getDataSize());
        Access::loadPresetFile (e, file);
        EXPECT_NEAR (f.value ("ampProfile"), 8.5f, 1e-3f);
    }

    // Loading never changes the bindings or the user's impulse response.
    auto& mappings = f.processor.midiMappings;
    const int gate = mappings.indexOfTargetId ("gate");
    // Gives "gate" a binding of its own, so that both losing it and gaining the file's binding for
    // "pre" would show.
    mappings.targets[(size_t)gate].key = 8;
    // The PARAM has to be there: a file without one is refused as a whole, and the checks below
    // would then prove nothing.
    writeFile (folder.getChildFile ("with bindings.preset"),
               "<PARAMS customIrPath=\"/elsewhere/x.wav\"><PARAM id=\"ampProfile\" value=\"4\"/>"
               "<MidiMappings><Binding parameter=\"pre\" key=\"9\"/></MidiMappings></PARAMS>");
    Access::loadPresetFile (e, folder.getChildFile ("with bindings.preset"));
    EXPECT_EQ (mappings.targets[(size_t)gate].key.load(), 8);
    EXPECT_EQ (mappings.targets[(size_t)mappings.indexOfTargetId ("pre")].key.load(), 0);
    EXPECT_EQ (f.processor.getCustomIrPath(), "");

    // A missing file or a folder is not applied.
    Access::currentPresetName (e) = "Before";
    Access::loadPresetFile (e, folder.getChildFile ("missing.preset"));
    folder.getChildFile ("dir.preset").createDirectory();
    Access::loadPresetFile (e, folder.getChildFile ("dir.preset"));
    EXPECT_EQ (Access::currentPresetName (e), "Before");
}

// A preset file is read up to a bound, whatever size it claims or reaches while it is read.
TEST (PresetBrowser, PresetFilesAreReadUpToABoundedSize)
{
    PanelFixture f;
    auto& e = *f.editor;
    const auto saved = savedPreset (f, "Sized", 2.0f).loadFileAsString();
    ASSERT_TRUE (saved.isNotEmpty());

    const auto padded = [&] (const char* name, juce::int64 size)
    {
        const auto file = f.presetFolder().getChildFile (juce::String (name) + ".preset");
        // The rest is filled with blanks, since white space after the root element is valid XML
        // and only the size can then decide; the zero bytes from setSize would not be. size must
        // not be below the text's length, or setSize would cut the text.
        juce::MemoryBlock bytes (saved.toRawUTF8(), saved.getNumBytesAsUTF8());
        bytes.setSize ((size_t)size, true);
        for (auto i = (size_t)saved.getNumBytesAsUTF8(); i < bytes.getSize(); ++i)
            bytes[i] = ' ';
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    };

    f.setValue ("ampProfile", 7.0f);
    Access::loadPresetFile (e, padded ("over", preset_files::maximumFileBytes + 1));
    EXPECT_NEAR (f.value ("ampProfile"), 7.0f, 1e-3f) << "one byte over the bound";
    Access::loadPresetFile (e, padded ("within", preset_files::maximumFileBytes));
    EXPECT_NEAR (f.value ("ampProfile"), 2.0f, 1e-3f) << "at the bound";

#if JUCE_LINUX
    // A file that tells no size and never ends.
    f.setValue ("ampProfile", 7.0f);
    // Its reported size cannot serve as the check; the reading itself has to stop at the bound, or
    // this call would not return.
    Access::loadPresetFile (e, juce::File ("/dev/zero"));
    EXPECT_NEAR (f.value ("ampProfile"), 7.0f, 1e-3f);
#endif
}

// Names that Windows keeps for devices are refused in the save dialog, with its message.
TEST (PresetBrowser, NamesWindowsReservesAreRefusedWhenSaving)
{
    PanelFixture f;
    auto& e = *f.editor;
    // Types a name into the real dialog and confirms. The message run delivers the click, after
    // which the notice or the file is there.
    const auto save = [&] (const juce::String& name)
    {
        Access::save (e);
        auto* dialog = onlyDialog (f);
        EXPECT_NE (dialog, nullptr);
        if (dialog == nullptr)
            return;
        dialog->getTextField().setText (name);
        dialog->getOkButton().triggerClick();
        EditorFixture::runMessages();
    };

    for (const auto* reserved : {"CON", "con", "Prn", "aux", "NUL", "COM1", "com9", "LPT1", "lpt9", "Aux "})
    {
        const auto before = f.notices.size();
        save (reserved);
        ASSERT_EQ (f.notices.size(), before + 1) << reserved;
        EXPECT_EQ (f.notices.back().title, "Save Preset");
        // The blank of "Aux " is trimmed in the message, while the case stays as typed.
        EXPECT_EQ (f.notices.back().message, "The name \"" + juce::String (reserved).trim()
                                                 + "\" is reserved by Windows for a device. Please choose another name.");
        EXPECT_EQ (f.notices.back().icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (onlyDialog (f), nullptr);
    }
    EXPECT_TRUE (Access::listUserPresets (e).isEmpty()) << "nothing was written";

    // With any extension, and only those names.
    for (const auto* reserved : {"AUX.txt", "nul.", "com3.a.b", "CON ."})
        EXPECT_EQ (preset_files::fileFor (f.presetFolder(), reserved), juce::File()) << reserved;
    // A reserved name must match as a whole: "Console" and "CON 2" only begin like one, "COM10"
    // has a digit too many, "COM0" has a digit outside 1 to 9 and "LPT" has none. These go through
    // the dialog; the dotted names above are put to fileFor directly, because the name field drops
    // dots.
    for (const auto* allowed : {"CON 2", "Console", "COM10", "COM0", "LPT", "Nullify"})
    {
        const auto before = f.notices.size();
        save (allowed);
        EXPECT_EQ (f.notices.size(), before) << allowed;
        EXPECT_TRUE (f.presetFolder().getChildFile (juce::String (allowed) + ".preset").existsAsFile()) << allowed;
    }
}

TEST (PresetBrowser, TheSaveDialogNamesAndOverwrites)
{
    PanelFixture f;
    auto& e = *f.editor;

    // "Default" current: the dialog opens empty.
    Access::save (e);
    auto* dialog = onlyDialog (f);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTitle(), "Save Preset");
    EXPECT_FALSE (dialog->isMessageDialog());
    EXPECT_EQ (dialog->getTextField().getText(), "");

    // Blanks only: "untitled".
    dialog->getTextField().setText ("   ");
    dialog->getOkButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_EQ (onlyDialog (f), nullptr);
    EXPECT_TRUE (f.presetFolder().getChildFile ("untitled.preset").existsAsFile());
    EXPECT_EQ (labelText (e), "untitled");

    // Another name current: the dialog opens with it, filtered and cut to 23 characters.
    Access::currentPresetName (e) = "A very, very long preset name!";
    Access::save (e);
    // Without the comma and the exclamation mark 28 characters remain, and 23 end exactly after
    // "preset".
    EXPECT_EQ (onlyDialog (f)->getTextField().getText(), "A very very long preset");
    onlyDialog (f)->getCancelButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_EQ (onlyDialog (f), nullptr);

    // An existing name asks first; Cancel leaves the file and the name.
    f.setValue ("ampProfile", 2.0f);
    const auto file = savedPreset (f, "Lead", 2.0f);
    const auto before = file.loadFileAsString();
    // savedPreset made "Lead" current and left the value at 2. Another name and another value let
    // the checks tell a cancelled save from a finished one.
    Access::currentPresetName (e) = "Something";
    f.setValue ("ampProfile", 8.0f);
    Access::save (e);
    onlyDialog (f)->getTextField().setText ("Lead");
    onlyDialog (f)->getOkButton().triggerClick();
    // This run closes the name dialog and opens the question, so onlyDialog finds a single one
    // again.
    EditorFixture::runMessages();
    auto* question = onlyDialog (f);
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->isMessageDialog());
    EXPECT_EQ (question->getTitle(), "Overwrite preset?");
    EXPECT_EQ (question->getMessage(), "A preset named \"Lead\" already exists. Overwrite?");
    EXPECT_EQ (question->getOkButton().getButtonText(), "Overwrite");
    question->getCancelButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (Access::currentPresetName (e), "Something");

    // Overwrite replaces it.
    Access::save (e);
    onlyDialog (f)->getTextField().setText ("Lead");
    onlyDialog (f)->getOkButton().triggerClick();
    EditorFixture::runMessages();
    onlyDialog (f)->getOkButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_EQ (onlyDialog (f), nullptr);
    EXPECT_NE (file.loadFileAsString(), before);
    EXPECT_EQ (labelText (e), "Lead");
    // "Default" comes in between, so the 8 must be read from the file and is not just the live
    // value.
    Access::choosePresetMenuItem (e, 1);
    Access::loadPresetFile (e, file);
    EXPECT_NEAR (f.value ("ampProfile"), 8.0f, 1e-3f);
}

TEST (PresetBrowser, RemovingAskesFirstAndOnlyForUserPresets)
{
    PanelFixture f;
    auto& e = *f.editor;

    // A new editor is on "Default", which has no file; the refusal is a notice and no dialog
    // opens.
    Access::remove (e);
    ASSERT_EQ (f.notices.size(), 1u);
    EXPECT_EQ (f.notices[0].title, "Remove Preset");
    EXPECT_EQ (f.notices[0].message, "No user preset is currently loaded.");
    EXPECT_EQ (f.notices[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (onlyDialog (f), nullptr);

    Access::choosePresetMenuItem (e, 1000); // a factory preset
    Access::remove (e);
    ASSERT_EQ (f.notices.size(), 2u);
    EXPECT_EQ (f.notices[1].message, "The current preset is not a user preset and cannot be removed.");

    // A user preset: asked, and Cancel keeps it.
    const auto file = savedPreset (f, "Lead", 7.0f);
    Access::remove (e);
    auto* question = onlyDialog (f);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getTitle(), "Remove Preset");
    EXPECT_EQ (question->getMessage(), "Are you sure you want to remove \"Lead\"?");
    EXPECT_EQ (question->getOkButton().getButtonText(), "Remove");
    question->getCancelButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_TRUE (file.existsAsFile());

    // Remove: the file goes and "Default" is in force.
    Access::remove (e);
    onlyDialog (f)->getOkButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (labelText (e), "Default");
    EXPECT_EQ (Access::currentPresetIndex (e), -1);
    EXPECT_NEAR (f.value ("ampProfile"), defaultPresetAmpProfile, 1e-3f);

    // A user file bearing a factory preset's name is offered while that name is current.
    savedPreset (f, "Swede", 2.0f);
    // The factory preset is applied, but the removal looks for a user file by the current name and
    // so finds the user's "Swede".
    Access::choosePresetMenuItem (e, 1000 + 7);
    ASSERT_EQ (labelText (e), "Swede");
    Access::remove (e);
    ASSERT_NE (onlyDialog (f), nullptr);
    onlyDialog (f)->getCancelButton().triggerClick();
    EditorFixture::runMessages();

    // Found ignoring case but compared exactly: the file goes, the name stays.
    const auto lower = savedPreset (f, "quiet", 2.0f);
    Access::currentPresetName (e) = "QUIET";
    // The search ignores case and finds quiet.preset. The removed name is then compared with
    // "QUIET" exactly and does not match, so "Default" is not applied.
    Access::remove (e);
    onlyDialog (f)->getOkButton().triggerClick();
    EditorFixture::runMessages();
    EXPECT_FALSE (lower.existsAsFile());
    EXPECT_EQ (Access::currentPresetName (e), "QUIET");
}

TEST (PresetBrowser, TheEditorFindsTheCurrentPresetWhenItOpens)
{
    PanelFixture f;
    auto& e = *f.editor;

    // The name the state carries.
    Access::choosePresetMenuItem (e, 1000 + 4);
    // Only the name is taken over: the index is -1, though the preset has a place in the list.
    Access::identifyStartupPreset (e);
    EXPECT_EQ (Access::currentPresetName (e), "Ocean Waves");
    EXPECT_EQ (Access::currentPresetIndex (e), -1);

    // No name in the state: a user file holding exactly the state.
    f.processor.parameters.state.removeProperty ("vorteLuxCurrentPresetName", nullptr);
    // The property must be gone before the copy, or the written file would carry the name and
    // differ from the live state.
    const auto state = f.processor.parameters.copyState();
    const auto xml = state.createXml();
    xml->writeTo (f.presetFolder().getChildFile ("Exact.preset"));
    // Sorts before "Exact", so a search that simply took the first file would be caught, and the
    // match is at 33 + 1 = 34.
    writeFile (f.presetFolder().getChildFile ("Another.preset"), "<PARAMS/>");
    Access::identifyStartupPreset (e);
    EXPECT_EQ (Access::currentPresetName (e), "Exact");
    EXPECT_EQ (Access::currentPresetIndex (e), factoryCount + 1);

    // Nothing matches: "Default".
    f.presetFolder().getChildFile ("Exact.preset").deleteFile();
    // "Another" is still there but holds different content, so the presence of a user file is not
    // enough.
    Access::identifyStartupPreset (e);
    EXPECT_EQ (Access::currentPresetName (e), "Default");
    EXPECT_EQ (Access::currentPresetIndex (e), -1);
}
