// The product kernels compiled for processors with AVX-512 (foundation and vector-length
// extensions), chosen at run time: sixteen floats in a vector and thirty-two vector registers. Only
// these functions get the instruction set (by a pragma after every include, so that no inline
// function of a shared header is compiled with it); the rest of the program stays baseline.
//
// Every sample is summed with the same fused multiply-adds in the same order as in the AVX2 kernels,
// so the two give identical results. Not compiled for Windows, whose compilers here do not keep the
// stack aligned for spilled 64-byte vectors.

#include "platform/nam/FastTanh.h"
#include "platform/nam/WaveNetKernels.h"

#include <type_traits>

#if defined(__GNUC__) && defined(__x86_64__) && ! defined(_WIN32)
#define NAM_COMPILE_AVX512 1
#include <immintrin.h>
#endif

#if NAM_COMPILE_AVX512
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx2,fma")
// GCC 12 warns about the deliberately undefined lanes of its own AVX-512 min and max intrinsics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

namespace nam::kernels::avx512
{
namespace
{
#include "platform/nam/EightFloats.inl"

// The compiler fuses a product with the addition after it when FMA is on; see EightFloats.inl.
inline __m512 keepSeparate (__m512 x) noexcept
{
    __asm__("" : "+v"(x));
    return x;
}

// Sixteen floats in a 512-bit register; a weight is broadcast from its first packed copy.
struct Floats
{
    using Vector = __m512;
    static constexpr int width = 16;
    static Vector load (const float* p) noexcept { return _mm512_loadu_ps (p); }
    static void store (float* p, Vector v) noexcept { _mm512_storeu_ps (p, v); }
    static Vector broadcast (const float* p) noexcept { return _mm512_set1_ps (*p); }
    static Vector set (float x) noexcept { return _mm512_set1_ps (x); }
    static Vector add (Vector a, Vector b) noexcept { return _mm512_add_ps (a, b); }
    static Vector multiply (Vector a, Vector b) noexcept { return keepSeparate (_mm512_mul_ps (a, b)); }
    static Vector multiplyAdd (Vector a, Vector b, Vector c) noexcept { return _mm512_fmadd_ps (a, b, c); }
    static Vector lowerBound (Vector x, Vector low) noexcept { return _mm512_max_ps (low, x); }
    static Vector upperBound (Vector x, Vector high) noexcept { return _mm512_min_ps (high, x); }
    static Vector divide (Vector a, Vector b) noexcept { return _mm512_div_ps (a, b); }
};

// For single samples and the samples left over.
using NarrowFloats = EightFloats;

constexpr int vectorRegisters = 32;

#include "platform/nam/ProductKernelTemplates.inl"
} // namespace

const ProductFunction productFunction = &product;
} // namespace nam::kernels::avx512

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

#else
namespace nam::kernels::avx512
{
const ProductFunction productFunction = nullptr;
}
#endif
