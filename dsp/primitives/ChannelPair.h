#pragma once

#include "dsp/primitives/DspMath.h"
#include "platform/ProcessorFeatures.h"

#include <cmath>

#if VORTELUX_TARGETS_SSE2
#include <emmintrin.h>
#endif

namespace brekka::dsp
{
// The two channels of one circuit side by side: the left sample in lane 0, the right in lane 1, so
// that one instruction steps both channels. Every operation is the scalar one lane by lane, in the
// same order and precision (nothing fused), so a pair gives each channel the float results the
// scalar code would. A pair of samples sits in memory as two consecutive floats (interleaved).
#if VORTELUX_TARGETS_SSE2
// Lanes 2 and 3 of the float register ride along and are never read.
struct FloatPair
{
    __m128 v;

    FloatPair() noexcept
        : v (_mm_setzero_ps())
    {
    }
    FloatPair (float x) noexcept
        : v (_mm_set1_ps (x))
    {
    }
    explicit FloatPair (__m128 x) noexcept
        : v (x)
    {
    }

    static FloatPair of (float left, float right) noexcept
    {
        return FloatPair (_mm_setr_ps (left, right, left, right));
    }
    static FloatPair load (const float* pair) noexcept
    {
        return FloatPair (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pair))));
    }
    void store (float* pair) const noexcept
    {
        _mm_store_sd (reinterpret_cast<double*> (pair), _mm_castps_pd (v));
    }

    float left() const noexcept { return _mm_cvtss_f32 (v); }
    float right() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }
    float lane (int index) const noexcept { return index == 0 ? left() : right(); }
};

// Lane-wise comparison results; `all` looks at the two used lanes only.
struct PairMask
{
    __m128 v;
    int bits() const noexcept { return _mm_movemask_ps (v) & 3; }
    bool all() const noexcept { return bits() == 3; }
    bool lane (int index) const noexcept { return ((bits() >> index) & 1) != 0; }
};

inline FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_add_ps (a.v, b.v)); }
inline FloatPair operator- (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_sub_ps (a.v, b.v)); }
inline FloatPair operator* (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_mul_ps (a.v, b.v)); }
inline FloatPair operator/ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_div_ps (a.v, b.v)); }
inline PairMask operator>= (FloatPair a, FloatPair b) noexcept { return { _mm_cmpge_ps (a.v, b.v) }; }
inline PairMask operator> (FloatPair a, FloatPair b) noexcept { return { _mm_cmpgt_ps (a.v, b.v) }; }
inline PairMask operator<(FloatPair a, FloatPair b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }

inline FloatPair abs (FloatPair x) noexcept { return FloatPair (_mm_andnot_ps (_mm_set1_ps (-0.0f), x.v)); }
inline FloatPair sqrt (FloatPair x) noexcept { return FloatPair (_mm_sqrt_ps (x.v)); }
// Lane by lane mask ? a : b.
inline FloatPair select (PairMask mask, FloatPair a, FloatPair b) noexcept
{
    return FloatPair (_mm_or_ps (_mm_and_ps (mask.v, a.v), _mm_andnot_ps (mask.v, b.v)));
}

// The double-precision counterpart, both lanes used.
struct DoublePair
{
    __m128d v;

    DoublePair() noexcept
        : v (_mm_setzero_pd())
    {
    }
    DoublePair (double x) noexcept
        : v (_mm_set1_pd (x))
    {
    }
    explicit DoublePair (__m128d x) noexcept
        : v (x)
    {
    }
    explicit DoublePair (FloatPair x) noexcept
        : v (_mm_cvtps_pd (x.v))
    {
    }

