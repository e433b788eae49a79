// Embedded model files and turning documents into ready models.

#include "engine/models/NamModelLoading.h"
#include "engine/models/EmbeddedResources.h"
#include "platform/nam/FastTanh.h"
#include "support/CapturedLog.h"
#include "support/ModelDocuments.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using nlohmann::json;

// The match is exact and case sensitive. When the name is not found, size keeps the caller's
// value, so callers set it to 0 first. The returned pointer refers to the bytes compiled into the
// program and is not to be freed.
const char* embeddedBytesOf (const juce::String& fileName, int& size)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (fileName == BinaryData::originalFilenames[i])
            return BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
    return nullptr;
}

// Gives 21 names: 9 amp, 9 bamp and 3 cabinet files. The index is padded to two digits, so 1 gives
// amp01.nam and not amp1.nam.
juce::StringArray servedNames()
{
    juce::StringArray names;
    for (int i = 1; i <= 9; ++i)
    {
        names.add (juce::String::formatted ("amp%02d.nam", i));
        names.add (juce::String::formatted ("bamp%02d.nam", i));
    }
    names.addArray ({"CAB1.wav", "CAB2.wav", "CAB3.wav"});
    return names;
}

juce::String passThroughText()
{
    return model_documents::passThroughDocument().dump();
}

//==============================================================================
TEST (EmbeddedResources, ServesOnlyTheListedNamesExactly)
{
    // Most entries are near misses of a served name: no zero padding, different case, an index
    // just outside 1 to 9, a trailing space, a folder in front. A lookup that trimmed, ignored
    // case or stripped paths would fail here.
    for (const char* name : {"amp1.nam", "AMP01.nam", "bamp10.nam", "amp00.nam", "cab1.wav", "CAB4.wav", "",
                             "VORTELUX_GUI.json", "amp01.nam ", "models/amp01.nam"})
        EXPECT_EQ (openEmbeddedResource (name), nullptr) << name;
}

TEST (EmbeddedResources, AListedNameGivesTheEmbeddedBytesWithoutACopy)
{
    for (const auto& name : servedNames())
    {
        int size = 0;
        const char* bytes = embeddedBytesOf (name, size);
        auto stream = openEmbeddedResource (name);
        // A build may leave out some of the files. A listed name must then give no stream, and the
        // loop moves on because the checks below need one.
        if (bytes == nullptr)
        {
            EXPECT_EQ (stream, nullptr) << name << " is not embedded";
            continue;
        }
        // The base stream type does not expose its memory, so the cast is needed to compare
        // addresses. Equal pointers prove that the stream reads the embedded bytes directly;
        // comparing contents would also pass for a copy.
        auto* memory = dynamic_cast<juce::MemoryInputStream*> (stream.get());
        ASSERT_NE (memory, nullptr) << name;
        EXPECT_EQ (memory->getData(), static_cast<const void*> (bytes)) << name;
        EXPECT_EQ (memory->getDataSize(), (size_t)size) << name;
    }
}

TEST (NamModelLoading, NamesThatAreNotEmbeddedFailQuietly)
{
    CapturedLog log;
    for (const char* name : {"amp1.nam", "AMP01.nam", "bamp10.nam"})
    {
        // Whatever the outputs held before is emptied.
        auto left = createNamModel (model_documents::passThroughDocument(), 48000.0, 64);
        // Both outputs start out non-null, so the null checks below can only pass if the failed
        // load cleared them.
        auto right = left;
        EXPECT_FALSE (loadNamModel (name, 48000.0, 512, left, right, true)) << name;
        EXPECT_EQ (left, nullptr);
        EXPECT_EQ (right, nullptr);
        EXPECT_EQ (loadNamModelInstance (name, 48000.0, 512), nullptr) << name;
    }
    // An unknown name is an ordinary answer here, unlike a document that fails to load, which logs
    // one line.
    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
}

