/*
 * Maps the activation names of a model document to an enum and applies the chosen function in
 * place to an array of floats. Name lookup can throw, while application is noexcept and works from
 * the enum alone. Tanh, sigmoid and SiLU go through Eigen array expressions, the simpler curves
 * through plain loops, and the fast tanh through a separate kernel.
 */
#include "platform/nam/Activations.h"

#include "platform/nam/FastTanh.h"
#include "platform/nam/ModelError.h"
#include "platform/nam/WaveNetKernels.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nam
{
namespace
{
using ArrayMap = Eigen::Map<Eigen::ArrayXf>;

constexpr float leakyReluSlope = 0.01f;

void applyHardTanh (float* values, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        values[i] = std::min (std::max (values[i], -1.0f), 1.0f);
}

void applyRelu (float* values, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        values[i] = std::max (values[i], 0.0f);
}

void applyLeakyRelu (float* values, int count) noexcept
{
    // Negative input is scaled down instead of cut off: -2 becomes -0.02.
    for (int i = 0; i < count; ++i)
        values[i] = values[i] > 0.0f ? values[i] : leakyReluSlope * values[i];
}

void applyHardSwish (float* values, int count) noexcept
{
    // The clamped factor makes the result 0 up to -3 and the input itself from 3 on; in between, 1
    // gives 1 * 4 / 6, about 0.667.
    for (int i = 0; i < count; ++i)
        values[i] = values[i] * std::min (std::max (values[i] + 3.0f, 0.0f), 6.0f) * (1.0f / 6.0f);
}

void applySoftSign (float* values, int count) noexcept
{
    // The divisor is at least 1, so zero input is no special case; 3 gives 0.75 and -3 gives
    // -0.75.
    for (int i = 0; i < count; ++i)
        values[i] = values[i] / (1.0f + std::abs (values[i]));
}
} // namespace

Activation activationFromName (const std::string& name)
{
    static constexpr std::pair<const char*, Activation> names[] = {
        {"Tanh", Activation::tanh}, {"Hardtanh", Activation::hardTanh},   {"Fasttanh", Activation::fastTanh},
        {"ReLU", Activation::relu}, {"LeakyReLU", Activation::leakyRelu}, {"Sigmoid", Activation::sigmoid},
        {"SiLU", Activation::silu}, {"Hardswish", Activation::hardSwish}, {"Softsign", Activation::softSign},
    };

    // Names are compared exactly, including case, so "relu" does not match "ReLU".
    for (const auto& [knownName, activation] : names)
        if (name == knownName)
            return activation;
    throw ModelError ("unsupported activation \"" + name + "\"");
}

void applyActivation (Activation activation, float* values, int count, bool useFastTanh) noexcept
{
    // The map is a view of the caller's memory, so assigning to array writes straight into values.
    ArrayMap array (values, count);
    switch (activation)
    {
    case Activation::tanh:
        // The switch affects this case alone; fastTanh below uses the kernel whatever its setting.
        if (useFastTanh)
            kernels::applyFastTanh (values, count);
        else
            array = array.tanh();
        break;
    case Activation::fastTanh:
        kernels::applyFastTanh (values, count);
        break;
    case Activation::hardTanh:
        applyHardTanh (values, count);
        break;
    case Activation::relu:
        applyRelu (values, count);
        break;
    case Activation::leakyRelu:
        applyLeakyRelu (values, count);
        break;
    case Activation::sigmoid:
        array = array.logistic();
        break;
    case Activation::silu:
        // Evaluated element by element, so each value is read before it is overwritten and no
        // temporary array is needed.
        array = array * array.logistic();
        break;
    case Activation::hardSwish:
        applyHardSwish (values, count);
        break;
    case Activation::softSign:
        applySoftSign (values, count);
        break;
    }
}

void applySigmoidGate (float* values, const float* gates, int count) noexcept
{
    // The gates are read but left unchanged. A gate of 0 has sigmoid 0.5, so a value of 0.8
    // becomes 0.4.
    ArrayMap (values, count) *= Eigen::Map<const Eigen::ArrayXf> (gates, count).logistic();
}
} // namespace nam
