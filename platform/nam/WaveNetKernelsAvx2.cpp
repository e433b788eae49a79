// The product kernels compiled for processors with AVX2 and FMA, chosen at run time. Only these
// functions get the instruction set (by a pragma after every include, so that no inline function of
// a shared header is compiled with it); the rest of the program stays baseline.

#include "platform/nam/FastTanh.h"
#include "platform/nam/WaveNetKernels.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define NAM_COMPILE_AVX2 1
#include <immintrin.h>
#endif

#if NAM_COMPILE_AVX2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

namespace nam::kernels::avx2
{
namespace
{
// The compiler fuses a product with the addition after it when FMA is on; fastTanh must not be,
// to give the same results as the other sets. An empty asm hides the product from that step.
inline __m256 keepSeparate (__m256 x) noexcept
{
    __asm__("" : "+x"(x));
    return x;
}

// Eight floats in an AVX register.
struct Floats
{
    using Vector = __m256;
    static constexpr int width = 8;
    static Vector load (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static void store (float* p, Vector v) noexcept { _mm256_storeu_ps (p, v); }
    static Vector broadcast (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static Vector set (float x) noexcept { return _mm256_set1_ps (x); }
    static Vector add (Vector a, Vector b) noexcept { return _mm256_add_ps (a, b); }
    static Vector multiply (Vector a, Vector b) noexcept { return keepSeparate (_mm256_mul_ps (a, b)); }
    static Vector multiplyAdd (Vector a, Vector b, Vector c) noexcept { return _mm256_fmadd_ps (a, b, c); }
    static Vector lowerBound (Vector x, Vector low) noexcept { return _mm256_max_ps (low, x); }
    static Vector upperBound (Vector x, Vector high) noexcept { return _mm256_min_ps (high, x); }
    static Vector divide (Vector a, Vector b) noexcept { return _mm256_div_ps (a, b); }
};

#include "platform/nam/ProductKernelTemplates.inl"

void product (const ProductWeights& weights, const ProductInput& input, Rows output, Rows headSum,
              int n) noexcept
{
    productOf (weights, input, output, headSum, n);
}
} // namespace

const ProductFunction productFunction = &product;
} // namespace nam::kernels::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
namespace nam::kernels::avx2
{
const ProductFunction productFunction = nullptr;
}
#endif
