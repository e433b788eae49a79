#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

// Impulse-response files written by a test into a folder of its own that goes with it. The name is
// unique across processes: ctest runs tests side by side, and a shared name let one test delete
// another's files.
class ImpulseResponseFolder
{
public:
    ImpulseResponseFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("vortelux-impulse-responses-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ImpulseResponseFolder() { folder.deleteRecursively(); }

    enum class Format
    {
        wav,
        aiff,
        flac,
    };

    // Writes the channels (all of one length) as a file; bitsPerSample 32 writes floats (WAV only).
    juce::File write (const juce::String& name, Format format, double sampleRate,
                      const std::vector<std::vector<float>>& channels, int bitsPerSample = 24) const
    {
        const auto file = folder.getChildFile (name);
        std::unique_ptr<juce::AudioFormat> audioFormat;
        switch (format)
        {
        case Format::wav:
            audioFormat = std::make_unique<juce::WavAudioFormat>();
            break;
        case Format::aiff:
            audioFormat = std::make_unique<juce::AiffAudioFormat>();
            break;
        case Format::flac:
            audioFormat = std::make_unique<juce::FlacAudioFormat>();
            break;
        }

        const int numChannels = (int)channels.size();
        const int length = channels.empty() ? 0 : (int)channels[0].size();
        juce::AudioBuffer<float> buffer (numChannels, length);
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.copyFrom (channel, 0, channels[(size_t)channel].data(), length);

        file.deleteFile();
        auto stream = file.createOutputStream();
        if (stream == nullptr)
            return {};
        std::unique_ptr<juce::AudioFormatWriter> writer (audioFormat->createWriterFor (
            stream.get(), sampleRate, (unsigned int)numChannels, bitsPerSample, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release(); // the writer owns it now
        if (!writer->writeFromAudioSampleBuffer (buffer, 0, length))
            return {};
        return file;
    }

    // A WAV file written byte by byte, as a damaged or hostile one may be: its format chunk says what
    // the fields say, its data chunk claims claimedDataBytes and holds actualDataBytes of a ramp.
    struct WavFields
    {
        int channels = 2;
        juce::uint32 sampleRate = 48000;
        int bitsPerSample = 16;
        juce::uint32 claimedDataBytes = 4000;
        int actualDataBytes = 4000;
    };
    juce::File writeRawWav (const juce::String& name, const WavFields& fields) const
    {
        juce::MemoryOutputStream out;
        const auto blockAlign = (juce::uint16) (fields.channels * fields.bitsPerSample / 8);
        out.write ("RIFF", 4);
        out.writeInt ((int) (36u + fields.claimedDataBytes));
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1); // integer samples
        out.writeShort ((short) fields.channels);
        out.writeInt ((int) fields.sampleRate);
        out.writeInt ((int) (fields.sampleRate * blockAlign));
        out.writeShort ((short) blockAlign);
        out.writeShort ((short) fields.bitsPerSample);
        out.write ("data", 4);
        out.writeInt ((int) fields.claimedDataBytes);
        for (int i = 0; i < fields.actualDataBytes; ++i)
            out.writeByte ((char) (i * 7));
        return writeBytes (name, out.getData(), out.getDataSize());
    }

    juce::File writeBytes (const juce::String& name, const void* data, size_t size) const
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        if (size == 0)
            file.create();
        else
            file.replaceWithData (data, size);
        return file;
    }

    const juce::File& path() const { return folder; }

private:
    juce::File folder;
};

// A response of `length` samples that is `amplitude` at sample `position` and silent elsewhere.
inline std::vector<float> impulseAt (int length, int position, float amplitude = 1.0f)
{
    std::vector<float> samples ((size_t)length, 0.0f);
    if (position >= 0 && position < length)
        samples[(size_t)position] = amplitude;
    return samples;
}
