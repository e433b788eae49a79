/*
 * Supplies the drawing tools the artwork painters share: fonts from embedded data, blank images,
 * pixel texture passes and small painted details. The font functions draw on one set of typefaces,
 * built at first use. The texture passes write straight into the image's pixels and skip fully
 * transparent ones, so the shape beneath must be filled before they run. The other painters work
 * through a Graphics and can leave its font, colour or fill changed, so callers set their own
 * afterwards.
 */
#include "tools/artwork/Painting.h"

#include "ArtworkFonts.h"

#include <cmath>
#include <cstring>

namespace art
{
namespace
{
// Searches the embedded files by original name, case-sensitively; the name and resource lists
// share an index. An unknown name asserts in debug builds and otherwise yields a null typeface.
juce::Typeface::Ptr loadFace (const char* fileName)
{
    for (int i = 0; i < ArtworkFonts::namedResourceListSize; ++i)
        if (std::strcmp (ArtworkFonts::originalFilenames[i], fileName) == 0)
        {
            int size = 0;
            const auto* data = ArtworkFonts::getNamedResource (ArtworkFonts::namedResourceList[i], size);
            return juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
        }
    jassertfalse;
    return nullptr;
}

struct Faces
{
    juce::Typeface::Ptr regular = loadFace ("DejaVuSans.ttf");
    juce::Typeface::Ptr bold = loadFace ("DejaVuSans-Bold.ttf");
    juce::Typeface::Ptr condensedBold = loadFace ("DejaVuSansCondensed-Bold.ttf");
};

// The static is built on the first call and kept, so the font data is parsed once however many
// fonts are made.
const Faces& faces()
{
    static const Faces instance;
    return instance;
}

juce::uint8 clampByte (int v)
{
    return (juce::uint8)juce::jlimit (0, 255, v);
}
} // namespace

juce::Font sans (float height)
{
    return juce::Font (faces().regular).withHeight (height);
}
juce::Font sansBold (float height)
{
    return juce::Font (faces().bold).withHeight (height);
}
juce::Font condensed (float height)
{
    return juce::Font (faces().condensedBold).withHeight (height);
}

// The image starts fully transparent. The software type keeps its pixels in ordinary memory, in
// the ARGB layout that addNoise and addBrushedStreaks cast to.
juce::Image makeImage (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    return image;
}

// Adds repeatable grain: the same seed, area and amplitude give the same pattern. Expects an ARGB
// image and an amplitude of zero or more; the area may overhang the image.
void addNoise (juce::Image& image, juce::Rectangle<int> area, int amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    area = area.getIntersection (image.getBounds());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            // Amplitude 3 gives whole steps from -3 to 3. One step serves all three channels, so
            // brightness shifts rather than hue. It is drawn before the alpha test, so transparent
            // pixels do not shift the pattern for later ones.
            const int n = random.nextInt (2 * amplitude + 1) - amplitude;
            const int a = p->getAlpha();
            if (a == 0)
                continue;
            // Premultiplied: keep each channel within the alpha.
            p->setARGB ((juce::uint8)a, (juce::uint8)juce::jlimit (0, a, p->getRed() + n * a / 255),
                        (juce::uint8)juce::jlimit (0, a, p->getGreen() + n * a / 255),
                        (juce::uint8)juce::jlimit (0, a, p->getBlue() + n * a / 255));
        }
}

void addBrushedStreaks (juce::Image& image, juce::Rectangle<int> area, float strength, juce::int64 seed)
{
    juce::Random random (seed);
    area = area.getIntersection (image.getBounds());
    const int width = area.getWidth();
    std::vector<float> row ((size_t)std::max (width, 1));
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // A smoothed random walk along the row gives long, soft streaks.
        const float rowBias = (random.nextFloat() - 0.5f) * 1.2f;
        float walk = 0.0f;
        for (int i = 0; i < width; ++i)
        {
            // The 0.97 decay makes neighbours alike, yet pulls the walk back to zero so that it
            // stays within about 10 either way.
            walk = walk * 0.97f + (random.nextFloat() - 0.5f) * 0.6f;
            row[(size_t)i] = walk + rowBias;
        }
        for (int i = 0; i < width; ++i)
        {
            auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (area.getX() + i, y));
            const int a = p->getAlpha();
            if (a == 0)
                continue;
            // A row value of 1 at strength 0.035 shifts the channels by 9 levels. Below, the upper
            // limit is the pixel's alpha, because premultiplied channels may not exceed it.
            const int n = juce::roundToInt (row[(size_t)i] * strength * 255.0f);
            p->setARGB ((juce::uint8)a, clampByte (std::min (a, p->getRed() + n)),
                        clampByte (std::min (a, p->getGreen() + n)),
                        clampByte (std::min (a, p->getBlue() + n)));
        }
    }
}

