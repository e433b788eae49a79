/*
 * Polls the processor's tuner values on a timer, passes them through tuner_pitch::update and draws
 * the resulting state. Showing the component resets that state and starts the timer; hiding it
 * stops the timer. Each tick compares the state before and after and asks for a repaint only on a
 * visible change. The panel picture is scaled once per size into a cache, while paint draws the
 * rest over it in fixed 1800 by 180 units.
 */
#include "editor/tuner/RackTunerComponent.h"

#include "editor/ArtworkFiles.h"
#include "editor/EditorTiming.h"
#include "editor/EmbeddedFiles.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr int timerMs = 16;
constexpr float repaintCentsStep = 0.03f;
constexpr const char* digitsFontFile = "VorteluxDigits.ttf";

// The part of the rack-panel picture that is the panel itself.
const juce::Rectangle<int> panelArea{30, 230, 2112, 234};

const juce::Colour inTuneColour{0xff25ef39};
const juce::Colour idleColour{0xfff0f4f2};
const juce::Colour dividerColour{0xff777c7d};
const juce::Colour unlitSegmentColour{0xff343a3c};
const juce::Colour scaleTickColour{0xffa7acad};
const juce::Colour scaleTextColour{0xffd8dddd};
const juce::Colour noNoteTextColour{0xff747a7b};

constexpr int segmentsEachSide = 50;
// Segments are 6 units wide, so starting them 3 units left of the scale origin centres each on its
// tick: the middle one covers 897 to 903 around the tick at 900.
constexpr float segmentPitch = 10.0f, segmentOriginX = 897.0f, scaleOriginX = 900.0f;

juce::String signedNumber (int value)
{
    return (value > 0 ? "+" : "") + juce::String (value);
}

// Gives null when the font is not embedded; paint then falls back to the default typeface.
juce::Typeface::Ptr loadDigitsTypeface()
{
    int size = 0;
    if (const auto* data = embedded_files::find (digitsFontFile, size))
        return juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
    return nullptr;
}
} // namespace

RackTunerComponent::RackTunerComponent (VORTELUXAudioProcessor& processorToWatch)
    : RackTunerComponent (processorToWatch, embedded_files::image (artwork_files::rackTunerPanel.fileName))
{
}

RackTunerComponent::RackTunerComponent (VORTELUXAudioProcessor& processorToWatch,
                                        const juce::Image& panelPicture)
    : processor (processorToWatch)
    , digitsTypeface (loadDigitsTypeface())
{
    // The component has no size yet, so this only stores the clipped picture; the cache is built
    // once bounds are set.
    setPanelPicture (panelPicture);

    setName ("Pellan rack tuner");
    setTitle ("Chromatic tuner");
    setInterceptsMouseClicks (true, true);
}

void RackTunerComponent::visibilityChanged()
{
    if (!isVisible())
    {
        stopTimer();
        return;
    }
    // Start afresh so that no note from the last showing flashes up, and set the clock first so
    // that the hidden time is not counted as elapsed. The direct update avoids waiting a tick for
    // the first reading.
    pitch = {};
    lastUpdateTime = editor_timing::nowMs();
    update();
    startTimer (timerMs);
}

void RackTunerComponent::timerCallback()
{
    update();
}

void RackTunerComponent::update()
{
    const auto shown = pitch;
    const double now = editor_timing::nowMs();
    if (processor.tunerEnabled.load())
        updatePitch (processor.tunerFrequency.load(), (float)(now - lastUpdateTime));
    else
        pitch = {};
    // Moved on while the tuner is off as well, so the first reading after it comes on covers one
    // tick, not the whole pause.
    lastUpdateTime = now;

    if (pitch.note != shown.note || pitch.inTune != shown.inTune ||
        std::abs (pitch.cents - shown.cents) > repaintCentsStep)
        repaint();
}

void RackTunerComponent::updatePitch (float frequencyHz, float elapsedMs)
{
    tuner_pitch::update (pitch, frequencyHz, elapsedMs);
}

void RackTunerComponent::setPanelPicture (const juce::Image& picture)
{
    // The intersection keeps the clip inside a picture smaller than expected.
    panelImage = picture.isValid() ? picture.getClippedImage (panelArea.getIntersection (picture.getBounds()))
                                   : juce::Image();
    resized();
    repaint();
}

