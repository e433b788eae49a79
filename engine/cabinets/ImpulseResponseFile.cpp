#include "engine/cabinets/ImpulseResponseFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <exception>

namespace
{
constexpr int framesPerRead = 16384;

// Passes a file's bytes to a format reader and notes when, while watched, a read comes back short.
// An uncompressed reader fills what the file lacks with silence, so this is how a file cut short,
// or one whose header claims more than it holds, shows.
class ShortReadWatch : public juce::InputStream
{
public:
    explicit ShortReadWatch (std::unique_ptr<juce::InputStream> sourceStream)
        : source (std::move (sourceStream))
    {
    }

    void watch() { watching = true; }
    bool sawShortRead() const { return shortRead; }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

    int read (void* destination, int bytes) override
    {
        const int got = source->read (destination, bytes);
        if (watching && got < bytes)
            shortRead = true;
        return got;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    bool watching = false, shortRead = false;
};

// Formats whose samples are stored as they are, so that the file's bytes bound its length.
bool storesSamplesAsTheyAre (juce::AudioFormat& format, const juce::AudioFormatReader& reader)
{
    const bool plain = dynamic_cast<juce::WavAudioFormat*> (&format) != nullptr
                       || dynamic_cast<juce::AiffAudioFormat*> (&format) != nullptr;
    // A WAV file may wrap another, compressed format, which then brings its own reader.
    return plain && reader.getFormatName() == format.getFormatName();
}

impulse_response_file::Contents refused (const juce::String& why)
{
    impulse_response_file::Contents contents;
    contents.failure = why;
    return contents;
}

impulse_response_file::Contents readFrom (const juce::File& file)
{
    using namespace impulse_response_file;

    if (file.getFullPathName().isEmpty())
        return refused ("no file given");
    if (file.isDirectory())
        return refused ("a folder, not a file");
    if (! file.existsAsFile())
        return refused ("no such file");
    if (file.getSize() == 0)
        return refused ("the file is empty");

    auto fileStream = std::make_unique<juce::FileInputStream> (file);
    if (fileStream->failedToOpen())
        return refused ("the file cannot be opened (" + fileStream->getStatus().getErrorMessage() + ")");

    auto stream = std::make_unique<ShortReadWatch> (std::move (fileStream));
    auto* watch = stream.get();

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioFormat* readerFormat = nullptr;
    for (auto* format : formats)
    {
        watch->setPosition (0);
        if (auto* opened = format->createReaderFor (stream.get(), false))
        {
            stream.release(); // the reader owns it now
            reader.reset (opened);
            readerFormat = format;
            break;
        }
    }
    if (reader == nullptr)
        return refused ("not an audio file of a format this program reads");

    const double rate = reader->sampleRate;
    if (reader->numChannels < 1)
        return refused ("no channels");
    if (reader->lengthInSamples < 1)
        return refused ("no samples");
    if (! std::isfinite (rate) || rate < lowestSampleRateHz || rate > highestSampleRateHz)
        return refused (
            "sample rate "
            + (std::isfinite (rate) ? juce::String ((juce::int64) rate) : juce::String ("unknown"))
            + " Hz, outside " + juce::String ((int) lowestSampleRateHz) + " to "
            + juce::String ((int) highestSampleRateHz) + " Hz");

    // At most four seconds, whatever the header says: the sample count bounds what is allocated.
    const auto length =
        (int) std::min<juce::int64> (reader->lengthInSamples, std::llround (rate * longestSeconds));
    if (storesSamplesAsTheyAre (*readerFormat, *reader))
        watch->watch();

    const bool stereo = reader->numChannels > 1;
    Contents contents;
    contents.sampleRate = rate;
    auto& samples = contents.samples;
    int capacity = std::min (length, 4 * framesPerRead);
    samples.setSize (2, capacity);
    for (int done = 0; done < length;)
    {
        const int count = std::min (framesPerRead, length - done);
        if (done + count > capacity)
        {
            capacity = std::min (length, 2 * capacity);
            samples.setSize (2, capacity, true, false, false);
        }
        if (! reader->read (&samples, done, count, done, true, stereo))
            return refused ("the samples cannot be read");
        if (watch->sawShortRead())
            return refused ("the file ends before the samples its header gives");
        done += count;
    }
    // A mono file's channel was read onto both.
    samples.setSize (2, length, true, false, true);
    return contents;
}
} // namespace

namespace impulse_response_file
{
Contents read (const juce::File& file)
{
    // The readers allocate and may throw; nothing of that may reach a host.
    try
    {
        return readFrom (file);
    }
    catch (const std::exception& error)
    {
        return refused (juce::String ("reading failed: ") + error.what());
    }
    catch (...)
    {
        return refused ("reading failed");
    }
}
} // namespace impulse_response_file
