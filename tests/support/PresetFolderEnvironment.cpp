#include "editor/presets/PresetFiles.h"

#include <gtest/gtest.h>

#include <memory>

// Every editor the tests open keeps its preset folder in a temporary folder of the run, never in
// the user's documents.
namespace
{
class PresetFolderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        root = juce::File::createTempFile ("vortelux-tests");
        root.createDirectory();
        roots = std::make_unique<preset_files::ScopedRootsForTesting> (root.getChildFile ("documents"),
                                                                       root.getChildFile ("temp"));
    }

    void TearDown() override
    {
        roots.reset();
        root.deleteRecursively();
    }

private:
    juce::File root;
    std::unique_ptr<preset_files::ScopedRootsForTesting> roots;
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new PresetFolderEnvironment);
} // namespace
