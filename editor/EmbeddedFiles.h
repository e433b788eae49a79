#pragma once

#include <juce_graphics/juce_graphics.h>

// Files embedded in the program, found by their original file names.
namespace embedded_files
{
// The data of the embedded file, or null (size 0) when there is none of that name.
const void* find (const char* fileName, int& sizeInBytes);

// The embedded image of that name through the image cache; an invalid image when missing.
juce::Image image (const char* fileName);

// Decodes every embedded picture into the image cache, on as many threads as the machine has cores
// (the calling thread among them), the largest first; returns when all are there. Pictures already
// cached cost nothing, so an editor that opens again soon after does not wait. Message thread only:
// the cache is filled on the calling thread.
void decodeAllImages();
} // namespace embedded_files
