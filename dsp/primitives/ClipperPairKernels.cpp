#include "dsp/primitives/ClipperPairKernels.h"

#include <atomic>

namespace brekka::dsp::clipperkernels
{
namespace avx2
{
// Defined in ClipperPairKernelsAvx2.cpp; null where the compiler cannot build them.
extern int (*const asymmetricTanh) (const AsymmetricTanhShape&, AntiderivativePairHistory&, float*, int) noexcept;
extern int (*const hardClip) (AntiderivativePairHistory&, float*, int) noexcept;
} // namespace avx2

namespace
{
bool processorHasAvx2() noexcept
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init(); // may run before the constructors that would call it
    return avx2::asymmetricTanh != nullptr && __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}

std::atomic<bool> wideEnabled {processorHasAvx2()};
} // namespace

bool wideKernelsAvailable() noexcept { return processorHasAvx2(); }

void setWideKernelsEnabled (bool enabled) noexcept
{
    wideEnabled.store (enabled && processorHasAvx2(), std::memory_order_relaxed);
}

int asymmetricTanh (const AsymmetricTanhShape& shape, AntiderivativePairHistory& history, float* pairs,
                    int numPairs) noexcept
{
    if (! wideEnabled.load (std::memory_order_relaxed))
        return 0;
    return avx2::asymmetricTanh (shape, history, pairs, numPairs);
}

int hardClip (AntiderivativePairHistory& history, float* pairs, int numPairs) noexcept
{
    if (! wideEnabled.load (std::memory_order_relaxed))
        return 0;
    return avx2::hardClip (history, pairs, numPairs);
}
} // namespace brekka::dsp::clipperkernels
