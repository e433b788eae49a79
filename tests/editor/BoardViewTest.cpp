/*
 * Drives the pedal board of an editor with made-up mouse events and compares the slots it shows,
 * the parameters it wrote and the menus it asked for. The fixture catches the popup menus, so a
 * test reads the items and then plays the user by calling the caught answer with an item ID. Edits
 * run from the mouse through the slots to the parameters; host changes run from pedalChain through
 * the timer callback, or a sync, to the slots. A chain value reads as hex digits with slot 0
 * lowest, a digit being the pedal's index plus one and 0 an empty slot.
 */
#include "tests/editor/BoardTestAccess.h"

#include <gtest/gtest.h>

#include <map>

// The pedal board as the user works it: hovering, pressing, dragging, the slot buttons and the two
// menus, with the routing parameters each edit writes; and the slots following the host.
namespace
{
using Access = BoardTestAccess;
using Slots = std::array<int, 4>;
using namespace board_pedals;
const char* const routingIds[] = {"pedalChain", "pedalBoard", "pedalSlots", "pedalOrder"};

// Counts the gestures and value changes of a set of parameters.
struct ParameterWatch : juce::AudioProcessorParameter::Listener
{
    ParameterWatch (VORTELUXAudioProcessor& p, std::initializer_list<const char*> ids) : processor (p)
    {
        for (const auto* id : ids)
        {
            auto* parameter = processor.parameters.getParameter (id);
            parameter->addListener (this);
            names[parameter->getParameterIndex()] = id;
        }
    }
    ~ParameterWatch() override
    {
        for (const auto& [index, id] : names)
            processor.parameters.getParameter (id)->removeListener (this);
    }
    void parameterValueChanged (int index, float) override
    {
        // This map gains entries here and nowhere else, because the tests do not index it. That is
        // why changes.empty() can stand for no change at all.
        ++changes[names[index]];
        // A gesture's start raises gestureOpen and its end lowers it, so 0 means that this change
        // came without a gesture around it.
        if (gestureOpen[names[index]] == 0)
            ++changesOutsideGesture[names[index]];
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        (starting ? begins : ends)[names[index]] += 1;
        gestureOpen[names[index]] += starting ? 1 : -1;
    }

    VORTELUXAudioProcessor& processor;
    std::map<int, juce::String> names;
    std::map<juce::String, int> changes, changesOutsideGesture, begins, ends, gestureOpen;
};

struct BoardFixture : BoardPageFixture
{
    // A caught menu waits for nobody: the test calls answer when it likes, even twice or after the
    // editor is gone.
    BoardFixture() : BoardPageFixture (0) { menu.catchFrom (*editor); }

    void setBoard (int chain)
    {
        setValue ("pedalChain", (float)chain);
        // The sync takes the new chain into the slots at once, so a test need not call the timer
        // first.
        Access::sync (*editor);
    }

    Slots slots() { return Access::slots (*editor); }

    void press (juce::Point<int> at, bool rightButton = false)
    {
        downAt = at;
        editor->mouseDown (event (at, at, rightButton));
    }
    void dragTo (juce::Point<int> at) { editor->mouseDrag (event (at, downAt)); }
    void release (juce::Point<int> at) { editor->mouseUp (event (at, downAt)); }
    // The button flag reaches the press alone and the release is built without it, so these tests
    // rely on a right click being recognised in mouseDown.
    void click (juce::Point<int> at, bool rightButton = false)
    {
        press (at, rightButton);
        release (at);
    }
    void moveTo (juce::Point<int> at) { editor->mouseMove (event (at, at)); }

    juce::Point<int> downAt;
    CaughtMenu menu;
};

// Points on the board at the design size, for Scream in slot 0.
const juce::Point<int> screamBody{200, 800}, screamRemove{462, 361}, screamReplace{416, 361};
const juce::Point<int> slot1Body{700, 800};
} // namespace