// Works on a copy of the font, so the caller's keeps its spacing. The final false turns off the
// ellipsis for text that does not fit.
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
               const juce::Font& font, juce::Colour colour, juce::Justification justification, float tracking)
{
    auto spaced = font;
    spaced.setExtraKerningFactor (tracking);
    g.setFont (spaced);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}

// The dark copy goes first and 1.2 units lower, leaving a thin edge below the letters; both passes
// need the same font and tracking to line up.
void drawPrintedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      const juce::Font& font, juce::Colour colour, juce::Justification justification,
                      float tracking)
{
    drawText (g, text, area.translated (0.0f, 1.2f), font, juce::Colours::black.withAlpha (0.55f),
              justification, tracking);
    drawText (g, text, area, font, colour, justification, tracking);
}

void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                 juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, path);
}

void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    juce::ColourGradient gradient (colour, centre, colour.withAlpha (0.0f), centre.translated (radius, 0.0f),
                                   true);
    // Drops to 45% of the starting alpha at 35% of the radius, giving a tight core with a long
    // faint tail.
    gradient.addColour (0.35, colour.withMultipliedAlpha (0.45f));
    g.setGradientFill (gradient);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto area = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (area.expanded (1.5f).translated (0.0f, 1.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb9bcc2), area.getTopLeft(),
                                             juce::Colour (0xff3d4046), area.getBottomRight(), false));
    g.fillEllipse (area);
    g.setColour (juce::Colour (0xff1b1c20));
    // The cross is two strokes through the centre, each joining opposite points at 0.62 of the
    // radius, so slotAngle turns both together.
    const auto a = polar (centre, radius * 0.62f, slotAngle);
    const auto b = polar (centre, radius * 0.62f, slotAngle + juce::MathConstants<float>::pi);
    g.drawLine ({a, b}, radius * 0.32f);
    const auto c = polar (centre, radius * 0.62f, slotAngle + juce::MathConstants<float>::halfPi);
    const auto d = polar (centre, radius * 0.62f, slotAngle - juce::MathConstants<float>::halfPi);
    g.drawLine ({c, d}, radius * 0.32f);
}

// Builds the sunken look by overlap: a light shape shifted down and a dark one shifted up are
// mostly covered by the fill, leaving a light lip below and a dark edge above.
void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill)
{
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRoundedRectangle (area.expanded (1.5f).translated (0.0f, 1.0f), corner + 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (area.expanded (1.0f).translated (0.0f, -1.0f), corner + 1.0f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    // The shade is 14 deep at most, and 40% of the height on shallow recesses: 8 for a height of
    // 20.
    juce::ColourGradient inner (juce::Colours::black.withAlpha (0.55f), area.getX(), area.getY(),
                                juce::Colours::transparentBlack, area.getX(),
                                area.getY() + std::min (14.0f, area.getHeight() * 0.4f), false);
    g.setGradientFill (inner);
    g.fillRoundedRectangle (area, corner);
}

// Angle 0 points up and grows clockwise; the cosine is subtracted because y runs downwards. Around
// (80, 62) with radius 55, angle 0 gives (80, 7) and a quarter turn gives (135, 62).
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    return {centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle)};
}

// Spreads the ticks over the same 270 degree sweep as the knob strips. Needs at least two ticks,
// since the spacing divides by ticks - 1.
void drawRotaryScale (juce::Graphics& g, juce::Point<float> centre, float innerRadius, float outerRadius,
                      int ticks, juce::Colour colour, float thickness)
{
    const float start = juce::degreesToRadians (-135.0f), end = juce::degreesToRadians (135.0f);
    for (int i = 0; i < ticks; ++i)
    {
        const float angle = start + (end - start) * (float)i / (float)(ticks - 1);
        // The ends and the middle are drawn longer, thicker and stronger. An odd count puts the
        // middle one straight up: of 11 ticks, number 5 sits at 0 degrees.
        const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const float outer = major ? outerRadius + 2.0f : outerRadius;
        g.setColour (colour.withMultipliedAlpha (major ? 1.0f : 0.7f));
        g.drawLine ({polar (centre, innerRadius, angle), polar (centre, outer, angle)},
                    major ? thickness * 1.4f : thickness);
    }
}
} // namespace art