    static DoublePair of (double left, double right) noexcept
    {
        return DoublePair (_mm_setr_pd (left, right));
    }
    double left() const noexcept { return _mm_cvtsd_f64 (v); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
    double lane (int index) const noexcept { return index == 0 ? left() : right(); }
};

struct DoublePairMask
{
    __m128d v;
};

inline DoublePair operator+ (DoublePair a, DoublePair b) noexcept
{
    return DoublePair (_mm_add_pd (a.v, b.v));
}
inline DoublePair operator- (DoublePair a, DoublePair b) noexcept
{
    return DoublePair (_mm_sub_pd (a.v, b.v));
}
inline DoublePair operator* (DoublePair a, DoublePair b) noexcept
{
    return DoublePair (_mm_mul_pd (a.v, b.v));
}
inline DoublePairMask operator>= (DoublePair a, DoublePair b) noexcept { return { _mm_cmpge_pd (a.v, b.v) }; }
inline DoublePairMask operator<(DoublePair a, DoublePair b) noexcept { return { _mm_cmplt_pd (a.v, b.v) }; }
inline DoublePairMask operator> (DoublePair a, DoublePair b) noexcept { return { _mm_cmpgt_pd (a.v, b.v) }; }

inline DoublePair abs (DoublePair x) noexcept { return DoublePair (_mm_andnot_pd (_mm_set1_pd (-0.0), x.v)); }
inline DoublePair select (DoublePairMask mask, DoublePair a, DoublePair b) noexcept
{
    return DoublePair (_mm_or_pd (_mm_and_pd (mask.v, a.v), _mm_andnot_pd (mask.v, b.v)));
}
inline DoublePair keepWhere (DoublePairMask mask, DoublePair x) noexcept
{
    return DoublePair (_mm_and_pd (mask.v, x.v));
}
// Both lanes rounded to float.
inline FloatPair toFloat (DoublePair x) noexcept { return FloatPair (_mm_cvtpd_ps (x.v)); }
// Both lanes truncated towards zero, as a static_cast<int> would.
inline void truncateToInt (DoublePair x, int& left, int& right) noexcept
{
    const __m128i k = _mm_cvttpd_epi32 (x.v);
    left = _mm_cvtsi128_si32 (k);
    right = _mm_cvtsi128_si32 (_mm_srli_si128 (k, 4));
}
#else
// Portable code: two plain lanes.
struct FloatPair
{
    float l = 0.0f, r = 0.0f;

    FloatPair() noexcept = default;
    FloatPair (float x) noexcept
        : l (x)
        , r (x)
    {
    }

    static FloatPair of (float left, float right) noexcept
    {
        FloatPair p;
        p.l = left;
        p.r = right;
        return p;
    }
    static FloatPair load (const float* pair) noexcept { return of (pair[0], pair[1]); }
    void store (float* pair) const noexcept
    {
        pair[0] = l;
        pair[1] = r;
    }
    float left() const noexcept { return l; }
    float right() const noexcept { return r; }
    float lane (int index) const noexcept { return index == 0 ? l : r; }
};

struct PairMask
{
    bool l, r;
    bool all() const noexcept { return l && r; }
    bool lane (int index) const noexcept { return index == 0 ? l : r; }
};

inline FloatPair operator+ (FloatPair a, FloatPair b) noexcept
{
    return FloatPair::of (a.l + b.l, a.r + b.r);
}
inline FloatPair operator- (FloatPair a, FloatPair b) noexcept
{
    return FloatPair::of (a.l - b.l, a.r - b.r);
}
inline FloatPair operator* (FloatPair a, FloatPair b) noexcept
{
    return FloatPair::of (a.l * b.l, a.r * b.r);
}
inline FloatPair operator/ (FloatPair a, FloatPair b) noexcept
{
    return FloatPair::of (a.l / b.l, a.r / b.r);
}
inline PairMask operator>= (FloatPair a, FloatPair b) noexcept { return { a.l >= b.l, a.r >= b.r }; }
inline PairMask operator> (FloatPair a, FloatPair b) noexcept { return { a.l > b.l, a.r > b.r }; }
inline PairMask operator<(FloatPair a, FloatPair b) noexcept { return { a.l < b.l, a.r < b.r }; }

inline FloatPair abs (FloatPair x) noexcept { return FloatPair::of (std::abs (x.l), std::abs (x.r)); }
inline FloatPair sqrt (FloatPair x) noexcept { return FloatPair::of (std::sqrt (x.l), std::sqrt (x.r)); }
inline FloatPair select (PairMask mask, FloatPair a, FloatPair b) noexcept
{
    return FloatPair::of (mask.l ? a.l : b.l, mask.r ? a.r : b.r);
}

struct DoublePair
{
    double l = 0.0, r = 0.0;