TEST (BoardView, OpensWithScreamAloneAndFollowsTheHostsChain)
{
    BoardFixture f;
    auto& e = *f.editor;
    EXPECT_EQ (f.slots(), (Slots{scream, empty, empty, empty}));
    EXPECT_TRUE (Access::pedalUnits (e)[scream].knobs[0]->isVisible());
    EXPECT_FALSE (Access::pedalUnits (e)[snarl].knobs[0]->isVisible());

    // The host writes a new chain: one timer tick later the slots and the units follow it.
    f.moveTo ({700, 800});
    ASSERT_EQ (Access::hoverSlot (e), 1);
    f.setValue ("pedalChain", (float)0x0236); // OD-X, Hyper, Snarl
    e.timerCallback();
    EXPECT_EQ (f.slots(), (Slots{odx, hyper, snarl, empty}));
    // Slot 1 now holds Hyper, so the hover found while it was empty is dropped although the mouse
    // has not moved.
    EXPECT_EQ (Access::hoverSlot (e), -1);
    EXPECT_FALSE (Access::pedalUnits (e)[scream].knobs[0]->isVisible());
    EXPECT_TRUE (Access::pedalUnits (e)[odx].knobs[0]->isVisible());
    // A unit's x is its slot's left edge plus an offset that depends on the pedal: slot 1 starts
    // at 520 and Hyper sits 27 further right.
    EXPECT_EQ (Access::pedalUnits (e)[hyper].x, 520 + 27);

    // A repeated pedal leaves its later slot empty.
    f.setValue ("pedalChain", (float)0x1111);
    e.timerCallback();
    EXPECT_EQ (f.slots(), (Slots{scream, empty, empty, empty}));
}

// Item IDs are 100 plus the pedal's index, so Hyper, index 2, is 102. The header and the five
// pedals not on the board make up the six items.
TEST (BoardView, AddMenuOffersThePedalsNotOnTheBoard)
{
    BoardFixture f;
    f.setBoard (0x0021);                                            // Scream, Snarl
    f.click (f.editor->toScreen ({1200, 700, 0, 0}).getPosition()); // slot 2's empty body
    ASSERT_EQ (f.menu.count, 1);
    ASSERT_EQ (f.menu.items.size(), 6u);
    EXPECT_TRUE (f.menu.items[0].header);
    EXPECT_EQ (f.menu.items[0].text, juce::String ("ADD A PEDAL TO SLOT 3"));
    EXPECT_EQ (f.menu.items[1].text, juce::String ("HYPER   (orange fuzz)"));
    EXPECT_EQ (f.menu.items[1].itemID, 102);
    EXPECT_EQ (f.menu.items[1].colour, juce::Colour (0xFFE8763A));
    EXPECT_EQ (f.menu.items[3].text, juce::String ("MERCILESS DRIVE   (Mox Audio, hot overdrive)"));
    EXPECT_EQ (f.menu.items[5].text, juce::String ("SWOLE   (swollen pickle fuzz)"));
    EXPECT_EQ (f.menu.items[5].itemID, 106);

    ParameterWatch watch (f.processor, {"pedalChain", "pedalBoard", "pedalSlots", "pedalOrder", "p7On"});
    f.menu.answer (106);
    EXPECT_EQ (f.slots(), (Slots{scream, snarl, swole, empty}));
    // Swole has index 6 and so puts digit 7 into slot 2, turning 0x0021 into 0x0721. Its on switch
    // is numbered from 1 as well, hence p7On.
    EXPECT_EQ (f.value ("pedalChain"), (float)0x0721);
    EXPECT_EQ (f.value ("p7On"), 1.0f);
    for (const auto* id : routingIds)
    {
        EXPECT_EQ (watch.begins[id], 1) << id;
        EXPECT_EQ (watch.ends[id], 1) << id;
        EXPECT_EQ (watch.changesOutsideGesture[id], 0) << id;
    }
    EXPECT_EQ (watch.begins["p7On"], 0) << "the on switch is written without a gesture";
    EXPECT_TRUE (Access::pedalUnits (*f.editor)[swole].footswitch->isVisible());
}

TEST (BoardView, AFullBoardsMenusOfferOnlyThePedalsLeft)
{
    BoardFixture f;
    f.setBoard (0x4321);
    f.click ({1700, 800}, true);
    ASSERT_EQ (f.menu.count, 1);
    const juce::StringArray expected{"REPLACE CHAOS WITH",
                                     "MERCILESS DRIVE   (Mox Audio, hot overdrive)",
                                     "MERCILESS OD-X   (Mox Audio, modified overdrive)",
                                     "SWOLE   (swollen pickle fuzz)",
                                     "",
                                     "Remove CHAOS from the board"};
    EXPECT_EQ (f.menu.texts(), expected);
    f.menu.answer (0); // dismissed
    EXPECT_EQ (f.slots(), (Slots{scream, snarl, hyper, chaos}));
    f.menu.answer (104);
    EXPECT_EQ (f.slots(), (Slots{scream, snarl, hyper, merciless}));
    // This parameter packs the slots in base 7 with slot 0 lowest: the digits 1, 2, 3 and 5 give 1
    // + 14 + 147 + 1715 = 1877.
    EXPECT_EQ (f.value ("pedalBoard"), (float)(1 + 2 * 7 + 3 * 49 + 5 * 343));
}