TEST (NamModelLoading, StereoGivesTwoIndependentModelsFromOneDocument)
{
    std::shared_ptr<nam::DSP> left, right;
    ASSERT_TRUE (loadNamModelFromText ("amp05.nam", passThroughText(), 44100.0, 256, left, right, true));
    ASSERT_NE (left, nullptr);
    ASSERT_NE (right, nullptr);
    // Compares the pointers. Each side needs its own model because a model carries signal history
    // from block to block, and sharing one would mix the two channels.
    EXPECT_NE (left, right);
    EXPECT_EQ (left->getMaxBufferSize(), right->getMaxBufferSize());

    // The outputs still hold the stereo pair from the first call, so this also shows that a mono
    // load empties the right one instead of leaving the old model there.
    ASSERT_TRUE (loadNamModelFromText ("amp05.nam", passThroughText(), 44100.0, 256, left, right, false));
    EXPECT_NE (left, nullptr);
    EXPECT_EQ (right, nullptr);
}

TEST (NamModelLoading, EmbeddedCapturesLoadInStereo)
{
    // The first capture stands for the whole set: if it is missing the test is skipped, but if it
    // is present, every .nam name in the list has to load.
    if (openEmbeddedResource ("amp01.nam") == nullptr)
        GTEST_SKIP() << "the capture documents are not embedded in this build";

    CapturedLog log;
    for (const auto& name : servedNames())
    {
        if (!name.endsWith (".nam"))
            continue;
        std::shared_ptr<nam::DSP> left, right;
        EXPECT_TRUE (loadNamModel (name, 44100.0, 256, left, right, true)) << name;
        EXPECT_NE (left, right);
        ASSERT_NE (left, nullptr);
        // A host block of 256 at 44.1 kHz becomes 256 * 48000 / 44100 = 278.6 samples at the
        // model's rate, rounded up to 279.
        EXPECT_EQ (left->getMaxBufferSize(), 279);
        EXPECT_EQ (left->getExpectedSampleRate(), 48000.0);
        EXPECT_NE (loadNamModelInstance (name, 48000.0, 32), nullptr) << name;
    }
    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
}

TEST (NamModelLoading, FailuresLogOneLineAndLeaveNoModel)
{
    // The document is still valid JSON, but the architecture is a number where a string is
    // expected, so it gets past the parser and fails later than the first case below.
    auto badArchitecture = model_documents::passThroughDocument();
    badArchitecture["architecture"] = 5;
    auto badVersion = model_documents::passThroughDocument();
    badVersion["version"] = "0.9.1";

    // The first two cases pin only the prefix, leaving the wording of the error open. The third
    // also pins the reason, with the rejected version in quotes.
    const std::pair<juce::String, juce::String> cases[] = {
        {"{ not json", "VORTELUX NAM load failed for amp03.nam: "},
        {badArchitecture.dump(), "VORTELUX NAM load failed for amp03.nam: "},
        {badVersion.dump(), "VORTELUX NAM load failed for amp03.nam: unsupported model version \"0.9.1\""},
    };

    for (const auto& [text, expectedStart] : cases)
    {
        // A new log for each case keeps the count below at one line per failure. Stereo is
        // requested, so a line for each side would be caught too.
        CapturedLog log;
        std::shared_ptr<nam::DSP> left, right;
        EXPECT_FALSE (loadNamModelFromText ("amp03.nam", text, 48000.0, 512, left, right, true));
        EXPECT_EQ (left, nullptr);
        EXPECT_EQ (right, nullptr);
        ASSERT_EQ (log.lines().size(), 1) << text;
        EXPECT_TRUE (log.lines()[0].startsWith (expectedStart)) << log.lines()[0];
        // Something must follow the expected start, so in the version case the line has to go on
        // after the quoted number.
        EXPECT_GT (log.lines()[0].length(), expectedStart.length()) << "the message is missing";
    }
}

