#pragma once

#include <string>

namespace nam
{
enum class Activation
{
    tanh,
    hardTanh,
    fastTanh,
    relu,
    leakyRelu,
    sigmoid,
    silu,
    hardSwish,
    softSign
};

// The activation of a document's name ("Tanh", "Hardtanh", ...); throws ModelError for others.
Activation activationFromName (const std::string& name);

// Applies the activation in place to count contiguous values. "Tanh" follows the fast-tanh switch,
// read by the caller once per block and passed as useFastTanh.
void applyActivation (Activation activation, float* values, int count, bool useFastTanh) noexcept;

// values[i] = values[i] * sigmoid (gates[i]): the gate of a gated layer.
void applySigmoidGate (float* values, const float* gates, int count) noexcept;
} // namespace nam
