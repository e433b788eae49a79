#pragma once

namespace nam::kernels
{
// The two matrix products of a WaveNet layer over a block of n samples. Signals are stored one
// column of `channels` floats per sample; matrices column-major, channels x channels.

// z[:, t] = bias + mixin c[t] + sum over k of taps_k h[:, t - dilation (K-1-k)], where taps holds
// the K tap matrices one after another and history points at the column of h for t = 0.
void dilatedConvolution (int channels, int kernelSize, const float* taps, const float* bias,
                         const float* mixin, const float* condition, const float* history, int dilation,
                         float* z, int n) noexcept;

// out[:, t] = input[:, t] + bias + weights a[:, t]
void residual (int channels, const float* weights, const float* bias, const float* activations,
               const float* input, float* out, int n) noexcept;
} // namespace nam::kernels
