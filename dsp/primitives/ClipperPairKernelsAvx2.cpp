// The wide clipper kernels compiled for processors with AVX2, chosen at run time. Only these
// functions get the instruction set (by a pragma after every include, so that no inline function of
// a shared header is compiled with it). Nothing is fused: every product and sum rounds on its own,
// as in the pair code.

#include "dsp/primitives/AntiderivativeClipping.h"
#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/ClipperPairKernels.h"
#include "dsp/primitives/PaddedLogCoshTable.h"

#include <algorithm>
#include <cmath>

#if VORTELUX_TARGETS_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Where this stays undefined, the #if below reads it as 0 and the null pointers at the end are
// built instead.
#define BREKKA_COMPILE_AVX2 1
#include <immintrin.h>
#endif

#if BREKKA_COMPILE_AVX2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace brekka::dsp::clipperkernels::avx2
{
namespace
{
// Four rows of four doubles turned into four columns.
inline void transpose (__m256d a, __m256d b, __m256d c, __m256d d, __m256d (&column)[4]) noexcept
{
    // Unpacking works within 128-bit halves: ab0 is a0 b0 a2 b2 and ab1 is a1 b1 a3 b3. The
    // permutes then join low halves (0x20) into columns 0 and 1, and high halves (0x31) into
    // columns 2 and 3.
    const __m256d ab0 = _mm256_unpacklo_pd (a, b), ab1 = _mm256_unpackhi_pd (a, b);
    const __m256d cd0 = _mm256_unpacklo_pd (c, d), cd1 = _mm256_unpackhi_pd (c, d);
    column[0] = _mm256_permute2f128_pd (ab0, cd0, 0x20);
    column[1] = _mm256_permute2f128_pd (ab1, cd1, 0x20);
    column[2] = _mm256_permute2f128_pd (ab0, cd0, 0x31);
    column[3] = _mm256_permute2f128_pd (ab1, cd1, 0x31);
}

// log(cosh(x)) of four non-negative doubles: logCoshAbsolute's steps lane by lane.
__m256d logCoshAbsolute4 (__m256d x) noexcept
{
    namespace table = logcoshtable;
    // An ordered comparison, so NaN counts as outside the table, like a value at or past its end.
    const __m256d inTable = _mm256_cmp_pd (x, _mm256_set1_pd (table::end), _CMP_LT_OQ);
    // Lanes outside the table become 0 and read row 0, which keeps every index below valid; their
    // correction is masked off at the end.
    const __m256d xt = _mm256_and_pd (inTable, x);
    const __m128i k = _mm256_cvttpd_epi32 (_mm256_mul_pd (xt, _mm256_set1_pd (table::intervalsPerUnit)));
    const __m128i oddIndex = _mm_add_epi32 (_mm_add_epi32 (k, k), _mm_set1_epi32 (1));
    // Position within the interval, scaled to run from -1 to 1. With 8 intervals per unit, for
    // example, x = 0.3 gives k = 2 and t = 4.8 - 5 = -0.2.
    const __m256d t = _mm256_sub_pd (_mm256_mul_pd (xt, _mm256_set1_pd (2.0 * table::intervalsPerUnit)),
                                     _mm256_cvtepi32_pd (oddIndex));
    const double* r0 = table::paddedCoefficients.rows[_mm_cvtsi128_si32 (k)];
    const double* r1 = table::paddedCoefficients.rows[_mm_extract_epi32 (k, 1)];
    const double* r2 = table::paddedCoefficients.rows[_mm_extract_epi32 (k, 2)];
    const double* r3 = table::paddedCoefficients.rows[_mm_extract_epi32 (k, 3)];
    __m256d lowColumns[4], highColumns[4];
    // The aligned loads need each row to start on a 32-byte boundary and to hold eight doubles;
    // the eighth column is not used.
    transpose (_mm256_load_pd (r0), _mm256_load_pd (r1), _mm256_load_pd (r2), _mm256_load_pd (r3),
               lowColumns);
    transpose (_mm256_load_pd (r0 + 4), _mm256_load_pd (r1 + 4), _mm256_load_pd (r2 + 4),
               _mm256_load_pd (r3 + 4), highColumns);
    const __m256d c0 = lowColumns[0], c1 = lowColumns[1], c2 = lowColumns[2], c3 = lowColumns[3];
    const __m256d c4 = highColumns[0], c5 = highColumns[1], c6 = highColumns[2];
    const __m256d t2 = _mm256_mul_pd (t, t);
    // The degree-six polynomial is split into low and high parts. The grouping decides the
    // rounding, so regrouping the terms could change the samples.
    const __m256d low = _mm256_add_pd (_mm256_add_pd (c0, _mm256_mul_pd (c1, t)),
                                       _mm256_mul_pd (t2, _mm256_add_pd (c2, _mm256_mul_pd (c3, t))));
    const __m256d high = _mm256_add_pd (_mm256_add_pd (c4, _mm256_mul_pd (c5, t)), _mm256_mul_pd (t2, c6));
    const __m256d correction = _mm256_add_pd (low, _mm256_mul_pd (_mm256_mul_pd (t2, t2), high));
    // Past the table only x - ln 2 remains, which log(cosh(x)) approaches for large x. A NaN input
    // passes through as NaN.
    return _mm256_add_pd (_mm256_sub_pd (x, _mm256_set1_pd (table::ln2)), _mm256_and_pd (inTable, correction));
}

// Two pairs per step: u holds left and right of pair i in lanes 0 and 1, of pair i + 1 in 2 and 3;
// the previous inputs and integrals are the same lanes shifted by one pair. integralOf (u) gives the
// four integrals, curve (u) the scalar curve for a segment too short; Shaped adds the bias before and
// takes the offset after, as the asymmetric clipper does.
template <bool shaped, typename Integral, typename Curve>
int run (AntiderivativePairHistory& history, float* pairs, int numPairs, float bias, float outputOffset,
         Integral integralOf, Curve curve) noexcept
{
    // Rounds down to whole steps: 5 pairs give 4, and the caller steps the last one.
    const int wide = numPairs & ~1;
    if (wide == 0)
        return 0;
    const __m128 biasV = _mm_set1_ps (bias), offsetV = _mm_set1_ps (outputOffset);
    const __m128 signBit = _mm_set1_ps (-0.0f), minimumStep = _mm_set1_ps (antiderivativeMinimumStep);
    // The last pair is copied into both halves because the first step takes its predecessor from
    // the upper half.
    __m128 u = _mm_movelh_ps (history.previousInput.v, history.previousInput.v);
    __m256d integral = _mm256_set_m128d (history.previousIntegral.v, history.previousIntegral.v);
    for (int i = 0; i < wide; i += 2)
    {
        float* p = pairs + 2 * i;
        const __m128 previousU = u;
        const __m256d previousI = integral;
        // From here on u is the biased input, and so is the value kept in the history.
        u = shaped ? _mm_add_ps (_mm_loadu_ps (p), biasV) : _mm_loadu_ps (p);
        integral = integralOf (u);
        // Joins the upper pair of the previous step to the lower pair of this one, so each lane
        // sits opposite the same channel one sample earlier. The integrals are shifted alike
        // below.
        const __m128 before = _mm_shuffle_ps (previousU, u, _MM_SHUFFLE (1, 0, 3, 2));
        const __m256d integralBefore = _mm256_permute2f128_pd (previousI, integral, 0x21);
        const __m128 step = _mm_sub_ps (u, before);
        // The mean of the curve over the segment: the integral's change divided by the input's.
        // The difference is taken in double, since the two integrals can be nearly equal, and only
        // then narrowed to float. A zero step gives an unusable quotient here, which the next
        // block replaces.
        __m128 y = _mm_div_ps (_mm256_cvtpd_ps (_mm256_sub_pd (integral, integralBefore)), step);
        // Bit set where the step is long enough to divide by. A NaN step compares false and goes
        // to the curve as well.
        const int longSteps = _mm_movemask_ps (_mm_cmpge_ps (_mm_andnot_ps (signBit, step), minimumStep));
        if (longSteps != 0xF) [[unlikely]]
        {
            alignas (16) float means[4], now[4], then[4];
            _mm_store_ps (means, y);
            _mm_store_ps (now, u);
            _mm_store_ps (then, before);
            // Only the short lanes are replaced, by the curve at the segment's midpoint; the
            // others keep their quotient.
            for (int lane = 0; lane < 4; ++lane)
                if (((longSteps >> lane) & 1) == 0)
                    means[lane] = curve (0.5f * (then[lane] + now[lane]));
            y = _mm_load_ps (means);
        }
        _mm_storeu_ps (p, shaped ? _mm_sub_ps (y, offsetV) : y);
    }
    // The upper half holds the last pair stepped, from which the next block or the pair code
    // continues. Input and integral must be saved together, as the next quotient uses both.
    history.previousInput = FloatPair (_mm_movehl_ps (u, u));
    history.previousIntegral = DoublePair (_mm256_extractf128_pd (integral, 1));
    return wide;
}

int asymmetricTanhKernel (const AsymmetricTanhShape& shape, AntiderivativePairHistory& history, float* pairs,
                          int numPairs) noexcept
{
    const __m256d positiveDrive = _mm256_set1_pd ((double) shape.positiveDrive);
    const __m256d negativeDrive = _mm256_set1_pd ((double) shape.negativeDrive);
    const __m256d positiveInverseSquare = _mm256_set1_pd (shape.positiveInverseSquare);
    const __m256d negativeInverseSquare = _mm256_set1_pd (shape.negativeInverseSquare);
    const __m256d signBit = _mm256_set1_pd (-0.0);
    // Integral of tanh(k u) / k, which is log(cosh(k u)) / k², with k chosen by the sign of u. As
    // cosh is even, the magnitude of k u is enough.
    const auto integralOf = [&] (__m128 u)
    {
        const __m256d ud = _mm256_cvtps_pd (u);
        const __m256d positive = _mm256_cmp_pd (ud, _mm256_setzero_pd(), _CMP_GE_OQ);
        const __m256d k = _mm256_blendv_pd (negativeDrive, positiveDrive, positive);
        const __m256d magnitude = _mm256_andnot_pd (signBit, _mm256_mul_pd (k, ud));
        return _mm256_mul_pd (logCoshAbsolute4 (magnitude),
                              _mm256_blendv_pd (negativeInverseSquare, positiveInverseSquare, positive));
    };
    // Must choose the drive as integralOf does, with zero on the positive side, so that short and
    // long segments follow the same curve.
    const auto curve = [&shape] (float u)
    {
        const float k = u >= 0.0f ? shape.positiveDrive : shape.negativeDrive;
        return roundedTanh (k * u) / k;
    };
    return run<true> (history, pairs, numPairs, shape.bias, shape.outputOffset, integralOf, curve);
}

int hardClipKernel (AntiderivativePairHistory& history, float* pairs, int numPairs) noexcept
{
    const __m256d signBit = _mm256_set1_pd (-0.0), one = _mm256_set1_pd (1.0), half = _mm256_set1_pd (0.5);
    // Integral of the clamp: u² / 2 up to magnitude 1 and |u| - 0.5 beyond, both 0.5 at 1. A step
    // from 0.5 to 2 gives (1.5 - 0.125) / 1.5, about 0.917.
    const auto integralOf = [&] (__m128 u)
    {
        const __m256d magnitude = _mm256_andnot_pd (signBit, _mm256_cvtps_pd (u));
        const __m256d large = _mm256_cmp_pd (magnitude, one, _CMP_GT_OQ);
        return _mm256_blendv_pd (_mm256_mul_pd (_mm256_mul_pd (half, magnitude), magnitude),
                                 _mm256_sub_pd (magnitude, half), large);
    };
    const auto curve = [] (float u) { return std::clamp (u, -1.0f, 1.0f); };
    // With shaped false the two zeros are never applied to the samples.
    return run<false> (history, pairs, numPairs, 0.0f, 0.0f, integralOf, curve);
}
} // namespace

// A namespace-scope const has internal linkage by default; extern makes these pointers visible to
// the dispatcher.
extern const AsymmetricTanhKernel asymmetricTanh = &asymmetricTanhKernel;
extern const HardClipKernel hardClip = &hardClipKernel;
} // namespace brekka::dsp::clipperkernels::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
namespace brekka::dsp::clipperkernels::avx2
{
// Null definitions still satisfy the dispatcher's declarations and make isAvailable refuse this
// set, and AVX-512 with it.
extern const AsymmetricTanhKernel asymmetricTanh = nullptr;
extern const HardClipKernel hardClip = nullptr;
} // namespace brekka::dsp::clipperkernels::avx2
#endif
