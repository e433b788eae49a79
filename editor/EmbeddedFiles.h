#pragma once

#include <juce_graphics/juce_graphics.h>

// Files embedded in the program, found by their original file names.
namespace embedded_files
{
// The data of the embedded file, or null (size 0) when there is none of that name.
const void* find (const char* fileName, int& sizeInBytes);

// The embedded image of that name through the image cache; an invalid image when missing.
juce::Image image (const char* fileName);
} // namespace embedded_files
