/*
 * Routes each clipper call to the widest kernel set that the build contains and the processor can
 * run. One process-wide selection starts at the best set and changes only through
 * selectWideKernels; both entry points read it on every call and jump through that set's function
 * pointer. With none selected they return 0 and leave samples and history untouched, so the
 * caller's pair code does the whole block.
 */
#include "dsp/primitives/ClipperPairKernels.h"

#include "platform/ProcessorFeatures.h"

#include <atomic>

namespace brekka::dsp::clipperkernels
{
// Defined in ClipperPairKernelsAvx2.cpp and ClipperPairKernelsAvx512.cpp; null where the compiler
// cannot build them.
namespace avx2
{
extern const AsymmetricTanhKernel asymmetricTanh;
extern const HardClipKernel hardClip;
} // namespace avx2
namespace avx512
{
extern const AsymmetricTanhKernel asymmetricTanh;
extern const HardClipKernel hardClip;
} // namespace avx512

namespace
{
std::atomic<WideKernels> selected { bestWideKernels() };
} // namespace

bool isAvailable (WideKernels kernels) noexcept
{
    if (kernels == WideKernels::none)
        return true;
    // Null means the build lacks the set. Testing one pointer is enough, as each set's two
    // pointers are null or set together.
    const bool hasAvx2 = avx2::asymmetricTanh != nullptr && processor_features::hasAvx2();
    if (kernels == WideKernels::avx2)
        return hasAvx2;
    // The AVX-512 kernels are compiled with AVX2 enabled too, hence both conditions.
    return hasAvx2 && avx512::asymmetricTanh != nullptr && processor_features::hasAvx512();
}

WideKernels bestWideKernels() noexcept
{
    for (const auto kernels : { WideKernels::avx512, WideKernels::avx2 })
        if (isAvailable (kernels))
            return kernels;
    return WideKernels::none;
}

bool selectWideKernels (WideKernels kernels) noexcept
{
    if (! isAvailable (kernels))
        return false;
    // Relaxed order is enough: the value stands alone and publishes no other data.
    selected.store (kernels, std::memory_order_relaxed);
    return true;
}

int asymmetricTanh (const AsymmetricTanhShape& shape, AntiderivativePairHistory& history, float* pairs,
                    int numPairs) noexcept
{
    switch (selected.load (std::memory_order_relaxed))
    {
    case WideKernels::avx512:
        return avx512::asymmetricTanh (shape, history, pairs, numPairs);
    case WideKernels::avx2:
        return avx2::asymmetricTanh (shape, history, pairs, numPairs);
    case WideKernels::none:
        break;
    }
    return 0;
}

int hardClip (AntiderivativePairHistory& history, float* pairs, int numPairs) noexcept
{
    switch (selected.load (std::memory_order_relaxed))
    {
    case WideKernels::avx512:
        return avx512::hardClip (history, pairs, numPairs);
    case WideKernels::avx2:
        return avx2::hardClip (history, pairs, numPairs);
    case WideKernels::none:
        break;
    }
    return 0;
}
} // namespace brekka::dsp::clipperkernels
