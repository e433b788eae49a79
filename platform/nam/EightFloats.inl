// Eight floats in a 256-bit register, for the product kernels compiled with AVX2 and FMA: the vector
// type of the AVX2 set, and the narrow one of the AVX-512 set. Included inside a kernel namespace,
// after <immintrin.h> and after the pragma that gives the namespace its instruction set.

// The compiler fuses a product with the addition after it when FMA is on; fastTanh must not be,
// to give the same results as the other sets. An empty asm hides the product from that step.
inline __m256 keepSeparate (__m256 x) noexcept
{
    __asm__("" : "+v"(x));
    return x;
}

struct EightFloats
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
