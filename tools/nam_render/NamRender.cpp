// Renders a mono 48 kHz audio file through a model document, as the conformance outputs were made:
// reset at 48000 Hz with prewarming, exact tanh, blocks of 256 frames, 32-bit float WAV output.

#include "platform/nam/FastTanh.h"
#include "platform/nam/ModelFactory.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <exception>
#include <iostream>
#include <memory>

namespace
{
// Loads the model before touching the audio, then decodes the whole input into one buffer,
// overwrites it block by block with the model's output and writes it out in one call. Each failed
// check returns through failWith, which prints one line to stderr and yields exit code 1. The old
// output is deleted only once processing has finished, so a bad model or a rejected input leaves
// it in place.
constexpr double renderSampleRate = 48000.0;
constexpr int renderBlockSize = 256;
constexpr int floatBitsPerSample = 32;

int failWith (const juce::String& message)
{
    std::cerr << "nam_render: " << message << std::endl;
    return 1;
}

// Malformed JSON throws from the parser; main catches that and reports it as a bad model.
std::unique_ptr<nam::DSP> loadModel (const juce::File& file)
{
    const auto text = file.loadFileAsString().toStdString();
    auto model = nam::createModel (nlohmann::json::parse (text), false);
    // Chosen before reset, so that prewarming already runs with the same tanh as the audio.
    nam::setFastTanh (false);
    model->setPrewarmOnReset (true);
    model->reset (renderSampleRate, renderBlockSize);
    return model;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
        return failWith ("usage: nam_render MODEL.nam IN.wav OUT.wav");

    // Relative arguments resolve against the working directory; absolute paths pass through
    // getChildFile unchanged.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto modelFile = cwd.getChildFile (argv[1]);
    const auto inputFile = cwd.getChildFile (argv[2]);
    const auto outputFile = cwd.getChildFile (argv[3]);

    if (!modelFile.existsAsFile())
        return failWith ("cannot read model " + modelFile.getFullPathName());

    std::unique_ptr<nam::DSP> model;
    try
    {
        model = loadModel (modelFile);
    }
    catch (const std::exception& e)
    {
        return failWith ("bad model " + modelFile.getFullPathName() + ": " + e.what());
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (inputFile.createInputStream().release(), true));
    if (reader == nullptr)
        return failWith ("cannot read WAV file " + inputFile.getFullPathName());
    if (reader->numChannels != 1 || std::abs (reader->sampleRate - renderSampleRate) > 0.5)
        return failWith ("input must be mono at 48000 Hz: " + inputFile.getFullPathName());
    // Buffer sizes and sample positions below are int, so this check must precede the narrowing
    // cast.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        return failWith ("input is too long: " + inputFile.getFullPathName());

    const int length = (int)reader->lengthInSamples;
    juce::AudioBuffer<float> audio (1, length);
    if (!reader->read (&audio, 0, length, 0, true, false))
        return failWith ("cannot read samples of " + inputFile.getFullPathName());

    // The last block may be short: 600 samples run as 256, 256 and 88. Empty input skips the loop.
    for (int start = 0; start < length; start += renderBlockSize)
    {
        float* block = audio.getWritePointer (0, start);
        // Input and output point at the same samples, so the model works in place.
        model->process (&block, &block, std::min (renderBlockSize, length - start));
    }

    // JUCE opens an existing file for appending, so old contents would otherwise stay ahead of the
    // new WAV data.
    outputFile.deleteFile();
    auto stream = outputFile.createOutputStream();
    if (stream == nullptr)
        return failWith ("cannot write " + outputFile.getFullPathName());

    // The stream keeps its owner until a writer exists, so a failed creation still frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), renderSampleRate, 1, floatBitsPerSample, {}, 0));
    if (writer == nullptr)
        return failWith ("cannot write " + outputFile.getFullPathName());
    stream.release(); // the writer owns it now

    if (!writer->writeFromAudioSampleBuffer (audio, 0, length))
        return failWith ("cannot write " + outputFile.getFullPathName());
    return 0;
}
