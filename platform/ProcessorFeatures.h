#pragma once

// Whether the compiler targets SSE2 throughout (every x86-64 compiler does): the baseline vector
// code, with portable code where it does not.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VORTELUX_TARGETS_SSE2 1
#else
#define VORTELUX_TARGETS_SSE2 0
#endif

// What the processor we run on can do, for the vector kernels chosen when the program runs. Each
// answers false where the compiler cannot ask (then only the portable kernels are used).
namespace processor_features
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// __builtin_cpu_init first: this may run before the constructors that would call it.
#define VORTELUX_CPU_SUPPORTS(feature) (__builtin_cpu_init(), __builtin_cpu_supports (feature) != 0)
#else
#define VORTELUX_CPU_SUPPORTS(feature) false
#endif

inline bool hasAvx2() noexcept { return VORTELUX_CPU_SUPPORTS ("avx2"); }
inline bool hasFma() noexcept { return VORTELUX_CPU_SUPPORTS ("fma"); }
// AVX-512 Foundation with the 128- and 256-bit forms (VL).
inline bool hasAvx512() noexcept { return VORTELUX_CPU_SUPPORTS ("avx512f") && VORTELUX_CPU_SUPPORTS ("avx512vl"); }

#undef VORTELUX_CPU_SUPPORTS
} // namespace processor_features
