/*
 * Pairs three capture positions with three runners in two passes: the first keeps runners whose
 * last left model matches, the second hands out what is left and records what each runner now
 * serves. The processor gathers raw model pointers from the window, lends its own runner arrays by
 * reference and stores the resulting indices.
 */
#include "engine/models/ModelRunnerAssignment.h"

#include "engine/PluginProcessor.h"

std::array<int, 3> assignRunnersToCaptures (const std::array<CaptureModels, 3>& captures,
                                            AmpRunnerBank bank) noexcept
{
    constexpr int unassigned = -1;
    std::array<bool, 3> taken{};
    // With last left models {A, B, C} and captures {B, C, D}, the first pass gives {1, 2,
    // unassigned} and the second gives D runner 0: {1, 2, 0}.
    std::array<int, 3> runnerOf{unassigned, unassigned, unassigned};

    // A capture keeps the first free runner that served its left model last.
    for (size_t i = 0; i < captures.size(); ++i)
    {
        // An empty capture must not match a runner whose last model is null as well.
        if (captures[i].left == nullptr)
            continue;
        for (size_t j = 0; j < taken.size(); ++j)
        {
            if (!taken[j] && bank.lastLeftModel[j] == captures[i].left)
            {
                taken[j] = true;
                runnerOf[i] = (int)j;
                break;
            }
        }
    }

    // The others take the first free runner, reset for their new model.
    for (size_t i = 0; i < captures.size(); ++i)
    {
        if (runnerOf[i] == unassigned)
        {
            for (size_t j = 0; j < taken.size(); ++j)
            {
                if (!taken[j])
                {
                    taken[j] = true;
                    runnerOf[i] = (int)j;
                    bank.left[j].reset();
                    bank.right[j].reset();
                    break;
                }
            }
        }

        // Three positions share three runners, so a free one was left and the index is valid here.
        const auto j = (size_t)runnerOf[i];
        if (captures[i].right != bank.lastRightModel[j])
            bank.right[j].reset();
        bank.lastLeftModel[j] = captures[i].left;
        bank.lastRightModel[j] = captures[i].right;
    }
    return runnerOf;
}

void VORTELUXAudioProcessor::assignModelRunners (const AmpModelWindow& window)
{
    std::array<CaptureModels, 3> models;
    for (size_t i = 0; i < models.size(); ++i)
        models[i] = {window.captures[i].left.get(), window.captures[i].right.get()};

    captureRunnerIndex = assignRunnersToCaptures (
        models, {leftAmpRunners, rightAmpRunners, runnerLeftModel, runnerRightModel});
}
