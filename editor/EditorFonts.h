#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded sans-serif faces used for the editor's live texts, so that they look the same on
// every machine. Shared by all open editors.
class EditorFonts
{
public:
    EditorFonts();

    juce::Font plain (float height) const;
    juce::Font bold (float height) const;

private:
    juce::Typeface::Ptr regularFace, boldFace;
};
