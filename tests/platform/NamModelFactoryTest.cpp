// What the engine accepts from a model document, and how it refuses the rest.

#include "platform/nam/ModelFactory.h"
#include "support/ModelDocuments.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using nlohmann::json;
using namespace model_documents;

// Two layer arrays, so that a test can edit config.layers[0] and config.layers[1] separately. The
// document has to build as it stands: a refusal test takes a new copy and spoils one thing in it,
// so the message it gets can only come from that edit.
json smallDocument()
{
    return randomWaveNetDocument ({{1, 2, 4, 3, {1, 2}}, {4, 1, 2, 3, {4}, "Tanh", false, true}}, 3u);
}

// The weight count has to fit the configuration exactly, so it is computed. The head takes
// hiddenSize weights and a bias. Each layer takes, for the four gates, a row per hidden unit over
// its input and the hidden state, plus 6 * hiddenSize for the gate biases and the starting hidden
// and cell states. The first layer reads one value, a later one the hiddenSize outputs below it.
// For hiddenSize 3 and one layer: 4 + 4 * 3 * (1 + 3) + 18 = 70.
json lstmDocument (int hiddenSize, int numLayers)
{
    int count = hiddenSize + 1;
    for (int layer = 0; layer < numLayers; ++layer)
        count += 4 * hiddenSize * ((layer == 0 ? 1 : hiddenSize) + hiddenSize) + 6 * hiddenSize;
    return {{"version", "0.5.4"},
            {"architecture", "LSTM"},
            {"config", {{"input_size", 1}, {"hidden_size", hiddenSize}, {"num_layers", numLayers}}},
            {"weights", std::vector<float> ((size_t)count, 0.1f)}};
}

