/*
 * Turns a parsed JSON document into a ready model, or throws ModelError at the first thing it
 * cannot honour. createModel checks the version and the top-level keys, picks the architecture,
 * reads the weights and sample rate, and hands over to createWaveNet or createLstm. Each of those
 * validates its config, works out how many weights that config needs, compares this with the
 * document, and only then builds the model through a WeightReader. The count formulas here and the
 * reads in the model constructors describe the same layout, so a change to one needs the same
 * change in the other.
 */
#include "platform/nam/ModelFactory.h"

#include "platform/nam/Lstm.h"
#include "platform/nam/ModelError.h"
#include "platform/nam/WaveNet.h"
#include "platform/nam/WeightReader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace nam
{
namespace
{
using nlohmann::json;

constexpr double defaultModelSampleRate = 48000.0;
constexpr int largestDimension = 1 << 16;
constexpr std::int64_t longestReceptiveField = 1 << 20; // about 22 s at 48 kHz

// Being noreturn, it lets callers go on after a failed check without an else branch.
[[noreturn]] void fail (const std::string& message)
{
    throw ModelError (message);
}

// The returned reference points into object, so it is valid only while the document lives.
const json& member (const json& object, const char* key, const std::string& where)
{
    const auto found = object.find (key);
    if (found == object.end())
        fail (where + " has no \"" + key + "\"");
    return *found;
}

int positiveInteger (const json& object, const char* key, const std::string& where)
{
    const json& value = member (object, key, where);
    // The range is tested on the 64-bit value before it is narrowed to int, so 4294967297 is
    // refused instead of wrapping to 1. A number written as 3.0 is refused too, since the parser
    // stores it as floating point.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
        value.get<std::int64_t>() > largestDimension)
        fail (where + ": \"" + key + "\" must be a whole number from 1 to " +
              std::to_string (largestDimension));
    return value.get<int>();
}

bool boolean (const json& object, const char* key, const std::string& where)
{
    const json& value = member (object, key, where);
    // The numbers 0 and 1 are not accepted in place of false and true.
    if (!value.is_boolean())
        fail (where + ": \"" + key + "\" must be true or false");
    return value.get<bool>();
}

// Keys beyond the ones we read change what the model computes; building without them would
// give a different sound, so they are refused by name.
void refuseUnknownKeys (const json& object, std::initializer_list<const char*> known,
                        const std::string& where)
{
    for (const auto& [key, value] : object.items())
    {
        bool isKnown = false;
        for (const char* knownKey : known)
            isKnown = isKnown || key == knownKey;
        if (!isKnown)
            fail (where + ": unsupported key \"" + key + "\"");
    }
}

void checkVersion (const json& document)
{
    const json& version = member (document, "version", "model document");
    if (!version.is_string())
        fail ("model document: \"version\" must be a string");

    const auto text = version.get<std::string>();
    std::vector<int> parts;
    std::string digits;
    bool wellFormed = true;
    // The added dot closes the last part, so the loop needs no step after it: "0.5.4" gives the
    // parts 0, 5 and 4. An empty part, as in "0..5", or a suffix, as in "0.5.4-beta", makes the
    // text malformed.
    for (const char c : text + ".")
    {
        if (c == '.')
        {
            // At most six digits keeps std::stoi within int, so it cannot throw out_of_range. Once
            // the text is malformed, zeros stand in for the parts and the check after the loop
            // rejects it.
            wellFormed = wellFormed && !digits.empty() && digits.size() <= 6;
            parts.push_back (wellFormed ? std::stoi (digits) : 0);
            digits.clear();
        }
        else if (c >= '0' && c <= '9')
            digits += c;
        else
            wellFormed = false;
    }

    if (!wellFormed || parts.size() != 3 || parts[0] != 0 || parts[1] < 5 || parts[1] > 7)
        fail ("unsupported model version \"" + text + "\" (versions 0.5.x to 0.7.x are read)");
}

// Unlike refuseUnknownKeys, this lets unfamiliar top-level keys pass and stops only those listed.
// "film" matches anywhere in a key, but in lower case only.
void refuseComputationKeys (const json& document)
{
    for (const auto& [key, value] : document.items())
        if (key == "condition_dsp" || key == "slimmable" || key.find ("film") != std::string::npos)
            fail ("model document: unsupported key \"" + key + "\"");
}

std::vector<float> readWeights (const json& document)
{
    const json& weights = member (document, "weights", "model document");
    if (!weights.is_array())
        fail ("model document: \"weights\" must be an array of numbers");

    std::vector<float> values;
    values.reserve (weights.size());
    for (const auto& weight : weights)
    {
        if (!weight.is_number())
            fail ("model document: \"weights\" must be an array of numbers");
        values.push_back (weight.get<float>());
    }
    return values;
}

// Comparing the totals before construction reports a mismatch with both numbers and before any
// layer is allocated.
void checkWeightCount (std::int64_t expected, std::size_t actual, const std::string& architecture)
{
    if (expected != (std::int64_t)actual)
        fail (architecture + " configuration needs " + std::to_string (expected) +
              " weights, the document has " + std::to_string (actual));
}

// The counts are checked before reading; this guards the order of reading against the count.
void checkAllWeightsRead (const WeightReader& reader)
{
    if (!reader.isFinished())
        fail ("model weights were not all read");
}

double readSampleRate (const json& document)
{
    const auto found = document.find ("sample_rate");
    // A missing rate and an explicit null mean the same and give 48000; zero, negative and
    // non-numeric values are errors.
    if (found == document.end() || found->is_null())
        return defaultModelSampleRate;
    if (!found->is_number() || found->get<double>() <= 0.0)
        fail ("model document: \"sample_rate\" must be a positive number");
    return found->get<double>();
}

// Checks each layer array by itself and against the one before it, because the arrays are chained
// without any adapter between them. The result is never empty, which WaveNet relies on when it
// takes the last array's output.
std::vector<LayerArraySettings> readWaveNetConfig (const json& config, float& headScale)
{
    refuseUnknownKeys (config, {"layers", "head", "head_scale"}, "WaveNet config");

    if (const auto head = config.find ("head"); head != config.end() && !head->is_null())
        fail ("WaveNet config: unsupported \"head\" (only null is read)");

    const json& scale = member (config, "head_scale", "WaveNet config");
    if (!scale.is_number())
        fail ("WaveNet config: \"head_scale\" must be a number");
    headScale = scale.get<float>();

    const json& layers = member (config, "layers", "WaveNet config");
    if (!layers.is_array() || layers.empty())
        fail ("WaveNet config: \"layers\" must be a non-empty array of layer arrays");

    std::vector<LayerArraySettings> arrays;
    // Starts at 1 for the current sample. A kernel of 3 with dilations 1, 2 and 4 adds 2, 4 and 8,
    // which makes 15.
    std::int64_t receptiveField = 1;
    for (const auto& layerArray : layers)
    {
        const std::string where = "WaveNet layer array " + std::to_string (arrays.size());
        if (!layerArray.is_object())
            fail (where + " is not an object");
        refuseUnknownKeys (layerArray,
                           {"input_size", "condition_size", "head_size", "channels", "kernel_size",
                            "dilations", "activation", "gated", "head_bias"},
                           where);

        LayerArraySettings settings;
        settings.inputSize = positiveInteger (layerArray, "input_size", where);
        settings.conditionSize = positiveInteger (layerArray, "condition_size", where);
        settings.headSize = positiveInteger (layerArray, "head_size", where);
        settings.channels = positiveInteger (layerArray, "channels", where);
        settings.kernelSize = positiveInteger (layerArray, "kernel_size", where);
        settings.gated = boolean (layerArray, "gated", where);
        settings.headBias = boolean (layerArray, "head_bias", where);

        const json& activation = member (layerArray, "activation", where);
        if (!activation.is_string())
            fail (where + ": \"activation\" must be a name");
        settings.activation = activationFromName (activation.get<std::string>());

        const json& dilations = member (layerArray, "dilations", where);
        if (!dilations.is_array() || dilations.empty())
            fail (where + ": \"dilations\" must be a non-empty array");
        for (const auto& dilation : dilations)
        {
            // The upper bound also guarantees that the conversion to int below loses nothing.
            if (!dilation.is_number_integer() || dilation.get<std::int64_t>() < 1 ||
                dilation.get<std::int64_t>() > longestReceptiveField)
                fail (where + ": every dilation must be a positive whole number");
            settings.dilations.push_back (dilation.get<int>());
            receptiveField += (std::int64_t) (settings.kernelSize - 1) * settings.dilations.back();
        }

        // A layer mixes in a single condition row, the input signal itself, and the WaveNet
        // constructor uses only column 0 of the mixin matrix.
        if (settings.conditionSize != 1)
            fail (where + ": \"condition_size\" must be 1 (the condition is the input signal)");
        if (arrays.empty() && settings.inputSize != 1)
            fail (where + ": \"input_size\" must be 1 for the first layer array");
        // The rechannel product reads the previous array's output, which has one row per channel
        // of that array.
        if (!arrays.empty() && settings.inputSize != arrays.back().channels)
            fail (where + ": \"input_size\" must equal the channels of the layer array before it");
        // WaveNet::processFrames adds this array's activations straight into the previous array's
        // head output, so both need the same number of rows.
        if (!arrays.empty() && settings.channels != arrays.back().headSize)
            fail (where + ": \"channels\" must equal the head size of the layer array before it");

        arrays.push_back (settings);
    }

    // The model writes one output channel and takes it from the first row of the last head output.
    if (arrays.back().headSize != 1)
        fail ("WaveNet config: the last layer array must have head size 1");
    // The sum is kept in 64 bits because it is tested only after the loop. Passing this test means
    // that WaveNet::receptiveFieldOf can repeat the sum in int without overflow.
    if (receptiveField > longestReceptiveField)
        fail ("WaveNet config: receptive field of " + std::to_string (receptiveField) +
              " samples is too long");
    return arrays;
}

// Mirrors the reads in the WaveNet constructor. The products are 64-bit since c * c * kernelSize
// can reach 2^48 with the largest dimensions allowed.
std::int64_t waveNetWeightCount (const std::vector<LayerArraySettings>& arrays)
{
    std::int64_t count = 1; // head scale
    for (const auto& array : arrays)
    {
        const std::int64_t c = array.channels;
        const std::int64_t g = array.gated ? 2 : 1;
        // In order: convolution, its bias, mixin, residual matrix, residual bias. Ungated with 2
        // channels, kernel 3 and condition 1, that is 12 + 2 + 2 + 4 + 2 = 22.
        const std::int64_t perLayer =
            g * c * c * array.kernelSize + g * c + g * c * array.conditionSize + c * c + c;
        // Continuing that example with input size 1, two dilations, head size 1 and a head bias: 2
        // + 44 + 2 + 1 = 49, and the head scale makes 50.
        count += c * array.inputSize + perLayer * (std::int64_t)array.dilations.size() + array.headSize * c +
                 (array.headBias ? array.headSize : 0);
    }
    return count;
}

std::unique_ptr<DSP> createWaveNet (const json& config, const std::vector<float>& weights, double sampleRate)
{
    float headScale = 1.0f;
    const auto arrays = readWaveNetConfig (config, headScale);
    checkWeightCount (waveNetWeightCount (arrays), weights.size(), "WaveNet");

    WeightReader reader (weights);
    auto model = std::make_unique<WaveNet> (arrays, reader, sampleRate);
    checkAllWeightsRead (reader);
    return model;
}

std::unique_ptr<DSP> createLstm (const json& config, const std::vector<float>& weights, double sampleRate)
{
    refuseUnknownKeys (config, {"input_size", "hidden_size", "num_layers"}, "LSTM config");
    const int inputSize = positiveInteger (config, "input_size", "LSTM config");
    const int hiddenSize = positiveInteger (config, "hidden_size", "LSTM config");
    const int numLayers = positiveInteger (config, "num_layers", "LSTM config");
    if (inputSize != 1)
        fail ("LSTM config: \"input_size\" must be 1");

    const std::int64_t h = hiddenSize;
    // The head takes one weight per hidden unit and one bias. Each layer adds its gate matrix, the
    // gate biases and the two initial states: with h = 2 and one layer, 3 + 24 + 8 + 4 = 39.
    std::int64_t expected = h + 1;
    for (int layer = 0; layer < numLayers; ++layer)
        expected += 4 * h * ((layer == 0 ? inputSize : h) + h) + 4 * h + 2 * h;
    checkWeightCount (expected, weights.size(), "LSTM");

    WeightReader reader (weights);
    auto model = std::make_unique<LSTM> (numLayers, inputSize, hiddenSize, reader, sampleRate);
    checkAllWeightsRead (reader);
    return model;
}
} // namespace

std::unique_ptr<DSP> createModel (const json& document, bool prewarm)
{
    if (!document.is_object())
        fail ("model document is not a JSON object");

    checkVersion (document);
    refuseComputationKeys (document);

    const json& architecture = member (document, "architecture", "model document");
    if (!architecture.is_string())
        fail ("model document: \"architecture\" must be a string");
    const auto name = architecture.get<std::string>();
    if (name != "WaveNet" && name != "LSTM")
        fail ("unsupported architecture \"" + name + "\"");

    const json& config = member (document, "config", "model document");
    if (!config.is_object())
        fail ("model document: \"config\" must be an object");

    const auto weights = readWeights (document);
    const double sampleRate = readSampleRate (document);

    auto model = name == "WaveNet" ? createWaveNet (config, weights, sampleRate)
                                   : createLstm (config, weights, sampleRate);

    // The model's constructor has already sized its buffers, so prewarming works without a reset.
    if (prewarm)
        model->prewarm();
    return model;
}
} // namespace nam