//==============================================================================
TEST (NamModelCreation, ResetsFor48kWithRoomForTheHostBlock)
{
    struct Case
    {
        double sampleRate;
        int blockSize;
        int expectedMaxBuffer;
    };
    // The expected size is blockSize * 48000 / sampleRate, rounded up, and at least 64. So 100 at
    // 22050 Hz gives 217.7 and then 218, 512 at 96 kHz gives 256, and 32 at 48 kHz is raised to
    // 64.
    const Case cases[] = {{44100.0, 256, 279},
                          {48000.0, 32, 64},
                          {96000.0, 512, 256},
                          {48000.0, 1024, 1024},
                          {22050.0, 100, 218}};

    for (const auto& c : cases)
    {
        auto model = createNamModel (model_documents::passThroughDocument(), c.sampleRate, c.blockSize);
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->getMaxBufferSize(), c.expectedMaxBuffer) << c.sampleRate << " Hz, " << c.blockSize;
        EXPECT_EQ (model->getResetSampleRate(), 48000.0);
        EXPECT_FALSE (model->prewarmsOnReset());
    }

    // Without a host rate or block the model is not reset: it keeps the sizes it was built with.
    for (const auto& [rate, block] : {std::pair{0.0, 256}, std::pair{44100.0, 0}, std::pair{-1.0, -1}})
    {
        // One unusable value is enough to skip the reset: a valid block with rate 0 and a valid
        // rate with block 0 both leave the size at 512.
        auto model = createNamModel (model_documents::passThroughDocument(), rate, block);
        EXPECT_EQ (model->getMaxBufferSize(), 512);
        EXPECT_FALSE (model->prewarmsOnReset());
    }
}

TEST (NamModelCreation, RejectionsAreThrownToTheCaller)
{
    auto document = model_documents::passThroughDocument();
    document["architecture"] = "Transformer";
    // Creating a model directly lets the exception out, whereas loadNamModelFromText turns a
    // failure into false and a log line. Direct callers have to catch it themselves.
    EXPECT_THROW (createNamModel (document, 48000.0, 64), std::exception);
}

//==============================================================================
json container (json submodels)
{
    // The rate of 44100 and the metadata name differ from what submodel() writes, so a test can
    // tell whether a value in the result came from the container or from the chosen entry.
    return {{"version", "0.7.0"},
            {"architecture", "SlimmableContainer"},
            {"config", {{"submodels", std::move (submodels)}}},
            {"sample_rate", 44100},
            {"metadata", {{"name", "container"}}}};
}

// The limit is taken as json, not double, so that tests can pass text, signed, unsigned and
// floating values.
json submodel (json maxValue, const std::string& name, bool withOwnRate = false)
{
    json model = {{"architecture", "WaveNet"}, {"name", name}};
    if (withOwnRate)
        model["sample_rate"] = 96000;
    return {{"max_value", std::move (maxValue)}, {"model", model}};
}

TEST (NormaliseModelConfig, ChoosesTheSubmodelWithTheSmallestMaxValue)
{
    const auto result = normaliseModelConfig (
        container ({submodel (0.5, "first"), submodel (0.25, "second"), submodel (0.25, "third")}));
    // Two entries share the smallest limit, 0.25, and the earlier one wins. A change from "less
    // than" to "less or equal" would return "third".
    EXPECT_EQ (result["name"], "second");
    EXPECT_EQ (result["sample_rate"], 44100);
    EXPECT_EQ (result["metadata"]["name"], "container");
    // The result is the chosen model itself, filled in with the container's rate and metadata. The
    // container's config, and the other submodels with it, is gone.
    EXPECT_FALSE (result.contains ("config"));

    // The text "0.1" does not count as a number and the bare 7 is not an entry, so 3, 2 and 2.5
    // remain and the unsigned 2 wins. Number types are compared by value.
    const auto mixed =
        normaliseModelConfig (container ({submodel ("0.1", "text"), submodel (3, "integer"),
                                          submodel (2u, "unsigned"), json (7), submodel (2.5, "float")}));
    EXPECT_EQ (mixed["name"], "unsigned");
}

TEST (NormaliseModelConfig, KeepsTheChosenModelsOwnSampleRate)
{
    const auto result = normaliseModelConfig (container ({submodel (1.0, "own", true)}));
    // The container's rate only fills a gap: the model's own 96000 stays, while the metadata still
    // comes from the container.
    EXPECT_EQ (result["sample_rate"], 96000);
    EXPECT_EQ (result["metadata"]["name"], "container");
}