TEST (BoardView, SlotMenuReplacesOrRemovesThePedal)
{
    BoardFixture f;
    // The switch is raised first, so that reading 0 further down proves that the replacement
    // turned Scream off.
    f.setValue ("p1On", 1.0f);
    f.click (screamReplace);
    ASSERT_EQ (f.menu.count, 1);
    const auto texts = f.menu.texts();
    EXPECT_EQ (texts[0], juce::String ("REPLACE SCREAM WITH"));
    EXPECT_EQ (texts[1], juce::String ("SNARL   (yellow distortion)"));
    EXPECT_TRUE (f.menu.items[7].separator);
    EXPECT_EQ (texts[8], juce::String ("Remove SCREAM from the board"));
    EXPECT_EQ (f.menu.items[8].itemID, 200);

    f.menu.answer (103); // Chaos
    EXPECT_EQ (f.slots(), (Slots{chaos, empty, empty, empty}));
    EXPECT_EQ (f.value ("p1On"), 0.0f);
    EXPECT_EQ (f.value ("p4On"), 1.0f);
    EXPECT_EQ (f.value ("pedalChain"), 4.0f);

    // A right click anywhere on the occupied slot opens the same menu; its remove item empties it.
    f.click (screamBody, true);
    ASSERT_EQ (f.menu.count, 2);
    EXPECT_EQ (f.menu.texts()[0], juce::String ("REPLACE CHAOS WITH"));
    f.menu.answer (200);
    EXPECT_EQ (f.slots(), (Slots{empty, empty, empty, empty}));
    EXPECT_EQ (f.value ("p4On"), 0.0f);
    EXPECT_EQ (f.value ("pedalChain"), 0.0f);
}

TEST (BoardView, ASlotMenuAnswerCountsOnlyWhileTheSlotHoldsItsPedal)
{
    BoardFixture f;
    Access::showPedalSlotMenu (*f.editor, 0);
    auto answer = f.menu.answer;
    f.setValue ("pedalChain", 2.0f); // the host puts Snarl there meanwhile
    f.editor->timerCallback();
    // The menu was opened for Scream, but slot 0 holds Snarl by now. Carrying out the removal
    // would take away a pedal the user did not pick.
    answer (200);
    EXPECT_EQ (f.slots(), (Slots{snarl, empty, empty, empty}));

    // No menu for an empty slot or a slot that does not exist.
    Access::showPedalSlotMenu (*f.editor, 1);
    Access::showPedalSlotMenu (*f.editor, 7);
    EXPECT_EQ (f.menu.count, 1);
}

TEST (BoardView, AMenuAnswerAfterTheEditorClosedDoesNothing)
{
    BoardFixture f;
    Access::showAddPedalMenu (*f.editor, 1);
    auto answer = f.menu.answer;
    f.editor.reset();
    // The copied answer outlives its editor and has to notice that before touching anything. Acted
    // upon, ID 101 would put Snarl into slot 1 and raise p2On, which the two values below rule
    // out.
    answer (101);
    EXPECT_EQ (f.value ("pedalChain"), 1.0f);
    EXPECT_EQ (f.value ("p2On"), 0.0f);
}

