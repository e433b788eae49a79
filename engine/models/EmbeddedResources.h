#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Opens an embedded capture document ("amp01.nam" to "amp09.nam", "bamp01.nam" to "bamp09.nam") or
// cabinet ("CAB1.wav" to "CAB3.wav") by its exact file name: a stream over the embedded bytes,
// which it does not copy, or null for any other name or a file that is not embedded.
std::unique_ptr<juce::InputStream> openEmbeddedResource (const juce::String& fileName);
