/*
 * Covers the layout arithmetic and element lookups without creating an editor. Window sizes go
 * through forSize to a transform, and toPixels applies a transform to design rectangles. JSON text
 * goes through layout_file::parse into an ordered list, on which the find functions work. Element
 * order matters, because a lookup with several matches returns the first.
 */
#include "editor/layout/DesignSpace.h"
#include "editor/layout/LayoutFile.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Parses the built-in layout on first use and keeps it for later calls. Tests share the list, so
// it is handed out as const; a test that wants its own elements uses parseText.
const juce::OwnedArray<LayoutElement>& embeddedLayout()
{
    static juce::OwnedArray<LayoutElement> elements;
    if (elements.isEmpty())
        layout_file::parse (BinaryData::VORTELUX_GUI_json, (size_t)BinaryData::VORTELUX_GUI_jsonSize,
                            elements);
    return elements;
}

juce::OwnedArray<LayoutElement> parseText (const char* text)
{
    juce::OwnedArray<LayoutElement> elements;
    // The length leaves out the terminating zero, so "" reaches the parser as zero bytes.
    layout_file::parse (text, std::strlen (text), elements);
    return elements;
}

struct ScaleCase
{
    int width, height;
    float scale;
    int offsetX, offsetY;
};

class DesignScale : public testing::TestWithParam<ScaleCase>
{
};
} // namespace

TEST_P (DesignScale, ScalesUniformlyAndCentres)
{
    const auto& c = GetParam();
    const auto transform = design_space::forSize (c.width, c.height);
    EXPECT_NEAR (transform.scale, c.scale, 1e-6f);
    EXPECT_EQ (transform.offsetX, c.offsetX);
    EXPECT_EQ (transform.offsetY, c.offsetY);
}

// The smaller of width / 2000 and height / 1348 is the scale, and half of the spare room is the
// offset. 1000 x 1348 gives 0.5, a picture 674 high and (1348 - 674) / 2 = 337. At 1024 x 690 the
// height decides, and the spare quarter pixel of width yields offset 0.
INSTANTIATE_TEST_SUITE_P (
    EditorLayout, DesignScale,
    testing::Values (ScaleCase{2000, 1348, 1.0f, 0, 0}, ScaleCase{1000, 1348, 0.5f, 0, 337},
                     ScaleCase{4000, 1348, 1.0f, 1000, 0}, ScaleCase{1024, 690, 690.0f / 1348.0f, 0, 0},
                     ScaleCase{4000, 2696, 2.0f, 0, 0}, ScaleCase{1000, 674, 0.5f, 0, 0}));