TEST (BoardView, RemoveButtonEmptiesTheSlotOnlyWhenReleasedOverIt)
{
    BoardFixture f;
    f.setValue ("p1On", 1.0f);

    f.press (screamRemove);
    // The release lands on the neighbouring button, and neither the removal nor the replace menu
    // may follow from it.
    f.release (screamReplace);
    EXPECT_EQ (f.slots(), (Slots{scream, empty, empty, empty})) << "released over another button";
    EXPECT_EQ (f.menu.count, 0);

    f.click (screamRemove, true);
    EXPECT_EQ (f.slots(), (Slots{scream, empty, empty, empty})) << "a right click opens the slot menu instead";
    EXPECT_EQ (f.menu.count, 1);
    EXPECT_EQ (f.menu.texts()[0], juce::String ("REPLACE SCREAM WITH"));

    ParameterWatch watch (f.processor, {"pedalChain", "pedalBoard", "pedalSlots", "pedalOrder"});
    f.click (screamRemove);
    EXPECT_EQ (f.slots(), (Slots{empty, empty, empty, empty}));
    EXPECT_EQ (f.value ("p1On"), 0.0f);
    for (const auto* id : routingIds)
        EXPECT_EQ (watch.begins[id], 1) << id;
    EXPECT_FALSE (Access::pedalUnits (*f.editor)[scream].knobs[0]->isVisible());
}

TEST (BoardView, HoverShowsTheHandOverEmptySlotsAndButtonsOnly)
{
    BoardFixture f;
    auto& e = *f.editor;
    const juce::MouseCursor hand (juce::MouseCursor::PointingHandCursor);
    // The expected slot and button are -1 where nothing is hovered; button 0 replaces and button 1
    // removes. An occupied slot counts as hovered while the pointer is on one of its buttons, so
    // Scream's body gives -1 and an empty slot's body gives its number.
    const struct
    {
        juce::Point<int> at;
        int slot, button;
        bool handCursor;
    } cases[] = {{screamBody, -1, -1, false},
                 {slot1Body, 1, -1, true},
                 {screamRemove, 0, 1, true},
                 {screamReplace, 0, 0, true},
                 {{900, 300}, -1, -1, false}};
    for (const auto& c : cases)
    {
        f.moveTo (c.at);
        EXPECT_EQ (Access::hoverSlot (e), c.slot) << c.at.toString();
        EXPECT_EQ (Access::hoverButton (e), c.button) << c.at.toString();
        EXPECT_EQ (e.getMouseCursor() == hand, c.handCursor) << c.at.toString();
    }

    f.moveTo (slot1Body);
    e.mouseExit (f.event (slot1Body, slot1Body));
    EXPECT_EQ (Access::hoverSlot (e), -1);
    EXPECT_FALSE (e.getMouseCursor() == hand);

    // Nothing is a hover target off the pedal page.
    e.setPage (2);
    f.moveTo (slot1Body);
    EXPECT_EQ (Access::hoverSlot (e), -1);
}

TEST (BoardView, ASmallDragIsAClickAndChangesNothing)
{
    BoardFixture f;
    ParameterWatch watch (f.processor, {"pedalChain", "pedalBoard", "pedalSlots", "pedalOrder"});
    f.press (screamBody);
    EXPECT_EQ (Access::pressedPedal (*f.editor), scream);
    // Five units still count as a click; the drag in the next test starts at six.
    f.dragTo (screamBody.translated (5, 0));
    EXPECT_FALSE (Access::isDragging (*f.editor));
    f.release (screamBody.translated (5, 0));
    EXPECT_EQ (f.slots(), (Slots{scream, empty, empty, empty}));
    EXPECT_EQ (Access::pressedPedal (*f.editor), -1);
    EXPECT_TRUE (watch.changes.empty());
    EXPECT_EQ (f.menu.count, 0);
}

