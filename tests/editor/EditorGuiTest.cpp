/*
 * Operates the editor the way a user and a host do, and checks the parameters, the visible
 * controls and the processor flags that result. Clicks and setPage act at once, whereas slides,
 * the tuner's drop and deferred work need the message loop, which runMessages runs for a given
 * time. Changes from the host side reach the controls through timerCallback, which some tests call
 * directly to avoid waiting. Tests about opening and closing create the editor themselves, after
 * the processor, so that it is destroyed first.
 */
#include "tests/editor/EditorTestAccess.h"
#include "tests/support/EditorMouseEvents.h"

#include <gtest/gtest.h>

#include <malloc.h>

// The editor as a user and a host meet it: clicks, pages, the tuner, sizes, closing and reopening.
namespace
{
using Access = EditorTestAccess;
// The values are the button indexes, and irChoice is one higher: cabB writes 2 and cabFile 4.
// cabOff writes no choice; it clears irenable and leaves irChoice as it was, so the last cabinet
// is remembered.
enum
{
    cabA,
    cabB,
    cabC,
    cabFile,
    cabOff
};
// The first three values are page numbers as well as button indexes. tunerPage is a button only:
// the tuner opens over the current page, and setPage stops at 2.
enum
{
    pedalPage,
    ampPage,
    fxPage,
    tunerPage
};

// Makes the framework take this test program for a standalone application while it lives, so that
// the editor's standalone hook goes on to look for the window's own options button.
struct ScopedStandaloneApplication
{
    ScopedStandaloneApplication() : previous (juce::JUCEApplicationBase::createInstance)
    {
        // JUCE takes a program for standalone when this pointer is set, so a function that creates
        // nothing is enough. The old pointer must come back afterwards, or later tests in the same
        // process would run as standalone too.
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    }
    ~ScopedStandaloneApplication() { juce::JUCEApplicationBase::createInstance = previous; }

