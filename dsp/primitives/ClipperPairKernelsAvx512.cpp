// The wide clipper kernels compiled for processors with AVX-512 F and VL, chosen at run time: four
// pairs per step. Only these functions get the instruction set (by a pragma after every include, so
// that no inline function of a shared header is compiled with it). Nothing is fused (contraction is
// off): every product and sum rounds on its own, as in the pair code.

#include "dsp/primitives/AntiderivativeClipping.h"
#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/ClipperPairKernels.h"
#include "dsp/primitives/PaddedLogCoshTable.h"

#include <algorithm>
#include <cmath>

#if VORTELUX_TARGETS_SSE2 && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BREKKA_COMPILE_AVX512 1
#include <immintrin.h>
#endif

#if BREKKA_COMPILE_AVX512
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512vl"))), apply_to = function)
#pragma clang fp contract(off)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512vl")
// AVX-512 brings fused multiply-adds, which the compiler would otherwise form from a product and a sum.
#pragma GCC optimize("fp-contract=off")
// GCC 12's AVX-512 intrinsics start some results from a deliberately unset vector and warn of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace brekka::dsp::clipperkernels::avx512
{
namespace
{
// Eight rows of eight doubles turned into their first seven columns.
inline void transpose (const __m512d (&row)[8], __m512d (&column)[7]) noexcept
{
    // Within each 128-bit part: elements of two rows side by side.
    const __m512d a0 = _mm512_unpacklo_pd (row[0], row[1]), a1 = _mm512_unpackhi_pd (row[0], row[1]);
    const __m512d a2 = _mm512_unpacklo_pd (row[2], row[3]), a3 = _mm512_unpackhi_pd (row[2], row[3]);
    const __m512d a4 = _mm512_unpacklo_pd (row[4], row[5]), a5 = _mm512_unpackhi_pd (row[4], row[5]);
    const __m512d a6 = _mm512_unpacklo_pd (row[6], row[7]), a7 = _mm512_unpackhi_pd (row[6], row[7]);
    // Four rows side by side: columns c and c + 4 of rows 0..3 (or 4..7).
    const __m512i evenParts = _mm512_setr_epi64 (0, 1, 8, 9, 4, 5, 12, 13);
    const __m512i oddParts = _mm512_setr_epi64 (2, 3, 10, 11, 6, 7, 14, 15);
    const __m512d b0 = _mm512_permutex2var_pd (a0, evenParts, a2); // columns 0, 4 of rows 0..3
    const __m512d b1 = _mm512_permutex2var_pd (a0, oddParts, a2);  // columns 2, 6
    const __m512d b2 = _mm512_permutex2var_pd (a1, evenParts, a3); // columns 1, 5
    const __m512d b3 = _mm512_permutex2var_pd (a1, oddParts, a3);  // columns 3, 7
    const __m512d b4 = _mm512_permutex2var_pd (a4, evenParts, a6);
    const __m512d b5 = _mm512_permutex2var_pd (a4, oddParts, a6);
    const __m512d b6 = _mm512_permutex2var_pd (a5, evenParts, a7);
    const __m512d b7 = _mm512_permutex2var_pd (a5, oddParts, a7);
    const __m512i lowHalves = _mm512_setr_epi64 (0, 1, 2, 3, 8, 9, 10, 11);
    const __m512i highHalves = _mm512_setr_epi64 (4, 5, 6, 7, 12, 13, 14, 15);
    column[0] = _mm512_permutex2var_pd (b0, lowHalves, b4);
    column[4] = _mm512_permutex2var_pd (b0, highHalves, b4);
    column[2] = _mm512_permutex2var_pd (b1, lowHalves, b5);
    column[6] = _mm512_permutex2var_pd (b1, highHalves, b5);
    column[1] = _mm512_permutex2var_pd (b2, lowHalves, b6);
    column[5] = _mm512_permutex2var_pd (b2, highHalves, b6);
    column[3] = _mm512_permutex2var_pd (b3, lowHalves, b7);
}

// log(cosh(x)) of eight non-negative doubles: logCoshAbsolute's steps lane by lane.
__m512d logCoshAbsolute8 (__m512d x) noexcept
{
    namespace table = logcoshtable;
    const __mmask8 inTable = _mm512_cmp_pd_mask (x, _mm512_set1_pd (table::end), _CMP_LT_OQ);
    const __m512d xt = _mm512_maskz_mov_pd (inTable, x);
    const __m256i k = _mm512_cvttpd_epi32 (_mm512_mul_pd (xt, _mm512_set1_pd (table::intervalsPerUnit)));
    const __m256i oddIndex = _mm256_add_epi32 (_mm256_add_epi32 (k, k), _mm256_set1_epi32 (1));
    const __m512d t = _mm512_sub_pd (_mm512_mul_pd (xt, _mm512_set1_pd (2.0 * table::intervalsPerUnit)),
                                     _mm512_cvtepi32_pd (oddIndex));
    alignas (32) int interval[8];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (interval), k);
    __m512d row[8], c[7];
    for (int lane = 0; lane < 8; ++lane)
        row[lane] = _mm512_load_pd (table::paddedCoefficients.rows[interval[lane]]);
    transpose (row, c);
    const __m512d t2 = _mm512_mul_pd (t, t);
    const __m512d low = _mm512_add_pd (_mm512_add_pd (c[0], _mm512_mul_pd (c[1], t)),
                                       _mm512_mul_pd (t2, _mm512_add_pd (c[2], _mm512_mul_pd (c[3], t))));
    const __m512d high =
        _mm512_add_pd (_mm512_add_pd (c[4], _mm512_mul_pd (c[5], t)), _mm512_mul_pd (t2, c[6]));
    const __m512d correction = _mm512_add_pd (low, _mm512_mul_pd (_mm512_mul_pd (t2, t2), high));
    return _mm512_add_pd (_mm512_sub_pd (x, _mm512_set1_pd (table::ln2)), _mm512_maskz_mov_pd (inTable, correction));
}

// Four pairs per step: u holds pairs i..i + 3, two floats each; the previous inputs and integrals are
// the same lanes shifted by one pair. As the AVX2 kernel otherwise.
template <bool shaped, typename Integral, typename Curve>
int run (AntiderivativePairHistory& history, float* pairs, int numPairs, float bias, float outputOffset,
         Integral integralOf, Curve curve) noexcept
{
    const int wide = numPairs & ~3;
    if (wide == 0)
        return 0;
    const __m256 biasV = _mm256_set1_ps (bias), offsetV = _mm256_set1_ps (outputOffset);
    const __m256 signBit = _mm256_set1_ps (-0.0f), minimumStep = _mm256_set1_ps (antiderivativeMinimumStep);
    __m256 u = _mm256_castpd_ps (_mm256_broadcastsd_pd (_mm_castps_pd (history.previousInput.v)));
    __m512d integral =
        _mm512_broadcast_f64x4 (_mm256_set_m128d (history.previousIntegral.v, history.previousIntegral.v));
    for (int i = 0; i < wide; i += 4)
    {
        float* p = pairs + 2 * i;
        const __m256 previousU = u;
        const __m512d previousI = integral;
        u = shaped ? _mm256_add_ps (_mm256_loadu_ps (p), biasV) : _mm256_loadu_ps (p);
        integral = integralOf (u);
        const __m256 before = _mm256_castsi256_ps (
            _mm256_alignr_epi64 (_mm256_castps_si256 (u), _mm256_castps_si256 (previousU), 3));
        const __m512d integralBefore = _mm512_castsi512_pd (
            _mm512_alignr_epi64 (_mm512_castpd_si512 (integral), _mm512_castpd_si512 (previousI), 6));
        const __m256 step = _mm256_sub_ps (u, before);
        __m256 y = _mm256_div_ps (_mm512_cvtpd_ps (_mm512_sub_pd (integral, integralBefore)), step);
        const __mmask8 longSteps =
            _mm256_cmp_ps_mask (_mm256_andnot_ps (signBit, step), minimumStep, _CMP_GE_OQ);
        if (longSteps != 0xFF) [[unlikely]]
        {
            alignas (32) float means[8], now[8], then[8];
            _mm256_store_ps (means, y);
            _mm256_store_ps (now, u);
            _mm256_store_ps (then, before);
            for (int lane = 0; lane < 8; ++lane)
                if (((longSteps >> lane) & 1) == 0)
                    means[lane] = curve (0.5f * (then[lane] + now[lane]));
            y = _mm256_load_ps (means);
        }
        _mm256_storeu_ps (p, shaped ? _mm256_sub_ps (y, offsetV) : y);
    }
    const __m128 lastTwo = _mm256_extractf128_ps (u, 1);
    history.previousInput = FloatPair (_mm_movehl_ps (lastTwo, lastTwo));
    history.previousIntegral = DoublePair (_mm256_extractf128_pd (_mm512_extractf64x4_pd (integral, 1), 1));
    return wide;
}

int asymmetricTanhKernel (const AsymmetricTanhShape& shape, AntiderivativePairHistory& history, float* pairs,
                          int numPairs) noexcept
{
    const __m512d positiveDrive = _mm512_set1_pd ((double) shape.positiveDrive);
    const __m512d negativeDrive = _mm512_set1_pd ((double) shape.negativeDrive);
    const __m512d positiveInverseSquare = _mm512_set1_pd (shape.positiveInverseSquare);
    const __m512d negativeInverseSquare = _mm512_set1_pd (shape.negativeInverseSquare);
    const auto integralOf = [&] (__m256 u)
    {
        const __m512d ud = _mm512_cvtps_pd (u);
        const __mmask8 positive = _mm512_cmp_pd_mask (ud, _mm512_setzero_pd(), _CMP_GE_OQ);
        const __m512d k = _mm512_mask_blend_pd (positive, negativeDrive, positiveDrive);
        const __m512d magnitude = _mm512_abs_pd (_mm512_mul_pd (k, ud));
        return _mm512_mul_pd (logCoshAbsolute8 (magnitude),
                              _mm512_mask_blend_pd (positive, negativeInverseSquare, positiveInverseSquare));
    };
    const auto curve = [&shape] (float u)
    {
        const float k = u >= 0.0f ? shape.positiveDrive : shape.negativeDrive;
        return roundedTanh (k * u) / k;
    };
    return run<true> (history, pairs, numPairs, shape.bias, shape.outputOffset, integralOf, curve);
}

int hardClipKernel (AntiderivativePairHistory& history, float* pairs, int numPairs) noexcept
{
    const __m512d one = _mm512_set1_pd (1.0), half = _mm512_set1_pd (0.5);
    const auto integralOf = [&] (__m256 u)
    {
        const __m512d magnitude = _mm512_abs_pd (_mm512_cvtps_pd (u));
        const __mmask8 large = _mm512_cmp_pd_mask (magnitude, one, _CMP_GT_OQ);
        return _mm512_mask_blend_pd (large, _mm512_mul_pd (_mm512_mul_pd (half, magnitude), magnitude),
                                     _mm512_sub_pd (magnitude, half));
    };
    const auto curve = [] (float u) { return std::clamp (u, -1.0f, 1.0f); };
    return run<false> (history, pairs, numPairs, 0.0f, 0.0f, integralOf, curve);
}
} // namespace

extern const AsymmetricTanhKernel asymmetricTanh = &asymmetricTanhKernel;
extern const HardClipKernel hardClip = &hardClipKernel;
} // namespace brekka::dsp::clipperkernels::avx512

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

#else
namespace brekka::dsp::clipperkernels::avx512
{
extern const AsymmetricTanhKernel asymmetricTanh = nullptr;
extern const HardClipKernel hardClip = nullptr;
} // namespace brekka::dsp::clipperkernels::avx512
#endif
