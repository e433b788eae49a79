// Which runner serves which capture when a new window of captures becomes active.

#include "engine/models/ModelRunnerAssignment.h"
#include "engine/models/NamModelLoading.h"
#include "support/ModelDocuments.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr double resamplingRate = 44100.0;
constexpr int blockSize = 64;

class RunnerAssignment : public testing::Test
{
protected:
    void SetUp() override
    {
        for (auto& model : models)
            model = createNamModel (model_documents::passThroughDocument(), resamplingRate, blockSize);
        for (auto* runners : {&left, &right})
            for (auto& runner : *runners)
                runner.prepare (resamplingRate, blockSize);
    }

    AmpRunnerBank bank() { return {left, right, lastLeft, lastRight}; }

    std::array<int, 3> assign (std::array<CaptureModels, 3> captures)
    {
        return assignRunnersToCaptures (captures, bank());
    }

    const nam::DSP* model (size_t i) const { return models[i].get(); }

    // Runs a constant signal through a runner until its resampling FIFOs carry it.
    void warmUp (NamModelRunner& runner)
    {
        std::vector<float> block (blockSize);
        for (int call = 0; call < 8; ++call)
        {
            std::fill (block.begin(), block.end(), level);
            runner.process (*models[0], block.data(), blockSize);
        }
        ASSERT_NEAR (block.back(), level, 1e-3f);
    }

    // A runner that has just been reset answers its first call with silence; one that kept its
    // state goes on with the signal.
    bool keptItsState (NamModelRunner& runner)
    {
        std::vector<float> block (8, level);
        runner.process (*models[0], block.data(), 8);
        return std::abs (block.front() - level) < 1e-3f;
    }

    static constexpr float level = 0.5f;
    std::array<std::shared_ptr<nam::DSP>, 8> models;
    std::array<NamModelRunner, 3> left, right;
    std::array<const nam::DSP*, 3> lastLeft{}, lastRight{};
};

TEST_F (RunnerAssignment, ACaptureKeepsItsRunnerAndANewOneGetsAFreshRunner)
{
    EXPECT_EQ (assign ({{{model (0), nullptr}, {model (1), nullptr}, {model (2), nullptr}}}),
               (std::array<int, 3>{0, 1, 2}));
    for (auto& runner : left)
        warmUp (runner);

    // The window moves up by one: captures 1 and 2 keep their runners, the new capture 3 takes
    // the runner capture 0 left behind, reset.
    EXPECT_EQ (assign ({{{model (1), nullptr}, {model (2), nullptr}, {model (3), nullptr}}}),
               (std::array<int, 3>{1, 2, 0}));
    EXPECT_TRUE (keptItsState (left[1]));
    EXPECT_TRUE (keptItsState (left[2]));
    EXPECT_FALSE (keptItsState (left[0]));
}

TEST_F (RunnerAssignment, TheSameWindowAgainTouchesNoRunner)
{
    const std::array<CaptureModels, 3> window{
        {{model (0), model (4)}, {model (1), model (5)}, {model (2), model (6)}}};
    assign (window);
    for (auto* runners : {&left, &right})
        for (auto& runner : *runners)
            warmUp (runner);

    EXPECT_EQ (assign (window), (std::array<int, 3>{0, 1, 2}));
    for (auto* runners : {&left, &right})
        for (auto& runner : *runners)
            EXPECT_TRUE (keptItsState (runner));
}

TEST_F (RunnerAssignment, ACaptureWhoseRightModelAloneChangesResetsOnlyItsRightRunner)
{
    assign ({{{model (0), model (4)}, {model (1), model (5)}, {model (2), model (6)}}});
    for (auto* runners : {&left, &right})
        for (auto& runner : *runners)
            warmUp (runner);

    EXPECT_EQ (assign ({{{model (0), model (4)}, {model (1), model (7)}, {model (2), model (6)}}}),
               (std::array<int, 3>{0, 1, 2}));
    for (auto& runner : left)
        EXPECT_TRUE (keptItsState (runner));
    EXPECT_TRUE (keptItsState (right[0]));
    EXPECT_FALSE (keptItsState (right[1]));
    EXPECT_TRUE (keptItsState (right[2]));
}

TEST_F (RunnerAssignment, CapturesFollowTheirRunnersWhenTheyChangePosition)
{
    assign ({{{model (0), nullptr}, {model (1), nullptr}, {model (2), nullptr}}});
    for (auto& runner : left)
        warmUp (runner);

    // A jump down: capture 1 now stands first, capture 0 second, a new capture last.
    EXPECT_EQ (assign ({{{model (1), nullptr}, {model (0), nullptr}, {model (3), nullptr}}}),
               (std::array<int, 3>{1, 0, 2}));
    EXPECT_TRUE (keptItsState (left[0]));
    EXPECT_TRUE (keptItsState (left[1]));
    EXPECT_FALSE (keptItsState (left[2]));
    EXPECT_EQ (lastLeft, (std::array<const nam::DSP*, 3>{model (0), model (1), model (3)}));
}
} // namespace