    juce::JUCEApplicationBase::CreateInstanceFunction previous;
};

bool interceptsClicks (const juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks (self, children);
    return self || children;
}

// The handlers are called directly, without the framework's mouse dispatch. The release lies one
// pixel from the press and still has to count as a click.
void rightClick (vortelux::PageButton& button)
{
    const auto event =
        mouseEventOn (button, {5.0f, 5.0f}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    button.mouseDown (event);
    button.mouseDrag (event);
    button.mouseUp (event.withNewPosition (juce::Point<float> (6.0f, 6.0f)));
}
} // namespace

TEST (EditorGui, OpensAtItsSizeOnTheAmpPageWhateverThePageParameterHolds)
{
    VORTELUXAudioProcessor processor;
    auto* page = processor.parameters.getParameter ("uiPage");
    // Parameters take host values scaled to 0 to 1, so page 2 is converted first. It differs from
    // the amp page, so opening on page 1 shows that the stored value was not used.
    page->setValueNotifyingHost (page->convertTo0to1 (2.0f));
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* ours = dynamic_cast<VORTELUXAudioProcessorEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (ours->getWidth(), 1024);
    EXPECT_EQ (ours->getHeight(), 690);
    EXPECT_EQ (ours->getCurrentPage(), 1);
    EXPECT_TRUE (Access::ampKnob (*ours, 0)->isVisible());
}

TEST (EditorGui, CabinetButtonsChooseTheCabinetAndShowItsPicture)
{
    EditorFixture f;
    auto& e = *f.editor;

    EditorFixture::click (Access::cabButton (e, cabB));
    EXPECT_EQ (f.value ("irChoice"), 2.0f);
    EXPECT_EQ (f.value ("irenable"), 1.0f);
    EXPECT_TRUE (Access::cabButton (e, cabB).getToggleState());
    EXPECT_FALSE (Access::cabButton (e, cabA).getToggleState());
    EXPECT_TRUE (Access::cabOverlay (e, 1)->isVisible());
    EXPECT_FALSE (Access::cabOverlay (e, 0)->isVisible());

    EditorFixture::click (Access::cabButton (e, cabOff));
    EXPECT_EQ (f.value ("irenable"), 0.0f);
    EXPECT_EQ (f.value ("irChoice"), 2.0f);
    EXPECT_TRUE (Access::cabButton (e, cabOff).getToggleState());
    EXPECT_TRUE (Access::cabOverlay (e, 3)->isVisible());
    EXPECT_FALSE (Access::cabOverlay (e, 1)->isVisible());

    EditorFixture::click (Access::cabButton (e, cabC));
    EXPECT_EQ (f.value ("irChoice"), 3.0f);
    EXPECT_EQ (f.value ("irenable"), 1.0f);
    EXPECT_TRUE (Access::cabOverlay (e, 2)->isVisible());
}

TEST (EditorGui, FileButtonReturnsToALoadedImpulseResponseWithoutAsking)
{
    EditorFixture f;
    auto& e = *f.editor;
    // An empty convolution is enough here, because a pointer that is not null counts as a loaded
    // file. It is stored atomically, as other threads may read the same shared pointer.
    std::atomic_store (&f.processor.customCabinet, std::make_shared<juce::dsp::Convolution>());
    EditorFixture::click (Access::cabButton (e, cabB));

    EditorFixture::click (Access::cabButton (e, cabFile));
    EXPECT_EQ (f.value ("irChoice"), 4.0f);
    EXPECT_EQ (f.value ("irenable"), 1.0f);
    EXPECT_TRUE (Access::cabButton (e, cabFile).getToggleState());
    EXPECT_TRUE (Access::cabOverlay (e, 3)->isVisible()); // a user file shows the no-cabinet picture
    std::atomic_store (&f.processor.customCabinet, std::shared_ptr<juce::dsp::Convolution>());
}

TEST (EditorGui, PageButtonsSwitchPagesAndWriteThePageParameter)
{
    EditorFixture f;
    auto& e = *f.editor;
    const struct
    {
        int button, page;
        bool ampControlsShown;
    } steps[] = {{fxPage, 2, false}, {pedalPage, 0, false}, {ampPage, 1, true}};
    // The editor opens on the amp page and the steps go to 2, 0 and 1, so every click is a real
    // page change.
    for (const auto& step : steps)
    {
        EditorFixture::click (Access::pageButton (e, step.button));
        EXPECT_EQ (e.getCurrentPage(), step.page);
        EXPECT_EQ (f.value ("uiPage"), (float)step.page);
        EXPECT_EQ (Access::ampKnob (e, 0)->isVisible(), step.ampControlsShown);
        EXPECT_EQ (Access::cabButton (e, cabA).isVisible(), step.ampControlsShown);
        EXPECT_EQ (Access::partnerLogoButton (e).isVisible(), step.ampControlsShown);
        EXPECT_TRUE (Access::inputKnob (e)->isVisible());
        EXPECT_TRUE (Access::logoButton (e).isVisible());
        EXPECT_TRUE (Access::pageButton (e, step.button).getToggleState());
    }
}

TEST (EditorGui, SetPageClampsAndSlidesTheNewPageIn)
{
    EditorFixture f;
    auto& e = *f.editor;
    e.setPage (5);
    EXPECT_EQ (e.getCurrentPage(), 2);
    EXPECT_TRUE (Access::pageSlide (e)->isVisible());
    EXPECT_EQ (Access::pageSlide (e)->direction, juce::Point<int> (1, 0));
    // The timer runs every 16 ms while the page slides and returns to 33 ms afterwards. The 400 ms
    // of messages below give the slide time to finish.
    EXPECT_EQ (e.getTimerInterval(), 16);
    e.setPage (-1);
    EXPECT_EQ (e.getCurrentPage(), 0);
    EXPECT_EQ (Access::pageSlide (e)->direction, juce::Point<int> (-1, 0));
    EditorFixture::runMessages (400);
    EXPECT_FALSE (Access::pageSlide (e)->isVisible());
    EXPECT_EQ (e.getTimerInterval(), 33);
}

TEST (EditorGui, RightClickOnAPageButtonBypassesItsSection)
{
    EditorFixture f;
    auto& e = *f.editor;
    const struct
    {
        int button;
        const char* parameterID;
    } sections[] = {{pedalPage, "pedalbypass"}, {ampPage, "ampbypass"}, {fxPage, "fxbypass"}};
    for (const auto& section : sections)
    {
        rightClick (Access::pageButton (e, section.button));
        EXPECT_EQ (f.value (section.parameterID), 1.0f) << section.parameterID;
        // JUCE keeps a component's alpha in eight bits, so 0.35 reads back as 89 / 255, about
        // 0.349; the tolerance allows for that.
        EXPECT_NEAR (Access::pageLabel (e, section.button).getAlpha(), 0.35f, 0.005f);
        EXPECT_EQ (e.getCurrentPage(), 1) << "a right click does not change the page";
        rightClick (Access::pageButton (e, section.button));
        EXPECT_EQ (f.value (section.parameterID), 0.0f) << section.parameterID;
        EXPECT_NEAR (Access::pageLabel (e, section.button).getAlpha(), 1.0f, 0.005f);
    }

    rightClick (Access::pageButton (e, tunerPage));
    // The tuner button has no section to bypass, and a right click must not switch the tuner on
    // either.
    EXPECT_FALSE (f.processor.tunerEnabled.load());
}

TEST (EditorGui, TunerButtonDropsTheTunerInAndAPageChangeTurnsItOff)
{
    EditorFixture f;
    auto& e = *f.editor;
    EditorFixture::click (Access::pageButton (e, tunerPage));
    EXPECT_TRUE (f.processor.tunerEnabled.load());
    EXPECT_TRUE (Access::rackTuner (e)->isVisible());
    EXPECT_TRUE (Access::tunerDimmer (e)->isVisible());
    EXPECT_TRUE (Access::pageButton (e, tunerPage).getToggleState());
    EXPECT_LT (Access::rackTuner (e)->getY(), e.toScreen ({100, 520, 1800, 180}).getY())
        << "still dropping in";
    EditorFixture::runMessages (400);
    EXPECT_EQ (Access::rackTuner (e)->getBounds(), e.toScreen ({100, 520, 1800, 180}));
    EXPECT_EQ (e.getTimerInterval(), 33);
    // The tuner lies above every page control with its dimmer right below it; only the hidden value
    // bubble and the always-on-top corner resizer may lie above it.
    const int tunerIndex = e.getIndexOfChildComponent (Access::rackTuner (e));
    // A higher child index is drawn further in front, so the dimmer at one below the tuner covers
    // all the page controls but not the tuner itself.
    EXPECT_EQ (e.getIndexOfChildComponent (Access::tunerDimmer (e)), tunerIndex - 1);
    for (int i = tunerIndex + 1; i < e.getNumChildComponents(); ++i)
        EXPECT_TRUE (!e.getChildComponent (i)->isVisible() || e.getChildComponent (i)->isAlwaysOnTop()) << i;

    EditorFixture::click (Access::pageButton (e, pedalPage));
    EXPECT_EQ (e.getCurrentPage(), 0);
    EXPECT_FALSE (f.processor.tunerEnabled.load());
    EXPECT_FALSE (Access::rackTuner (e)->isVisible());
    EXPECT_FALSE (Access::tunerDimmer (e)->isVisible());
}

TEST (EditorGui, ATunerLeftOnShowsWhenTheEditorOpens)
{
    VORTELUXAudioProcessor processor;
    // The flag belongs to the processor and outlives any editor, so a new editor has to read it
    // when it opens.
    processor.tunerEnabled = true;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& e = dynamic_cast<VORTELUXAudioProcessorEditor&> (*editor);
    EditorFixture::runMessages (100);
    EXPECT_TRUE (Access::rackTuner (e)->isVisible());
    EXPECT_TRUE (Access::pageButton (e, tunerPage).getToggleState());
}

TEST (EditorGui, SwitchesWriteTheirParameters)
{
    EditorFixture f;
    auto& e = *f.editor;

    ASSERT_EQ (f.value ("gatebypass"), 0.0f);
    EditorFixture::click (Access::gateBypassSwitch (e));
    EXPECT_EQ (f.value ("gatebypass"), 1.0f);
    EXPECT_NEAR (Access::gateKnob (e)->getAlpha(), 0.35f, 0.005f);
    EditorFixture::click (Access::gateBypassSwitch (e));
    EXPECT_EQ (f.value ("gatebypass"), 0.0f);
    EXPECT_NEAR (Access::gateKnob (e)->getAlpha(), 1.0f, 0.005f);

    // The transpose switch shows the bypass sense: toggled while the transpose is off.
    ASSERT_EQ (f.value ("transposeon"), 0.0f);
    EXPECT_TRUE (Access::transposeSwitch (e).getToggleState());
    EXPECT_NEAR (Access::transposeKnob (e)->getAlpha(), 0.35f, 0.005f);
    EditorFixture::click (Access::transposeSwitch (e));
    EXPECT_EQ (f.value ("transposeon"), 1.0f);
    EXPECT_FALSE (Access::transposeSwitch (e).getToggleState());
    EXPECT_NEAR (Access::transposeKnob (e)->getAlpha(), 1.0f, 0.005f);
    EditorFixture::click (Access::transposeSwitch (e));
    EXPECT_EQ (f.value ("transposeon"), 0.0f);

    // The starting bank is read rather than assumed, so the test holds for either default.
    const float bank = f.value ("ampBank");
    EXPECT_EQ (Access::ampBankSwitch (e).getToggleState(), bank > 0.5f);
    EditorFixture::click (Access::ampBankSwitch (e));
    EXPECT_EQ (f.value ("ampBank"), bank > 0.5f ? 0.0f : 1.0f);
}

TEST (EditorGui, TimerBringsTheSwitchesMetersAndCaptureIndicatorInLine)
{
    EditorFixture f;
    auto& e = *f.editor;

    f.setValue ("gatebypass", 1.0f);
    f.setValue ("transposeon", 1.0f);
    f.setValue ("ampProfile", 9.0f);
    f.processor.inputMeterLeft = 0.5f;
    f.processor.inputMeterRight = -2.0f;
    f.processor.outputMeterLeft = 0.5f;
    // NaN fails every ordered comparison and may slip through a plain range check, and converting
    // it to an integer is undefined in C++. The meter has to show frame 0 for it, as for the
    // negative level above.
    f.processor.outputMeterRight = std::numeric_limits<float>::quiet_NaN();
    e.timerCallback();

    EXPECT_TRUE (Access::gateBypassSwitch (e).getToggleState());
    EXPECT_FALSE (Access::transposeSwitch (e).getToggleState());
    // The profile counts from 1 and the frames from 0, so 9 shows frame 8 and, further down, 1
    // shows frame 0.
    EXPECT_EQ (Access::ampProfileDisplay (e)->frameIndex, 8);
    EXPECT_EQ (Access::inputMeter (e, 0)->frameIndex, 5);
    // The input meter shows 0.5 as frame 5 blended halfway, while the output meter lands on frame
    // 6 for the same level, so the two must not be expected to match.
    EXPECT_NEAR (Access::inputMeter (e, 0)->blend, 0.5f, 1e-5f);
    EXPECT_EQ (Access::inputMeter (e, 1)->frameIndex, 0);
    EXPECT_EQ (Access::outputMeter (e, 0)->frameIndex, 6);
    EXPECT_EQ (Access::outputMeter (e, 1)->frameIndex, 0);

    f.setValue ("ampProfile", 1.0f);
    e.timerCallback();
    EXPECT_EQ (Access::ampProfileDisplay (e)->frameIndex, 0);
}

// The gate switch and the gate knob's dimming sit in the top strip, which every page shows: a
// change from the host, a MIDI binding or a preset reaches them whichever page is up.
TEST (EditorGui, TheTopStripFollowsTheGateOnEveryPage)
{
    EditorFixture f;
    auto& e = *f.editor;
    for (const int page : {pedalPage, fxPage, ampPage})
    {
        e.setPage (page);
        // Bypassed comes first because the gate is off when a page's turn begins, so both checks
        // see a change.
        for (const bool bypassed : {true, false})
        {
            f.setValue ("gatebypass", bypassed ? 1.0f : 0.0f);
            e.timerCallback();
            EXPECT_EQ (Access::gateBypassSwitch (e).getToggleState(), bypassed) << "page " << page;
            EXPECT_NEAR (Access::gateKnob (e)->getAlpha(), bypassed ? 0.35f : 1.0f, 0.01f) << "page " << page;
        }
    }
}

TEST (EditorGui, SettingsButtonIsHiddenOutsideTheStandaloneProgram)
{
    EditorFixture f;
    auto* settings = Access::presetButton (*f.editor, 5);
    ASSERT_NE (settings, nullptr);
    EXPECT_FALSE (settings->isVisible());
    EXPECT_TRUE (Access::presetButton (*f.editor, 0)->isVisible());
    EXPECT_EQ (Access::presetLabel (*f.editor).getText(), juce::String ("Default"));
}

TEST (EditorGui, KeepsItsAspectRatioAtTheSmallestAndLargestSize)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    const struct
    {
        juce::Rectangle<int> asked;
        int width, height;
    } cases[] = {{{0, 0, 100, 100}, 1000, 674},
                 {{0, 0, 9000, 9000}, 4000, 2696},
                 {{0, 0, 999, 10}, 1000, 674},
                 {{0, 0, 5000, 2000}, 4000, 2696}};
    for (const auto& c : cases)
    {
        // The last four arguments say that the bottom and right edges are being pulled, as when
        // dragging the lower right corner. The limits are half and double the design size, and a
        // request that is too small in both directions, such as 999 by 10, becomes 1000 by 674.
        constrainer->setBoundsForComponent (&e, c.asked, false, false, true, true);
        EXPECT_EQ (e.getWidth(), c.width) << c.asked.toString();
        EXPECT_EQ (e.getHeight(), c.height) << c.asked.toString();
        EXPECT_NEAR ((double)e.getWidth() / e.getHeight(), 2000.0 / 1348.0, 0.002);
        EXPECT_EQ (Access::offset (e), juce::Point<int> (0, 0));
    }
    // The last case left the editor 4000 wide, and 4000 / 2000 gives this scale; a new case at the
    // end of the list would change it.
    EXPECT_FLOAT_EQ (Access::scale (e), 2.0f);
}

