/*
 * Builds a regular and a bold typeface from embedded font files when constructed, then makes fonts
 * of the requested height from them, falling back to the default font, bold where asked, when a
 * face could not be loaded.
 */
#include "editor/EditorFonts.h"

#include "editor/EmbeddedFiles.h"

namespace
{
juce::Typeface::Ptr loadFace (const char* fileName)
{
    int size = 0;
    if (const auto* data = embedded_files::find (fileName, size))
        return juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
    return nullptr;
}
} // namespace

EditorFonts::EditorFonts()
    : regularFace (loadFace ("DejaVuSans.ttf")), boldFace (loadFace ("DejaVuSans-Bold.ttf"))
{
}

juce::Font EditorFonts::plain (float height) const
{
    return regularFace != nullptr ? juce::Font (regularFace).withHeight (height) : juce::Font (height);
}

juce::Font EditorFonts::bold (float height) const
{
    return boldFace != nullptr ? juce::Font (boldFace).withHeight (height)
                               : juce::Font (height, juce::Font::bold);
}