TEST (NormaliseModelConfig, LeavesOtherDocumentsUnchanged)
{
    // Covers entries without a numeric limit, without a model or without a limit at all, then
    // submodels that are empty or not an array, a config of the wrong type or absent, and
    // documents that are no container.
    const json unchanged[] = {
        container (
            {submodel ("0.5", "text"), json ({{"max_value", 0.5}}), json ({{"model", json::object()}})}),
        container (json::array()),
        container (json::object()),
        {{"architecture", "SlimmableContainer"}, {"config", 3}},
        {{"architecture", "SlimmableContainer"}},
        model_documents::passThroughDocument(),
        json::array ({1, 2}),
        json ("text"),
        json::object(),
    };
    for (const auto& document : unchanged)
        EXPECT_EQ (normaliseModelConfig (document), document) << document.dump();

    // A missing architecture is tolerated, as the empty object above shows, but one that is
    // present and not a string throws.
    json notAString = {{"architecture", 12}};
    EXPECT_THROW (normaliseModelConfig (notAString), json::type_error);
}

TEST (NormaliseModelConfig, ContainerWithoutCountedEntriesReachesTheEngineUnchanged)
{
    CapturedLog log;
    std::shared_ptr<nam::DSP> left, right;
    // The only entry has a text limit, so nothing can be chosen and the container keeps its
    // architecture, which the engine refuses by name in the log.
    const auto document = container ({submodel ("0.5", "text")});
    EXPECT_FALSE (loadNamModelFromText ("amp02.nam", document.dump(), 48000.0, 64, left, right, false));
    ASSERT_EQ (log.lines().size(), 1);
    EXPECT_TRUE (log.lines()[0].contains ("SlimmableContainer")) << log.lines()[0];
}

//==============================================================================
// Records every call the way the engine's callers make them.
class RecordingModel : public nam::DSP
{
public:
    RecordingModel() : nam::DSP (48000.0) {}

    // Doubling the samples makes repeated or skipped work visible: 0.5 becomes 1.0 after one pass,
    // 2.0 after two, and stays 0.5 if missed.
    void process (float** input, float** output, int numFrames) override
    {
        calls.push_back ({input[0], output[0], numFrames});
        for (int i = 0; i < numFrames; ++i)
            output[0][i] = 2.0f * input[0][i];
    }

    // Holds addresses, not samples, so entries can be compared with the caller's buffer only while
    // that buffer exists.
    struct Call
    {
        const float* input;
        const float* output;
        int frames;
    };
    std::vector<Call> calls;

protected:
    // These hooks stay empty because process() above does all the work and this model has no
    // buffers or state of its own.
    void processFrames (const float*, float*, int) override {}
    void resizeBuffers (int) override {}
    void clearState() override {}
};

TEST (ProcessModelInPlace, RunsInPiecesOfTheMaximumBufferSize)
{
    RecordingModel model;
    model.setMaxBufferSize (279);
    std::vector<float> samples (1000, 0.5f);
    processModelInPlace (model, samples.data(), 1000);

    ASSERT_EQ (model.calls.size(), 4u);
    // 3 * 279 = 837, which leaves 163 for the last piece. Input and output share one address per
    // call because the work is done in place.
    const int expectedFrames[] = {279, 279, 279, 163};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (model.calls[i].frames, expectedFrames[i]);
        EXPECT_EQ (model.calls[i].input, samples.data() + 279 * i);
        EXPECT_EQ (model.calls[i].output, model.calls[i].input);
    }
    EXPECT_EQ (samples, std::vector<float> (1000, 1.0f));

    // The earlier four calls are removed first, so an empty list shows that zero and negative
    // lengths never reach the model.
    model.calls.clear();
    processModelInPlace (model, samples.data(), 0);
    processModelInPlace (model, samples.data(), -5);
    EXPECT_TRUE (model.calls.empty());
}
} // namespace
