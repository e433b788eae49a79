#pragma once

#include "platform/nam/Dsp.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <memory>

// Turning embedded capture documents into ready models of the neural model engine. The loaders
// run off the audio thread, catch every exception, log one line ("VORTELUX NAM load failed for
// NAME: MESSAGE") and report failure; no exception leaves them.

// Loads the embedded document fileName into left and, when stereo, a second independent instance
// into right. Both are emptied first; true when either holds a model. A name that is not embedded
// gives false without a log line.
bool loadNamModel (const juce::String& fileName, double sampleRate, int blockSize,
                   std::shared_ptr<nam::DSP>& left, std::shared_ptr<nam::DSP>& right, bool stereo);

// One instance of the embedded document fileName; empty on failure.
std::shared_ptr<nam::DSP> loadNamModelInstance (const juce::String& fileName, double sampleRate,
                                                int blockSize);

// What loadNamModel does once the document's text is read: parse, normalise, create one or two
// instances. fileName only names the document in the log line.
bool loadNamModelFromText (const juce::String& fileName, const juce::String& text, double sampleRate,
                           int blockSize, std::shared_ptr<nam::DSP>& left, std::shared_ptr<nam::DSP>& right,
                           bool stereo);

// Creates a model from a normalised document (prewarming off, the smallest slimmable size) and,
// when sampleRate and blockSize are positive, resets it for 48000 Hz with room for the host block
// at that rate: max (64, ceil (blockSize * 48000 / sampleRate)) frames. Throws what the engine throws.
std::shared_ptr<nam::DSP> createNamModel (const nlohmann::json& document, double sampleRate, int blockSize);

// Unwraps a "SlimmableContainer" document to its submodel with the smallest "max_value", which
// inherits the container's "sample_rate" and "metadata" where it has none; any other document is
// returned unchanged.
nlohmann::json normaliseModelConfig (nlohmann::json document);

// Runs the model over the samples in place, in pieces of at most its maximum buffer size.
void processModelInPlace (nam::DSP& model, float* samples, int numSamples);