    DoublePair() noexcept = default;
    DoublePair (double x) noexcept
        : l (x)
        , r (x)
    {
    }
    explicit DoublePair (FloatPair x) noexcept
        : l (x.l)
        , r (x.r)
    {
    }

    static DoublePair of (double left, double right) noexcept
    {
        DoublePair p;
        p.l = left;
        p.r = right;
        return p;
    }
    double left() const noexcept { return l; }
    double right() const noexcept { return r; }
    double lane (int index) const noexcept { return index == 0 ? l : r; }
};

struct DoublePairMask
{
    bool l, r;
};

inline DoublePair operator+ (DoublePair a, DoublePair b) noexcept
{
    return DoublePair::of (a.l + b.l, a.r + b.r);
}
inline DoublePair operator- (DoublePair a, DoublePair b) noexcept
{
    return DoublePair::of (a.l - b.l, a.r - b.r);
}
inline DoublePair operator* (DoublePair a, DoublePair b) noexcept
{
    return DoublePair::of (a.l * b.l, a.r * b.r);
}
inline DoublePairMask operator>= (DoublePair a, DoublePair b) noexcept { return { a.l >= b.l, a.r >= b.r }; }
inline DoublePairMask operator<(DoublePair a, DoublePair b) noexcept { return { a.l < b.l, a.r < b.r }; }
inline DoublePairMask operator> (DoublePair a, DoublePair b) noexcept { return { a.l > b.l, a.r > b.r }; }

inline DoublePair abs (DoublePair x) noexcept { return DoublePair::of (std::abs (x.l), std::abs (x.r)); }
inline DoublePair select (DoublePairMask mask, DoublePair a, DoublePair b) noexcept
{
    return DoublePair::of (mask.l ? a.l : b.l, mask.r ? a.r : b.r);
}
inline DoublePair keepWhere (DoublePairMask mask, DoublePair x) noexcept { return select (mask, x, 0.0); }
inline FloatPair toFloat (DoublePair x) noexcept { return FloatPair::of ((float) x.l, (float) x.r); }
inline void truncateToInt (DoublePair x, int& left, int& right) noexcept
{
    left = static_cast<int> (x.l);
    right = static_cast<int> (x.r);
}
#endif

// Recursive states below 1e-20 (and values that are not numbers) become exactly zero, lane by lane,
// as flushDenormal does for one: a branch, so that the common case adds nothing to the recursion.
#if VORTELUX_TARGETS_SSE2
inline FloatPair flushDenormal (FloatPair x) noexcept
{
    // "Not at least": true for the small and for NaN, one test of the two used lanes.
    __m128 small = _mm_cmpnge_ps (abs (x).v, _mm_set1_ps (1e-20f));
    if ((_mm_movemask_ps (small) & 3) == 0) [[likely]]
        return x;
#if defined(__GNUC__)
    // Keeps the compiler from turning the branch into an unconditional mask (see flushDenormal).
    __asm__ volatile("" : "+x"(small));
#endif
    return FloatPair (_mm_andnot_ps (small, x.v));
}
#else
inline FloatPair flushDenormal (FloatPair x) noexcept
{
    return FloatPair::of (flushDenormal (x.l), flushDenormal (x.r));
}
#endif
} // namespace brekka::dsp
