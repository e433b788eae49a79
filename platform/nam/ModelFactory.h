#pragma once

#include "platform/nam/Dsp.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace nam
{
// Builds the model a parsed document describes ("WaveNet" or "LSTM", versions 0.5.x to 0.7.x),
// ready for blocks of up to 512 frames. With prewarm, it is prewarmed once before it is returned.
// Throws ModelError, naming the cause, for a document it cannot build exactly as written.
std::unique_ptr<DSP> createModel (const nlohmann::json& document, bool prewarm);
} // namespace nam