void RackTunerComponent::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // Cleared to transparent, so without a picture the page behind shows through. With one, the
    // panel is stretched to the full bounds, whatever its proportions.
    panelCache = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    if (panelImage.isValid())
    {
        juce::Graphics g (panelCache);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (panelImage, panelCache.getBounds().toFloat());
    }
}

void RackTunerComponent::paint (juce::Graphics& g)
{
    if (panelCache.isValid())
        g.drawImageAt (panelCache, 0, 0);

    // Must follow the cache, which is already in component pixels. At 900 by 90 the scale is 0.5,
    // so the 10-unit segment pitch becomes 5 pixels.
    g.addTransform (
        juce::AffineTransform::scale ((float)getWidth() / panelWidth, (float)getHeight() / panelHeight));

    const auto font = [this] (float height) {
        return digitsTypeface != nullptr ? juce::Font (digitsTypeface).withHeight (height)
                                         : juce::Font (height);
    };
    const auto text = [&g] (const juce::String& s, float x, float y, float w, float h)
    { g.drawText (s, juce::Rectangle<float> (x, y, w, h), juce::Justification::centred, false); };

    const bool hasNote = pitch.note >= 0;
    const auto stateColour = pitch.inTune ? inTuneColour : idleColour;
    const int cents = juce::jlimit (-50, 50, (int)std::lround (pitch.cents));

    g.setColour (dividerColour);
    g.drawLine (340.0f, 42.0f, 340.0f, 140.0f, 1.0f);
    g.drawLine (1460.0f, 42.0f, 1460.0f, 140.0f, 1.0f);

    // The cents bar: one lit segment at most, the centre one while in tune.
    const int litSegment = pitch.inTune ? 0 : cents;
    // Being in tune lights the centre even when the number is not 0: a held 1.6 cents reads "+2"
    // with segment 0 lit. Otherwise -7 cents lights the segment at 897 - 70 = 827.
    for (int i = -segmentsEachSide; i <= segmentsEachSide; ++i)
    {
        const float x = segmentOriginX + segmentPitch * (float)i;
        if (hasNote && i == litSegment)
        {
            // The two faint, wider layers go down first so that the solid segment ends up on top
            // of its glow.
            g.setColour (stateColour.withAlpha ((juce::uint8)26));
            g.fillRect (x - 5.0f, 51.0f, 16.0f, 45.0f);
            g.setColour (stateColour.withAlpha ((juce::uint8)46));
            g.fillRect (x - 2.0f, 54.0f, 10.0f, 39.0f);
            g.setColour (stateColour);
        }
        else
        {
            g.setColour (unlitSegmentColour);
        }
        g.fillRect (x, 57.0f, 6.0f, 33.0f);
    }

    g.setFont (font (22.0f));
    for (int k = -50; k <= 50; k += 10)
    {
        const float x = scaleOriginX + segmentPitch * (float)k;
        g.setColour (scaleTickColour);
        g.drawLine (x, 99.0f, x, 112.0f, 1.0f);
        g.setColour (scaleTextColour);
        text (signedNumber (k), x - 30.0f, 116.0f, 60.0f, 25.0f);
    }

    g.setColour (hasNote ? stateColour : noNoteTextColour);
    if (hasNote)
    {
        // Only the letter is drawn large; a second character means a sharp. Note 61 gives "C", a
        // small "#" and octave 4.
        const juce::String name (tuner_pitch::noteName (pitch.note));
        g.setFont (font (106.0f));
        text (name.substring (0, 1), 184.0f, 40.0f, 84.0f, 100.0f);
        g.setFont (font (30.0f));
        if (name.length() > 1)
            text ("#", 250.0f, 45.0f, 30.0f, 33.0f);
        text (juce::String (tuner_pitch::octave (pitch.note)), 266.0f, 103.0f, 30.0f, 31.0f);
        g.setFont (font (34.0f));
        text (signedNumber (cents), 1480.0f, 49.0f, 150.0f, 50.0f);
    }
    else
    {
        g.setFont (font (58.0f));
        text ("--", 185.0f, 48.0f, 115.0f, 82.0f);
        g.setFont (font (34.0f));
        text ("--", 1480.0f, 49.0f, 150.0f, 50.0f);
    }
    g.setFont (font (22.0f));
    text ("CENTS", 1480.0f, 101.0f, 150.0f, 30.0f);
}