TEST (BoardView, DraggingToTheFarRightShiftsTheOthersAndWritesOnceOnTheDrop)
{
    BoardFixture f;
    auto& e = *f.editor;
    f.setBoard (0x4321);
    ParameterWatch watch (f.processor, {"pedalChain", "pedalBoard", "pedalSlots", "pedalOrder"});

    f.press (screamBody);
    f.dragTo (screamBody.translated (6, 0));
    EXPECT_TRUE (Access::isDragging (e));
    EXPECT_FALSE (Access::pedalUnits (e)[scream].knobs[0]->isVisible())
        << "the dragged pedal's controls hide";

    // The slots change live while the pedal passes over them; the parameters wait for the drop.
    f.dragTo ({900, 800}); // dragX 900 - 170 = 730: slot 1
    EXPECT_EQ (f.slots(), (Slots{snarl, scream, hyper, chaos}));
    EXPECT_EQ (Access::pedalUnits (e)[snarl].x, 30 + 29) << "the pushed pedal's unit moves with it";
    f.dragTo ({1990, 800}); // far right: dragX kept at 1510
    // Without the limit this would be 1990 - 170 = 1820. The limit 1510 is the left edge of slot
    // 3.
    EXPECT_EQ (Access::dragX (e), 1510);
    EXPECT_EQ (f.slots(), (Slots{snarl, hyper, chaos, scream}));
    EXPECT_TRUE (watch.changes.empty());

    // A host change meanwhile waits for the release.
    f.setValue ("pedalChain", 1.0f);
    // The host's write was counted as a change too, so the count is cleared. It opened no gesture,
    // which leaves one per parameter for the drop.
    watch.changes.clear();
    // Decoding the host's chain now would pull the slots out from under the pedal in hand, so the
    // timer has to leave them alone.
    e.timerCallback();
    EXPECT_EQ (f.slots(), (Slots{snarl, hyper, chaos, scream}));

    f.release ({1990, 800});
    EXPECT_EQ (f.slots(), (Slots{snarl, hyper, chaos, scream}));
    EXPECT_EQ (f.value ("pedalChain"), (float)0x1432);
    // The order is the rank of the permutation 1, 2, 3, 0. A place counts the smaller indexes that
    // come after it, here one each for 1, 2 and 3, and the weights 6, 2 and 1 make that 9.
    EXPECT_EQ (f.value ("pedalOrder"), (float)(1 * 6 + 1 * 2 + 1 * 1)); // 1, 2, 3, 0
    for (const auto* id : routingIds)
    {
        EXPECT_EQ (watch.begins[id], 1) << id;
        EXPECT_EQ (watch.ends[id], 1) << id;
    }
    EXPECT_TRUE (Access::pedalUnits (e)[scream].knobs[0]->isVisible());
    EXPECT_EQ (Access::pedalUnits (e)[scream].x, 1510 + 28);
    e.timerCallback();
    EXPECT_EQ (f.slots(), (Slots{snarl, hyper, chaos, scream}))
        << "the drop's own value is not decoded again";
}

TEST (BoardView, APointHalfwayBetweenTwoSlotsDropsIntoTheLowerOne)
{
    BoardFixture f;
    f.press (screamBody); // grabbed 170 units right of the slot's left edge
    // Slot 0 starts at 30 and slot 1 at 520, so 275 is 245 away from both and the tie goes to slot
    // 0. One unit more tips it over.
    f.dragTo ({275 + 170, 800});
    EXPECT_EQ (Access::dragX (*f.editor), 275);
    EXPECT_EQ (f.slots(), (Slots{scream, empty, empty, empty}));
    f.dragTo ({276 + 170, 800});
    EXPECT_EQ (f.slots(), (Slots{empty, scream, empty, empty}));
    f.release ({276 + 170, 800});
    EXPECT_EQ (f.value ("pedalChain"), 16.0f);
}

TEST (BoardView, MouseWorksInDesignUnitsAtAnySize)
{
    BoardFixture f;
    auto& e = *f.editor;
    // The smaller ratio sets the scale: 1500 / 2000 is 0.75, while 1100 / 1348 is about 0.82. The
    // design then needs 1011 pixels of height, and the 89 left over are split above and below it.
    e.setSize (1500, 1100); // scale 0.75, the design area 44 pixels down
    f.setBoard (0x0001);
    const auto remove = e.toScreen ({462, 361, 0, 0}).getPosition();
    f.moveTo (remove);
    EXPECT_EQ (Access::hoverButton (e), 1);
    f.click (remove);
    EXPECT_EQ (f.slots(), (Slots{empty, empty, empty, empty}));
}

TEST (BoardView, BoardEditsRefuseInvalidSlotsAndPedals)
{
    BoardFixture f;
    auto& e = *f.editor;
    // Slots run from 0 to 3 and pedals from 0 to 6. The calls try a duplicate, a slot and a pedal
    // one past the end, an empty slot and a negative one, and none may change the board.
    Access::setPedalInSlot (e, 1, scream); // already on the board
    Access::setPedalInSlot (e, 4, snarl);
    Access::setPedalInSlot (e, 1, 7);
    Access::removePedalFromSlot (e, 1);
    Access::removePedalFromSlot (e, -1);
    EXPECT_EQ (f.slots(), (Slots{scream, empty, empty, empty}));
    EXPECT_EQ (f.value ("pedalChain"), 1.0f);
}