// The message of the exception that creating the model throws, or "" when it builds.
std::string refusal (const json& document)
{
    // Only std::exception becomes text; anything else that is thrown escapes and fails the calling
    // test.
    try
    {
        // The model is dropped at once, so it is created without prewarming.
        nam::createModel (document, false);
        return {};
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
}

TEST (NamModelFactory, BuildsBothArchitectures)
{
    EXPECT_EQ (refusal (smallDocument()), "");
    EXPECT_EQ (refusal (lstmDocument (3, 1)), "");
    EXPECT_EQ (refusal (lstmDocument (4, 2)), "");
}

TEST (NamModelFactory, ReadsVersionsFromZeroFiveToZeroSeven)
{
    for (const char* version : {"0.5.0", "0.5.4", "0.6.1", "0.7.0", "0.7.12"})
    {
        auto document = smallDocument();
        document["version"] = version;
        EXPECT_EQ (refusal (document), "") << version;
    }

    // The message must quote the rejected version. The quotes matter in the search: a bare empty
    // string is found in any text, and a bare 0.5 would also match inside 0.5.0.
    for (const char* version : {"0.4.9", "0.8.0", "1.5.0", "0.5", "0.5.1.2", "0.5.x", "v0.5.0", ""})
    {
        auto document = smallDocument();
        document["version"] = version;
        const auto message = refusal (document);
        EXPECT_NE (message.find (std::string ("\"") + version + "\""), std::string::npos) << message;
    }

    auto unversioned = smallDocument();
    unversioned.erase ("version");
    EXPECT_NE (refusal (unversioned).find ("version"), std::string::npos);
}

TEST (NamModelFactory, NeedsExactlyTheWeightsItsConfigurationUses)
{
    // One weight too few, then one too many: the message has to name the count that is needed,
    // which is the length of the untouched list.
    for (const int change : {-1, +1})
    {
        auto document = smallDocument();
        auto weights = document["weights"].get<std::vector<float>>();
        const auto needed = weights.size();
        weights.resize ((size_t)((int)needed + change), 0.0f);
        document["weights"] = weights;
        const auto message = refusal (document);
        EXPECT_NE (message.find (std::to_string (needed)), std::string::npos) << message;
    }

    // lstmDocument (3, 1) carries exactly 70 weights, so this document has 71 and the message must
    // name 70.
    auto lstm = lstmDocument (3, 1);
    lstm["weights"].push_back (0.0f);
    EXPECT_NE (refusal (lstm).find ("70"), std::string::npos);

    // The count is right here and only the type of one entry is wrong: a number written as a
    // string must be refused, not converted.
    auto text = smallDocument();
    text["weights"][0] = "0.5";
    EXPECT_NE (refusal (text).find ("weights"), std::string::npos);
}

struct RefusedChange
{
    const char* what; // must appear in the message
    std::function<void (json&)> change;
};

// For the unsupported keys, presence alone has to be enough: groups set to 1 and empty objects
// must be refused just like gating_mode set to "gated".
TEST (NamModelFactory, RefusesWhatWouldChangeTheComputationByName)
{
    const RefusedChange cases[] = {
        {"ConvNet", [] (json& d) { d["architecture"] = "ConvNet"; }},
        {"SlimmableContainer", [] (json& d) { d["architecture"] = "SlimmableContainer"; }},
        {"head", [] (json& d) { d["config"]["head"] = json::object(); }},
        {"gating_mode", [] (json& d) { d["config"]["layers"][0]["gating_mode"] = "gated"; }},
        {"groups", [] (json& d) { d["config"]["layers"][0]["groups"] = 1; }},
        {"bottleneck", [] (json& d) { d["config"]["layers"][1]["bottleneck"] = 2; }},
        {"kernel_sizes",
         [] (json& d) {
             d["config"]["layers"][0]["kernel_sizes"] = {3, 3};
         }},
        {"layer1x1", [] (json& d) { d["config"]["layers"][0]["layer1x1"] = json::object(); }},
        {"head1x1", [] (json& d) { d["config"]["layers"][0]["head1x1"] = json::object(); }},
        {"conv_pre_film", [] (json& d) { d["config"]["layers"][0]["conv_pre_film"] = json::object(); }},
        {"condition_dsp", [] (json& d) { d["config"]["condition_dsp"] = json::object(); }},
        {"condition_dsp", [] (json& d) { d["condition_dsp"] = json::object(); }},
        {"slimmable", [] (json& d) { d["slimmable"] = json::object(); }},
        {"Mish", [] (json& d) { d["config"]["layers"][0]["activation"] = "Mish"; }},
        {"activation",
         [] (json& d) {
             // The nested braces make a JSON object with the key "type", not an array, so the
             // activation arrives as an object instead of a name.
             d["config"]["layers"][0]["activation"] = {{"type", "Tanh"}};
         }},
        {"condition_size", [] (json& d) { d["config"]["layers"][0]["condition_size"] = 2; }},
        {"input_size", [] (json& d) { d["config"]["layers"][1]["input_size"] = 3; }},
        {"channels", [] (json& d) { d["config"]["layers"][1]["channels"] = 3; }},
        {"head size 1", [] (json& d) { d["config"]["layers"][1]["head_size"] = 2; }},
        {"dilation",
         [] (json& d) {
             // Still two dilations, as in smallDocument, so the weight count fits and the zero is
             // the only thing wrong.
             d["config"]["layers"][0]["dilations"] = {1, 0};
         }},
        {"gated", [] (json& d) { d["config"]["layers"][0]["gated"] = 1; }},
        {"sample_rate", [] (json& d) { d["sample_rate"] = "48k"; }},
        {"JSON object", [] (json& d) { d = json::array(); }},
    };

    for (const auto& refused : cases)
    {
        auto document = smallDocument();
        refused.change (document);
        const auto message = refusal (document);
        EXPECT_NE (message.find (refused.what), std::string::npos)
            << refused.what << ": \"" << message << "\"";
    }

    // The weights were counted for an input size of 1, so their number no longer fits either; the
    // message still has to name input_size.
    auto lstm = lstmDocument (3, 1);
    lstm["config"]["input_size"] = 2;
    EXPECT_NE (refusal (lstm).find ("input_size"), std::string::npos);
}

TEST (NamModelFactory, KeepsTheDocumentsSampleRateOr48000)
{
    auto document = smallDocument();
    EXPECT_EQ (nam::createModel (document, false)->getExpectedSampleRate(), 48000.0);
    // A rate other than 48000 shows that the value is read from the document; erasing the key
    // afterwards shows the default.
    document["sample_rate"] = 44100;
    EXPECT_EQ (nam::createModel (document, false)->getExpectedSampleRate(), 44100.0);
    document.erase ("sample_rate");
    EXPECT_EQ (nam::createModel (document, false)->getExpectedSampleRate(), 48000.0);
}

TEST (NamModelFactory, AModelIsReadyBeforeAnyResetAndPrewarmsOnRequest)
{
    const auto document = smallDocument();
    auto cold = nam::createModel (document, false);
    auto warm = nam::createModel (document, true);
    // The buffer size is in place without a reset, so the blocks of 64 below fit. Creating a model
    // without prewarming does not turn off its prewarming on reset.
    EXPECT_EQ (cold->getMaxBufferSize(), 512);
    EXPECT_TRUE (cold->prewarmsOnReset());

    // Silence through the prewarmed model gives its settled output from the first sample; the
    // cold one starts from an empty history and differs until the history has filled.
    std::vector<float> coldOut (64, 0.0f), warmOut (64, 0.0f);
    // process takes arrays of channel pointers. Passing the same one as input and output runs the
    // model in place, so the silence is overwritten by the result.
    float* c = coldOut.data();
    float* w = warmOut.data();
    cold->process (&c, &c, 64);
    warm->process (&w, &w, 64);
    EXPECT_NEAR (warmOut.front(), warmOut.back(), 1e-7f);
    EXPECT_GT (std::abs (coldOut.front() - warmOut.front()), 1e-6f);
}
} // namespace
