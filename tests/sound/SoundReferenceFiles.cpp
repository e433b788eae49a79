/*
 * Stores rendered audio as WAV or FLAC files and reads it back at its original level. A compact
 * file's scaling is kept only in its name, so the code that writes, finds and reads such files
 * shares the same two helpers for splitting a name into its base and its gain. The writer replaces
 * an older gain of the same base, and the lookup then finds the file whatever gain it was given.
 */
#include "SoundReferenceFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace sound_cases
{
namespace
{
constexpr const char* gainMarker = "_g";

bool write (juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, double sampleRate, int bits,
            const juce::File& file)
{
    // A JUCE FileOutputStream opens an existing file at its end, so without this the new audio
    // would be appended to the old.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;
    // When no writer can be made the stream still belongs to the unique_ptr, so it is released
    // only after the null check.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// The name without its extension and without a gain written after it.
juce::String baseNameOf (const juce::File& file)
{
    // "a_48000_64_g-2" gives "a_48000_64", while "a_gain" stays whole because "ain" is not a
    // number.
    const auto name = file.getFileNameWithoutExtension();
    const int marker = name.lastIndexOf (gainMarker);
    if (marker > 0 && name.substring (marker + 2).containsOnly ("-0123456789"))
        return name.substring (0, marker);
    return name;
}

int gainExponentOf (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    return name.length() > baseNameOf (file).length()
               ? name.fromLastOccurrenceOf (gainMarker, false, false).getIntValue()
               : 0;
}
} // namespace

bool writeFloat (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file)
{
    juce::WavAudioFormat wav;
    return write (wav, audio, sampleRate, 32, file);
}

bool writeCompressed (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file)
{
    const float peak = audio.getMagnitude (0, audio.getNumSamples());
    if (! (peak > 0.0f) || ! std::isfinite (peak))
        return false;
    // The largest k with peak x 2^k below 1: peak = m x 2^e with m in [0.5, 1) gives k = -e.
    int peakExponent = 0;
    std::frexp (peak, &peakExponent);
    // A peak of 0.3 is 0.6 x 2^-1, so k = 1 and the stored peak is 0.6; a peak of 3 is 0.75 x 2^2,
    // so k = -2.
    const int exponent = -peakExponent;

    const auto base = baseNameOf (file);
    // The wildcard for base "a" also matches "a_gain_g2.flac", so the bases are compared before
    // anything is deleted.
    for (const auto& old : file.getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                     base + gainMarker + "*.flac"))
        if (baseNameOf (old) == base)
            old.deleteFile();

    juce::AudioBuffer<float> scaled (audio);
    scaled.applyGain (std::ldexp (1.0f, exponent));
    juce::FlacAudioFormat flac;
    return write (
        flac, scaled, sampleRate, 24,
        file.getParentDirectory().getChildFile (base + gainMarker + juce::String (exponent) + ".flac"));
}

juce::AudioBuffer<float> readAudio (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    // Only FLAC files are scaled back; a WAV keeps its level even if its name happens to end like
    // a gain.
    if (file.hasFileExtension ("flac"))
        audio.applyGain (std::ldexp (1.0f, -gainExponentOf (file)));
    return audio;
}

// Either form of the result can be handed to writeCompressed, which strips a gain from the name
// before adding its own.
juce::File testReferenceFile (const juce::File& folder, const SettingsCase& settings, TestRender render)
{
    const auto base = referenceName (settings, render.sampleRate, render.blockSize);
    for (const auto& file :
         folder.findChildFiles (juce::File::findFiles, false, base + gainMarker + "*.flac"))
        if (baseNameOf (file) == base)
            return file;
    return folder.getChildFile (base + ".flac");
}
} // namespace sound_cases
