#include "tests/editor/EditorPanelTestAccess.h"

#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"
#include "editor/tuner/TunerPitch.h"

#include <gtest/gtest.h>

#include <cmath>

// The rack tuner: the note and cents it shows for a pitch, how it holds a note, its in-tune
// hysteresis, and what it draws.
namespace
{
constexpr float tickMs = 16.0f;

// The pitch state after the frequency has been read for the given time.
TunerPitchState hold (TunerPitchState state, float frequencyHz, float durationMs)
{
    for (float t = 0.0f; t < durationMs; t += tickMs)
        tuner_pitch::update (state, frequencyHz, tickMs);
    return state;
}

float frequencyOf (float midiNote)
{
    return 440.0f * std::pow (2.0f, (midiNote - 69.0f) / 12.0f);
}

juce::Colour pixel (const juce::Image& image, float x, float y)
{
    return image.getPixelAt ((int)x, (int)y);
}
} // namespace

TEST (RackTuner, AFirstPitchShowsItsNearestNoteAndItsCentsAtOnce)
{
    const struct
    {
        float frequency;
        int note;
        const char* name;
        int octave;
        float cents;
        bool inTune;
    } cases[] = {
        {440.0f, 69, "A", 4, 0.0f, true},   {445.0f, 69, "A", 4, 19.56f, false},
        {466.16f, 70, "A#", 4, 0.0f, true}, {82.41f, 40, "E", 2, 0.0f, true},
        {41.2034f, 28, "E", 1, 0.0f, true}, {261.63f, 60, "C", 4, 0.0f, true},
        {415.3f, 68, "G#", 4, 0.0f, true},  {430.0f, 69, "A", 4, -39.8f, false},
        {987.77f, 83, "B", 5, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        TunerPitchState state;
        tuner_pitch::update (state, c.frequency, tickMs);
        EXPECT_EQ (state.note, c.note) << c.frequency;
        EXPECT_STREQ (tuner_pitch::noteName (state.note), c.name) << c.frequency;
        EXPECT_EQ (tuner_pitch::octave (state.note), c.octave) << c.frequency;
        EXPECT_NEAR (state.cents, c.cents, 0.1f) << c.frequency;
        EXPECT_EQ (state.inTune, c.inTune) << c.frequency;
    }
}

TEST (RackTuner, FrequenciesOutsideTheRangeCountAsNoPitchAndTheNoteGoesAfter100Ms)
{
    for (const float none : {37.0f, 1001.0f, 0.0f, -440.0f, std::nanf (""), INFINITY})
    {
        TunerPitchState state;
        tuner_pitch::update (state, none, tickMs);
        EXPECT_EQ (state.note, -1) << none;

        state = hold ({}, 440.0f, 50.0f);
        tuner_pitch::update (state, none, 60.0f);
        EXPECT_EQ (state.note, 69) << "the last note stays for a while: " << none;
        tuner_pitch::update (state, none, 39.0f);
        EXPECT_EQ (state.note, 69) << none;
        tuner_pitch::update (state, none, 1.0f);
        EXPECT_EQ (state, TunerPitchState{}) << none;
    }
}

TEST (RackTuner, HoldsTheNoteUntilThePitchStaysOnAnotherFor50Ms)
{
    auto state = hold ({}, frequencyOf (69.0f), 100.0f);

    // Up to half a semitone away the note holds and the cents run to the edge.
    state = hold (state, frequencyOf (69.5f), 2000.0f);
    EXPECT_EQ (state.note, 69);
    EXPECT_NEAR (state.cents, 50.0f, 0.1f);

    // 0.55 semitones away, on A#: 40 ms are not enough, the last cents stay.
    const float centsBefore = state.cents;
    auto moved = hold (state, frequencyOf (69.6f), 40.0f);
    EXPECT_EQ (moved.note, 69);
    EXPECT_FLOAT_EQ (moved.cents, centsBefore);
    // It moves on before 50 ms: A is still shown.
    moved = hold (moved, frequencyOf (69.2f), 16.0f);
    EXPECT_EQ (moved.note, 69);

    // Staying there 50 ms brings A#, with its own cents at once.
    moved = hold (state, frequencyOf (69.6f), 64.0f);
    EXPECT_EQ (moved.note, 70);
    EXPECT_NEAR (moved.cents, -40.0f, 0.2f);
    EXPECT_FALSE (moved.inTune);
}

TEST (RackTuner, CentsAreSmoothedWithA100MsTimeConstant)
{
    auto state = hold ({}, frequencyOf (69.0f), 50.0f);
    // A step to +20 cents: after 100 ms about 63 % of the way, after 500 ms all of it.
    tuner_pitch::update (state, frequencyOf (69.2f), 100.0f);
    EXPECT_NEAR (state.cents, 20.0f * (1.0f - std::exp (-1.0f)), 0.2f);
    state = hold (state, frequencyOf (69.2f), 500.0f);
    EXPECT_NEAR (state.cents, 20.0f, 0.2f);

    // A stalled message thread counts at most 100 ms.
    auto stalled = hold ({}, frequencyOf (69.0f), 50.0f);
    tuner_pitch::update (stalled, frequencyOf (69.2f), 5000.0f);
    EXPECT_NEAR (stalled.cents, 20.0f * (1.0f - std::exp (-1.0f)), 0.2f);
}

TEST (RackTuner, InTuneWithin1CentAndStaysSoUpTo2)
{
    const auto cents = [] (float c) { return frequencyOf (69.0f + c / 100.0f); };

    auto fromTuned = hold ({}, cents (0.5f), 200.0f);
    ASSERT_TRUE (fromTuned.inTune);
    fromTuned = hold (fromTuned, cents (1.5f), 1000.0f);
    EXPECT_TRUE (fromTuned.inTune) << "1.5 cents coming from 1 cent or less";
    fromTuned = hold (fromTuned, cents (2.5f), 1000.0f);
    EXPECT_FALSE (fromTuned.inTune);

    auto fromSharp = hold ({}, cents (3.0f), 200.0f);
    ASSERT_FALSE (fromSharp.inTune);
    fromSharp = hold (fromSharp, cents (1.5f), 1000.0f);
    EXPECT_FALSE (fromSharp.inTune) << "1.5 cents coming from 3 cents";
    fromSharp = hold (fromSharp, cents (0.8f), 1000.0f);
    EXPECT_TRUE (fromSharp.inTune);
}

TEST (RackTuner, FollowsTheProcessorWhileShownAndStartsAfreshEachTime)
{
    VORTELUXAudioProcessor processor;
    RackTunerComponent tuner (processor);
    tuner.setVisible (false);

    processor.tunerEnabled = true;
    processor.tunerFrequency = 445.0f;
    tuner.setVisible (true); // the first reading comes at once
    EXPECT_EQ (tuner.getPitch().note, 69);
    EXPECT_NEAR (tuner.getPitch().cents, 19.56f, 0.1f);

    // Off and on again: nothing until the first valid pitch.
    tuner.setVisible (false);
    processor.tunerFrequency = 0.0f;
    tuner.setVisible (true);
    EXPECT_EQ (tuner.getPitch().note, -1);

    processor.tunerFrequency = 440.0f;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    EXPECT_EQ (tuner.getPitch().note, 69);

    // With the tuner flag off the state stays reset.
    processor.tunerEnabled = false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    EXPECT_EQ (tuner.getPitch(), TunerPitchState{});
    tuner.setVisible (false);
}

TEST (RackTuner, DrawsOneLitSegmentInTheStateColour)
{
    VORTELUXAudioProcessor processor;
    RackTunerComponent tuner (processor);
    tuner.setBounds (0, 0, 1800, 180); // one pixel per panel unit
    tuner.setVisible (true);           // reads the processor once: its tuner flag is off, so no note

    const juce::Colour green (0xff25ef39), white (0xfff0f4f2), unlit (0xff343a3c);
    const auto segmentCentre = [] (int i) { return 897.0f + 10.0f * (float)i + 3.0f; };
    constexpr float segmentY = 73.0f;

    // No note: a dark bar.
    auto image = tuner.createComponentSnapshot (tuner.getLocalBounds());
    for (int i = -50; i <= 50; i += 10)
        EXPECT_EQ (pixel (image, segmentCentre (i), segmentY), unlit) << i;

    // In tune: the centre segment in green, no other.
    tuner.updatePitch (440.0f, tickMs);
    image = tuner.createComponentSnapshot (tuner.getLocalBounds());
    EXPECT_EQ (pixel (image, segmentCentre (0), segmentY), green);
    EXPECT_EQ (pixel (image, segmentCentre (20), segmentY), unlit);

    // 20 cents sharp as a first note: the +20 segment in white, the centre dark.
    tuner.updatePitch (0.0f, 200.0f);
    tuner.updatePitch (445.0f, tickMs);
    image = tuner.createComponentSnapshot (tuner.getLocalBounds());
    EXPECT_EQ (pixel (image, segmentCentre (20), segmentY), white);
    EXPECT_EQ (pixel (image, segmentCentre (0), segmentY), unlit);
    int lit = 0;
    for (int i = -50; i <= 50; ++i)
        lit += pixel (image, segmentCentre (i), segmentY) != unlit ? 1 : 0;
    EXPECT_EQ (lit, 1);
    tuner.setVisible (false);
}

TEST (RackTuner, TheDimmerDarkensTheWholePage)
{
    TunerDimmerComponent dimmer;
    dimmer.setBounds (0, 0, 40, 30);
    juce::Image image (juce::Image::ARGB, 40, 30, true);
    juce::Graphics g (image);
    dimmer.paintEntireComponent (g, false);
    for (const auto point : {juce::Point<int> (0, 0), juce::Point<int> (39, 29), juce::Point<int> (20, 15)})
    {
        EXPECT_EQ (image.getPixelAt (point.x, point.y).getAlpha(), 168);
        EXPECT_EQ (image.getPixelAt (point.x, point.y).getBrightness(), 0.0f);
    }
}
