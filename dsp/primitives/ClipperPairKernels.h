#pragma once

#include "dsp/primitives/AntiderivativeClipping.h"

namespace brekka::dsp::clipperkernels
{
// The constants of an asymmetric tanh clipper's shape, as BasicAsymmetricTanhClipper holds them.
struct AsymmetricTanhShape
{
    float bias, positiveDrive, negativeDrive, outputOffset;
    double positiveInverseSquare, negativeInverseSquare;
};

// Wide kernels: step a clipper over a block of pairs in place, two pairs per step with AVX2 or four
// with AVX-512, the best the processor has (chosen at run time); each lane gets the operations of the
// pair code in its order and precision, so the samples are the same. They return how many pairs they
// stepped (0 without either); the caller steps the rest with the pair code, which carries on from
// the history they leave.
int asymmetricTanh (const AsymmetricTanhShape& shape, AntiderivativePairHistory& history, float* pairs,
                    int numPairs) noexcept;
int hardClip (AntiderivativePairHistory& history, float* pairs, int numPairs) noexcept;

// The kernel sets' entry points, as ClipperPairKernelsAvx2.cpp and ClipperPairKernelsAvx512.cpp
// define them (null where the compiler cannot build that set).
using AsymmetricTanhKernel = int (*) (const AsymmetricTanhShape&, AntiderivativePairHistory&, float*,
                                      int) noexcept;
using HardClipKernel = int (*) (AntiderivativePairHistory&, float*, int) noexcept;

enum class WideKernels
{
    none,  // the pair code only
    avx2,  // two pairs per step
    avx512 // four pairs per step (AVX-512 F and VL)
};

bool isAvailable (WideKernels kernels) noexcept;
// For tests and comparisons: false, and nothing changes, where the processor lacks them.
bool selectWideKernels (WideKernels kernels) noexcept;
WideKernels bestWideKernels() noexcept;
} // namespace brekka::dsp::clipperkernels