TEST (EditorLayout, DesignToPixelsRoundsHalvesAwayFromZeroThenOffsets)
{
    // Position and size are rounded separately, not the right and bottom edges: x 1 and width 5 at
    // scale 0.5 become 1 and 3, while rounded edges would give width 2. The offset is added last:
    // -0.5 becomes -1 and then 9, whereas 9.5 would round to 10.
    const struct
    {
        juce::Rectangle<int> design;
        design_space::Transform transform;
        juce::Rectangle<int> pixels;
    } cases[] = {
        {{1, 3, 5, 7}, {0.5f, 0, 0}, {1, 2, 3, 4}},      // 0.5, 1.5, 2.5, 3.5 all round up
        {{-1, -3, 2, 2}, {0.5f, 10, 20}, {9, 18, 1, 1}}, // -0.5 and -1.5 round away from zero
        {{626, 1194, 146, 147}, {1.0f, 0, 0}, {626, 1194, 146, 147}},
        {{626, 1194, 146, 147}, {0.5f, 0, 337}, {313, 934, 73, 74}},
        {{100, 520, 1800, 180}, {1.0f, 1000, 0}, {1100, 520, 1800, 180}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (design_space::toPixels (c.design, c.transform), c.pixels) << c.design.toString();
}

TEST (EditorLayout, EmbeddedFileHoldsTheSixtyOneElementsInOrder)
{
    // Pins the embedded resource: when its contents change, this size and the rows below have to
    // be brought into line with it.
    EXPECT_EQ (BinaryData::VORTELUX_GUI_jsonSize, 12327);
    const auto& elements = embeddedLayout();
    // Must stop the test on failure, since the rows index up to element 60.
    ASSERT_EQ (elements.size(), 61);

    // Samples spread over the list. Some names begin with a space, which parsing keeps and the
    // lookups have to cope with.
    const struct
    {
        int index;
        const char* name;
        const char* group;
        const char* type;
        const char* style;
        int x, y, width, height;
    } rows[] = {
        {0, "Rectangle 1 copy", "tuner", "unknown", "", 1654, 29, 4, 124},
        {3, "tunerfames", "tuner", "unknown", "", 829, 563, 340, 130},
        {16, "meter out right", "meters", "unknown", "", 1814, 0, 69, 192},
        {17, " meter out left", "meters", "unknown", "", 1800, 0, 69, 192},
        {19, " meter in left", "meters", "unknown", "", 116, 0, 69, 192},
        {24, "in", "pedal knobs/knob01_129", "knob", "pedal", 186, 19, 146, 163},
        {36, "ampSelect", "amp knobs/knob03_129", "knob", "", 476, 836, 160, 186},
        {52, "background", "backgrounds", "unknown", "", 0, 0, 2000, 1348},
        {60, "PAGETUNER", "page Buttons", "button", "", 1204, 13, 148, 148},
    };
    for (const auto& row : rows)
    {
        const auto& e = *elements[row.index];
        EXPECT_EQ (e.name, juce::String (row.name)) << row.index;
        EXPECT_EQ (e.group, juce::String (row.group)) << row.index;
        EXPECT_EQ (e.type, juce::String (row.type)) << row.index;
        EXPECT_EQ (e.style, juce::String (row.style)) << row.index;
        EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (row.x, row.y, row.width, row.height)) << row.index;
    }
}

TEST (EditorLayout, ParsingSkipsTheByteOrderMarkAndEntriesThatAreNotObjects)
{
    // The three bytes EF BB BF are the UTF-8 byte order mark. The number and the string are
    // dropped without leaving a gap, so the second object becomes element 1. Absent fields read as
    // empty text or 0.
    const auto elements = parseText (
        "\xEF\xBB\xBF[ {\"name\": \"a\", \"x\": 3}, 7, \"text\", {\"group\": \"g\", \"height\": 9} ]");
    ASSERT_EQ (elements.size(), 2);
    EXPECT_EQ (elements[0]->name, juce::String ("a"));
    EXPECT_EQ (elements[0]->x, 3);
    EXPECT_TRUE (elements[0]->group.isEmpty());
    EXPECT_EQ (elements[0]->height, 0);
    EXPECT_TRUE (elements[1]->name.isEmpty());
    EXPECT_EQ (elements[1]->height, 9);
}

TEST (EditorLayout, AnythingButAnArrayGivesAnEmptyLayout)
{
    for (const char* text : {"{\"name\": \"a\"}", "not json", "", "42"})
        EXPECT_TRUE (parseText (text).isEmpty()) << text;
}

TEST (EditorLayout, LookupsFollowTheirMatchingRules)
{
    const auto& elements = embeddedLayout();
    // Turns a failed lookup into a readable mismatch instead of dereferencing null.
    const auto nameOf = [] (const LayoutElement* e)
    { return e == nullptr ? juce::String ("<none>") : e->name; };
    const auto groupOf = [] (const LayoutElement* e)
    { return e == nullptr ? juce::String ("<none>") : e->group; };

    // Exact names: trimmed and ignoring case on both sides.
    EXPECT_EQ (nameOf (layout_file::find (elements, "  cab a ")), juce::String ("CAB A"));
    EXPECT_EQ (nameOf (layout_file::find (elements, "METER IN LEFT")), juce::String (" meter in left"));
    // Only outer spaces are trimmed: "CABA" and "CAB A" remain different names.
    EXPECT_EQ (nameOf (layout_file::find (elements, "CABA")), juce::String ("CABA"));
    EXPECT_EQ (layout_file::find (elements, "CAB"), nullptr);
    // Both the pedal and the amp knobs have an "in"; the pedal one comes first in the file.
    EXPECT_EQ (groupOf (layout_file::find (elements, "in")), juce::String ("pedal knobs/knob01_129"));

    // Name within a group.
    EXPECT_EQ (groupOf (layout_file::find (elements, "in", "AMP KNOBS")),
               juce::String ("amp knobs/knob01_129"));
    // An empty group restricts nothing, so this equals the lookup by name alone.
    EXPECT_EQ (groupOf (layout_file::find (elements, "in", "")), juce::String ("pedal knobs/knob01_129"));
    EXPECT_EQ (layout_file::find (elements, "in", "meters"), nullptr);

    // Containing: untrimmed names, first match wins, empty text matches the first element.
    EXPECT_EQ (nameOf (layout_file::findContaining (elements, "CAB O")), juce::String ("CAB OFF"));
    // The leading space counts here, which passes over "meter out right" at index 16 and finds
    // index 17.
    EXPECT_EQ (nameOf (layout_file::findContaining (elements, " meter")), juce::String (" meter out left"));
    EXPECT_EQ (nameOf (layout_file::findContaining (elements, "")), juce::String ("Rectangle 1 copy"));
    EXPECT_EQ (layout_file::findContaining (elements, "nothing like it"), nullptr);

    // Group and name parts.
    EXPECT_EQ (nameOf (layout_file::findInGroup (elements, "meters", "meter out left")),
               juce::String (" meter out left"));
    // An empty name part accepts the first element of the group.
    EXPECT_EQ (nameOf (layout_file::findInGroup (elements, "METERS", "")), juce::String ("meter out right"));
    EXPECT_EQ (nameOf (layout_file::findInGroup (elements, "", "tone")), juce::String ("tone"));
    EXPECT_EQ (layout_file::findInGroup (elements, "meters", "gate"), nullptr);
}
