/*
 * Turns the JSON text of a capture into models set up for 48000 Hz, and runs a model over a buffer
 * in bounded pieces. Text is parsed, a container document is unwrapped to one submodel, and the
 * model is then created and sized for the host block. The loaders do this inside a shared wrapper
 * that turns an exception into a log line and a false result. Creation and normalisation
 * themselves let exceptions through, so other callers must expect them.
 */
#include "engine/models/NamModelLoading.h"

#include "engine/models/EmbeddedResources.h"
#include "platform/nam/ModelFactory.h"
#include "platform/nam/SlimmableModel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace
{
constexpr double modelSampleRate = 48000.0;
constexpr int minimumModelBlock = 64;

void logLoadFailure (const juce::String& fileName, const juce::String& reason)
{
    juce::Logger::writeToLog ("VORTELUX NAM load failed for " + fileName + ": " + reason);
}

// Runs load under a catch-all; a failure logs its line and returns false.
template <typename Load> bool loadLogged (const juce::String& fileName, Load&& load)
{
    try
    {
        load();
        return true;
    }
    catch (const std::exception& e)
    {
        logLoadFailure (fileName, e.what());
    }
    catch (...)
    {
        // Something thrown that is not a std::exception has no message to read.
        logLoadFailure (fileName, "unknown exception");
    }
    return false;
}

nlohmann::json parseNormalised (const juce::String& text)
{
    return normaliseModelConfig (nlohmann::json::parse (text.toStdString()));
}
} // namespace

bool loadNamModelFromText (const juce::String& fileName, const juce::String& text, double sampleRate,
                           int blockSize, std::shared_ptr<nam::DSP>& left, std::shared_ptr<nam::DSP>& right,
                           bool stereo)
{
    left.reset();
    right.reset();

    // The document is parsed once and built from twice, so the two channels do not share one model
    // object.
    const bool loaded = loadLogged (fileName,
                                    [&]
                                    {
                                        const auto document = parseNormalised (text);
                                        left = createNamModel (document, sampleRate, blockSize);
                                        if (stereo)
                                            right = createNamModel (document, sampleRate, blockSize);
                                    });
    if (!loaded)
    {
        // If building the right instance throws, the left one already exists; emptying both avoids
        // handing back half of a stereo pair.
        left.reset();
        right.reset();
        return false;
    }
    // Creation can also return null without throwing, which ends here as false with no log line.
    return left != nullptr || right != nullptr;
}

bool loadNamModel (const juce::String& fileName, double sampleRate, int blockSize,
                   std::shared_ptr<nam::DSP>& left, std::shared_ptr<nam::DSP>& right, bool stereo)
{
    // Cleared here too, because the early return below never reaches the clearing in
    // loadNamModelFromText.
    left.reset();
    right.reset();

    auto stream = openEmbeddedResource (fileName);
    if (stream == nullptr)
        return false;

    return loadNamModelFromText (fileName, stream->readEntireStreamAsString(), sampleRate, blockSize, left,
                                 right, stereo);
}

std::shared_ptr<nam::DSP> loadNamModelInstance (const juce::String& fileName, double sampleRate,
                                                int blockSize)
{
    auto stream = openEmbeddedResource (fileName);
    if (stream == nullptr)
        return {};

    std::shared_ptr<nam::DSP> model;
    const auto text = stream->readEntireStreamAsString();
    if (!loadLogged (fileName,
                     [&] { model = createNamModel (parseNormalised (text), sampleRate, blockSize); }))
        return {};
    return model;
}

std::shared_ptr<nam::DSP> createNamModel (const nlohmann::json& document, double sampleRate, int blockSize)
{
    std::shared_ptr<nam::DSP> model = nam::createModel (document, false);
    if (model == nullptr)
        return {};

    // The size is chosen before the reset below, so that the reset meets the model in the form it
    // will run in.
    if (auto* slimmable = dynamic_cast<nam::SlimmableModel*> (model.get()))
        slimmable->setSlimmableSize (0.0);

    // Has to precede the reset, which is the call this setting governs.
    model->setPrewarmOnReset (false);

    if (sampleRate > 0.0 && blockSize > 0)
    {
        // Models always run at 48000 Hz; the runner resamples around them.
        const double frames = std::ceil (blockSize * modelSampleRate / std::max (sampleRate, 1.0));
        // The cap is applied while the value is still a double, because casting one beyond the int
        // range is undefined. A block of 512 at 44100 Hz gives 557.28, rounded up to 558 frames;
        // 32 at 96000 Hz gives 16, which the minimum raises to 64.
        const int modelBlock = (int)std::min (frames, (double)std::numeric_limits<int>::max());
        model->reset (modelSampleRate, std::max (minimumModelBlock, modelBlock));
    }
    return model;
}

nlohmann::json normaliseModelConfig (nlohmann::json document)
{
    if (!document.is_object())
        return document;

    // An architecture that is present but not a string makes get throw; the loaders catch that as
    // a failed load.
    const auto architecture =
        document.contains ("architecture") ? document["architecture"].get<std::string>() : std::string();
    if (architecture != "SlimmableContainer")
        return document;

    const auto config = document.find ("config");
    if (config == document.end() || !config->is_object())
        return document;
    const auto submodels = config->find ("submodels");
    if (submodels == config->end() || !submodels->is_array() || submodels->empty())
        return document;

    const nlohmann::json* chosen = nullptr;
    double smallestMaxValue = 0.0;
    for (const auto& entry : *submodels)
    {
        if (!entry.is_object())
            continue;
        const auto maxValue = entry.find ("max_value");
        const auto model = entry.find ("model");
        // Malformed entries are passed over, so one bad submodel does not spoil the others.
        if (maxValue == entry.end() || !maxValue->is_number() || model == entry.end() || !model->is_object())
            continue;

        const double value = maxValue->get<double>();
        // The strict comparison lets the first entry win a tie. Values 0.5, 0.25 and 1.0 choose
        // the second entry.
        if (chosen == nullptr || value < smallestMaxValue)
        {
            chosen = &*model;
            smallestMaxValue = value;
        }
    }
    if (chosen == nullptr)
        return document;

    // A copy, since chosen points into document, which is a by-value parameter and ends with this
    // call. One level is unwrapped: a submodel that is itself a container is returned as it
    // stands.
    nlohmann::json result = *chosen;
    for (const char* inherited : {"sample_rate", "metadata"})
        if (!result.contains (inherited) && document.contains (inherited))
            result[inherited] = document[inherited];
    return result;
}

void processModelInPlace (nam::DSP& model, float* samples, int numSamples)
{
    if (numSamples < 1)
        return;

    // The lower bound of 1 keeps the loop advancing if the model reports a size of 0. With a size
    // of 64, 150 samples run as 64, 64 and 22, in order.
    const int pieceSize = std::max (1, model.getMaxBufferSize());
    for (int start = 0; start < numSamples; start += pieceSize)
    {
        // Input and output are one-channel pointer lists to the same memory, so the model has to
        // accept overlapping buffers.
        float* input[] = {samples + start};
        float* output[] = {samples + start};
        model.process (input, output, std::min (pieceSize, numSamples - start));
    }
}