TEST (EditorGui, ClosingCancelsAPendingLearnAndReportsACompletedOne)
{
    VORTELUXAudioProcessor processor;
    HostReportCounter counter;
    processor.addListener (&counter);
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        processor.midiMappings.learnTarget = 5;
        processor.midiMappings.mappingsChanged = true;
    }
    EXPECT_EQ (processor.midiMappings.learnTarget.load(), -1);
    EXPECT_FALSE (processor.midiMappings.mappingsChanged.load());
    // The report reaches the listener by way of the message loop, so the count is read after
    // messages have run. Exactly one is expected.
    EditorFixture::runMessages();
    EXPECT_EQ (counter.stateChanges, 1);
    // The counter is destroyed before the processor, which would otherwise keep a pointer to a
    // dead listener.
    processor.removeListener (&counter);
}

TEST (EditorGui, AnEditorClosedBeforeItsDeferredHookRunsIsNotTouched)
{
    const ScopedStandaloneApplication standalone;
    VORTELUXAudioProcessor processor;
    juce::Component window;
    juce::TextButton options ("Options");
    window.addAndMakeVisible (options);

    // Editors that close before their hook runs leave the window as it was.
    for (int i = 0; i < 3; ++i)
    {
        // Each editor dies at the end of its loop pass, before any message has run. The three
        // hooks therefore run in the runMessages call below and must find out that their editors
        // are gone.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        window.addAndMakeVisible (*editor);
    }
    EditorFixture::runMessages (50);
    EXPECT_TRUE (options.isVisible());
    EXPECT_TRUE (interceptsClicks (options));

    // The same hook of an editor still open hides the window's own options button.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    window.addAndMakeVisible (*editor);
    EditorFixture::runMessages (50);
    EXPECT_FALSE (options.isVisible());
    EXPECT_FALSE (interceptsClicks (options));
}

