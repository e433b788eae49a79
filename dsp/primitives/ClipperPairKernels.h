#pragma once

#include "dsp/primitives/AntiderivativeClipping.h"

namespace brekka::dsp::clipperkernels
{
// The constants of an asymmetric tanh clipper's shape (see BasicAsymmetricTanhClipper).
struct AsymmetricTanhShape
{
    float bias, positiveDrive, negativeDrive, outputOffset;
    double positiveInverseSquare, negativeInverseSquare;
};

// Wide kernels: step a clipper over a block of pairs in place, two pairs per step, where the
// processor has AVX2 (chosen at run time); each lane gets the operations of the pair code in its
// order and precision, so the samples are the same. They return how many pairs they stepped (an
// even number, 0 without AVX2); the caller steps the rest with the pair code, which carries on
// from the history they leave.
int asymmetricTanh (const AsymmetricTanhShape& shape, AntiderivativePairHistory& history, float* pairs,
                    int numPairs) noexcept;
int hardClip (AntiderivativePairHistory& history, float* pairs, int numPairs) noexcept;

// Whether the wide kernels run here; tests may switch them off to compare with the pair code.
bool wideKernelsAvailable() noexcept;
void setWideKernelsEnabled (bool enabled) noexcept;
} // namespace brekka::dsp::clipperkernels
