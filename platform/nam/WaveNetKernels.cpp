#include "platform/nam/WaveNetKernels.h"

#include <Eigen/Core>

namespace nam::kernels
{
namespace
{
// Products for the common channel counts (multiples of four), unrolled at compile time with
// vectors of four floats (SSE2, which every x86-64 processor has). Each step keeps a few sample
// columns of accumulators in about eight registers while the weight columns stream from L1;
// there is no packing step.
constexpr int vectorFloats = 4;

// Four floats, loaded and stored in place of plain floats without any alignment demand.
typedef float Vector
    __attribute__ ((vector_size (vectorFloats * sizeof (float)), aligned (sizeof (float)), may_alias));

template <int C> constexpr int vectorsPerColumn = C / vectorFloats;

template <int C> constexpr int columnsPerStep = vectorsPerColumn<C> >= 8 ? 1 : 8 / vectorsPerColumn<C>;

inline Vector load (const float* p)
{
    return *reinterpret_cast<const Vector*> (p);
}

inline void store (float* p, Vector v)
{
    *reinterpret_cast<Vector*> (p) = v;
}

template <int C, int T>
inline void convolveColumns (int kernelSize, const float* taps, const float* bias, const float* mixin,
                             const float* condition, const float* history, int dilation, float* z, int t)
{
    constexpr int W = vectorFloats;
    constexpr int R = vectorsPerColumn<C>;
    Vector acc[T][R];
    for (int r = 0; r < R; ++r)
    {
        const Vector b = load (bias + r * W);
        const Vector m = load (mixin + r * W);
        for (int s = 0; s < T; ++s)
            acc[s][r] = b + m * condition[t + s];
    }

    for (int k = 0; k < kernelSize; ++k)
    {
        const float* w = taps + k * C * C;
        const float* h = history + (t - dilation * (kernelSize - 1 - k)) * C;
        for (int j = 0; j < C; ++j)
        {
            Vector column[R];
            for (int r = 0; r < R; ++r)
                column[r] = load (w + j * C + r * W);
            for (int s = 0; s < T; ++s)
            {
                const float x = h[s * C + j];
                for (int r = 0; r < R; ++r)
                    acc[s][r] += column[r] * x;
            }
        }
    }

    for (int s = 0; s < T; ++s)
        for (int r = 0; r < R; ++r)
            store (z + (t + s) * C + r * W, acc[s][r]);
}

template <int C, int T>
inline void residualColumns (const float* weights, const float* bias, const float* activations,
                             const float* input, float* out, int t)
{
    constexpr int W = vectorFloats;
    constexpr int R = vectorsPerColumn<C>;
    Vector acc[T][R];
    for (int r = 0; r < R; ++r)
    {
        const Vector b = load (bias + r * W);
        for (int s = 0; s < T; ++s)
            acc[s][r] = load (input + (t + s) * C + r * W) + b;
    }

    for (int j = 0; j < C; ++j)
    {
        Vector column[R];
        for (int r = 0; r < R; ++r)
            column[r] = load (weights + j * C + r * W);
        for (int s = 0; s < T; ++s)
        {
            const float a = activations[(t + s) * C + j];
            for (int r = 0; r < R; ++r)
                acc[s][r] += column[r] * a;
        }
    }

    for (int s = 0; s < T; ++s)
        for (int r = 0; r < R; ++r)
            store (out + (t + s) * C + r * W, acc[s][r]);
}

template <int C>
void convolveAll (int kernelSize, const float* taps, const float* bias, const float* mixin,
                  const float* condition, const float* history, int dilation, float* z, int n)
{
    constexpr int T = columnsPerStep<C>;
    int t = 0;
    for (; t + T <= n; t += T)
        convolveColumns<C, T> (kernelSize, taps, bias, mixin, condition, history, dilation, z, t);
    for (; t < n; ++t)
        convolveColumns<C, 1> (kernelSize, taps, bias, mixin, condition, history, dilation, z, t);
}

template <int C>
void residualAll (const float* weights, const float* bias, const float* activations, const float* input,
                  float* out, int n)
{
    constexpr int T = columnsPerStep<C>;
    int t = 0;
    for (; t + T <= n; t += T)
        residualColumns<C, T> (weights, bias, activations, input, out, t);
    for (; t < n; ++t)
        residualColumns<C, 1> (weights, bias, activations, input, out, t);
}

// Any other channel count: Eigen's general products over the whole block.
void dilatedConvolutionGeneral (int channels, int kernelSize, const float* taps, const float* bias,
                                const float* mixin, const float* condition, const float* history,
                                int dilation, float* z, int n) noexcept
{
    using Matrix = Eigen::Map<const Eigen::MatrixXf>;
    Eigen::Map<Eigen::MatrixXf> result (z, channels, n);
    result.noalias() = Eigen::Map<const Eigen::VectorXf> (mixin, channels) *
                       Eigen::Map<const Eigen::RowVectorXf> (condition, n);
    result.colwise() += Eigen::Map<const Eigen::VectorXf> (bias, channels);
    for (int k = 0; k < kernelSize; ++k)
        result.noalias() += Matrix (taps + k * channels * channels, channels, channels) *
                            Matrix (history - dilation * (kernelSize - 1 - k) * channels, channels, n);
}

void residualGeneral (int channels, const float* weights, const float* bias, const float* activations,
                      const float* input, float* out, int n) noexcept
{
    using Matrix = Eigen::Map<const Eigen::MatrixXf>;
    Eigen::Map<Eigen::MatrixXf> result (out, channels, n);
    result.noalias() = Matrix (weights, channels, channels) * Matrix (activations, channels, n);
    result += Matrix (input, channels, n);
    result.colwise() += Eigen::Map<const Eigen::VectorXf> (bias, channels);
}
} // namespace

#define NAM_FIXED_CHANNEL_COUNTS(X) X (4) X (8) X (12) X (16) X (20) X (24) X (32)

void dilatedConvolution (int channels, int kernelSize, const float* taps, const float* bias,
                         const float* mixin, const float* condition, const float* history, int dilation,
                         float* z, int n) noexcept
{
    switch (channels)
    {
#define NAM_CONVOLUTION_CASE(C)                                                                              \
    case C:                                                                                                  \
        return convolveAll<C> (kernelSize, taps, bias, mixin, condition, history, dilation, z, n);
        NAM_FIXED_CHANNEL_COUNTS (NAM_CONVOLUTION_CASE)
#undef NAM_CONVOLUTION_CASE
    default:
        return dilatedConvolutionGeneral (channels, kernelSize, taps, bias, mixin, condition, history,
                                          dilation, z, n);
    }
}

void residual (int channels, const float* weights, const float* bias, const float* activations,
               const float* input, float* out, int n) noexcept
{
    switch (channels)
    {
#define NAM_RESIDUAL_CASE(C)                                                                                 \
    case C:                                                                                                  \
        return residualAll<C> (weights, bias, activations, input, out, n);
        NAM_FIXED_CHANNEL_COUNTS (NAM_RESIDUAL_CASE)
#undef NAM_RESIDUAL_CASE
    default:
        return residualGeneral (channels, weights, bias, activations, input, out, n);
    }
}

#undef NAM_FIXED_CHANNEL_COUNTS
} // namespace nam::kernels