TEST (EditorGui, ClosingAndReopeningLeaksNothing)
{
    VORTELUXAudioProcessor processor;
    const auto cycle = [&processor]
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto& e = dynamic_cast<VORTELUXAudioProcessorEditor&> (*editor);
        e.setSize (1500, 1011);
        e.setPage (2);
        e.toggleTuner();
        EditorFixture::runMessages (20);
        // The second toggle turns the tuner off again. The flag lives in the processor, so leaving
        // it on would make the next cycle start differently.
        e.toggleTuner();
        editor.reset();
        // Work that closing has posted gets a chance to run here, so that what it holds is
        // released before the memory is measured.
        EditorFixture::runMessages (5);
    };

    // The first editors fill the image cache, the fonts and the framework's own caches.
    for (int i = 0; i < 3; ++i)
        cycle();
    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();
    // The figure is what malloc counts as in use, so freed blocks kept by the allocator do not add
    // to it. Both readings are made signed further down, because a shrinking heap would otherwise
    // wrap round to a huge number.
    const auto before = mallinfo2().uordblks;
    for (int i = 0; i < 6; ++i)
        cycle();
    const auto after = mallinfo2().uordblks;

    // One editor holds several megabytes of controls and scaled pictures; six leaked editors would show.
    EXPECT_LT ((long long)after - (long long)before, 256 * 1024)
        << "bytes in use grew from " << before << " to " << after;
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
}
