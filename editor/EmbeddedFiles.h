#pragma once

#include <juce_graphics/juce_graphics.h>

// Files embedded in the program, found by their original file names.
namespace embedded_files
{
// The data of the embedded file, or null (size 0) when there is none of that name.
const void* find (const char* fileName, int& sizeInBytes);

// The embedded image of that name through the image cache; an invalid image when missing.
juce::Image image (const char* fileName);

// The decoded picture of that embedded data in the image cache, or an invalid image when it is not
// there; and putting one there. Message thread only: the cache's timer is not for other threads.
juce::Image findCachedImage (const void* data);
void addCachedImage (const void* data, const juce::Image& image);
} // namespace embedded_files
