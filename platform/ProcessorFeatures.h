#pragma once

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
