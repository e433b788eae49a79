#pragma once

#include "engine/models/NamModelRunner.h"

#include <array>

namespace nam
{
class DSP;
}

// The three left and three right runners of the amp stage, with the models each runner last
// served (identities only: compared, never dereferenced).
struct AmpRunnerBank
{
    std::array<NamModelRunner, 3>& left;
    std::array<NamModelRunner, 3>& right;
    std::array<const nam::DSP*, 3>& lastLeftModel;
    std::array<const nam::DSP*, 3>& lastRightModel;
};

// The models of one capture position of a window (right is null on a mono layout).
struct CaptureModels
{
    const nam::DSP* left = nullptr;
    const nam::DSP* right = nullptr;
};

// Chooses the runner pair for each of three capture positions so that a capture whose left model
// a runner served last keeps that runner, with its resampling state; a runner that takes on a new
// model is reset, and a right runner whose right model changes is reset. Returns the runner index
// of each position. Audio thread; allocates nothing.
std::array<int, 3> assignRunnersToCaptures (const std::array<CaptureModels, 3>& captures,
                                            AmpRunnerBank bank) noexcept;
