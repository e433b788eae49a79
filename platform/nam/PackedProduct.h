#pragma once

#include "platform/nam/WaveNetKernels.h"

#include <Eigen/Core>

#include <vector>

namespace nam
{
// The weights of one product of a WaveNet in the layout of its kernels (see WaveNetKernels.h).
class PackedProduct
{
public:
    PackedProduct() = default;

    // taps: one outputs x inputs matrix per tap, tap 0 reaching furthest back; bias: one value per
    // output, or empty for none; mixin: the weights of the condition, or empty for none.
    PackedProduct (const std::vector<Eigen::MatrixXf>& taps, const Eigen::VectorXf& bias,
                   const Eigen::VectorXf& mixin)
        : numTaps ((int) taps.size())
        , numInputs ((int) taps.front().cols())
        , numOutputs ((int) taps.front().rows())
    {
        for (const auto& tap : taps)
            for (int i = 0; i < numInputs; ++i)
                for (int o = 0; o < numOutputs; ++o)
                    append (packedTaps, tap (o, i));
        for (int o = 0; o < numOutputs; ++o)
            append (packedBias, bias.size() > 0 ? bias (o) : 0.0f);
        for (int o = 0; o < mixin.size(); ++o)
            append (packedMixin, mixin (o));

        for (int o0 = 0; o0 < numOutputs; o0 += kernels::packedFloats)
        {
            const auto column = [&] (std::vector<float>& packed, auto&& valueOf)
            {
                for (int o = o0; o < o0 + kernels::packedFloats; ++o)
                    packed.push_back (o < numOutputs ? valueOf (o) : 0.0f);
            };
            for (const auto& tap : taps)
                for (int i = 0; i < numInputs; ++i)
                    column (columnTaps, [&] (int o) { return tap (o, i); });
            column (columnBias, [&] (int o) { return bias.size() > 0 ? bias (o) : 0.0f; });
            if (mixin.size() > 0)
                column (columnMixin, [&] (int o) { return mixin (o); });
        }
    }

    kernels::ProductWeights weights() const noexcept
    {
        return { packedTaps.data(), packedBias.data(), packedMixin.empty() ? nullptr : packedMixin.data(),
                 numTaps,           numInputs,         numOutputs,
                 columnTaps.data(), columnBias.data(), columnMixin.empty() ? nullptr : columnMixin.data() };
    }

    int outputs() const noexcept { return numOutputs; }

private:
    static void append (std::vector<float>& packed, float value)
    {
        packed.insert (packed.end(), kernels::packedFloats, value);
    }

    std::vector<float> packedTaps, packedBias, packedMixin;
    std::vector<float> columnTaps, columnBias, columnMixin;
    int numTaps = 0, numInputs = 0, numOutputs = 0;
};
} // namespace nam
