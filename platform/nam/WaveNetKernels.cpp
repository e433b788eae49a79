/*
 * Supplies the four-float vector type the shared kernel templates are compiled against here, and
 * decides at run time which product function the models get. At start-up the best usable set is
 * stored in one process-wide atomic; selectInstructionSet replaces it after a check, and
 * selectedProduct turns it into a function pointer. applyFastTanh stays outside this choice and
 * uses the baseline vectors whatever set is selected.
 */
#include "platform/nam/WaveNetKernels.h"

#include "platform/ProcessorFeatures.h"
#include "platform/nam/FastTanh.h"

#include <atomic>
#include <type_traits>

#if VORTELUX_TARGETS_SSE2
#include <emmintrin.h>
#endif

namespace nam::kernels
{
namespace baseline
{
#if VORTELUX_TARGETS_SSE2
// Four floats in an SSE2 register. There is no fused multiply-add in SSE2, so nothing is fused.
struct Floats
{
    using Vector = __m128;
    static constexpr int width = 4;
    static Vector load (const float* p) noexcept { return _mm_loadu_ps (p); }
    static void store (float* p, Vector v) noexcept { _mm_storeu_ps (p, v); }
    // Each weight is stored packedFloats (8) times in a row, so loading four neighbours gives four
    // copies of it. p must point at such a group, not at a lone float.
    static Vector broadcast (const float* p) noexcept { return _mm_loadu_ps (p); }
    static Vector set (float x) noexcept { return _mm_set1_ps (x); }
    static Vector add (Vector a, Vector b) noexcept { return _mm_add_ps (a, b); }
    static Vector multiply (Vector a, Vector b) noexcept { return _mm_mul_ps (a, b); }
    // The product is rounded before the sum, so the last bits can differ from the sets that fuse
    // the two.
    static Vector multiplyAdd (Vector a, Vector b, Vector c) noexcept
    {
        return _mm_add_ps (c, _mm_mul_ps (a, b));
    }
    // maxps and minps return their second operand when either is NaN, as the comparisons do.
    static Vector lowerBound (Vector x, Vector low) noexcept { return _mm_max_ps (low, x); }
    static Vector upperBound (Vector x, Vector high) noexcept { return _mm_min_ps (high, x); }
    static Vector divide (Vector a, Vector b) noexcept { return _mm_div_ps (a, b); }
};
#else
// Portable code: four plain floats, which compilers turn into the processor's vectors.
struct Floats
{
    struct Vector
    {
        float lane[4];
    };
    static constexpr int width = 4;

    template <class Operation>
    static Vector each (Vector a, Vector b, Operation operation) noexcept
    {
        Vector r;
        for (int i = 0; i < 4; ++i)
            r.lane[i] = operation (a.lane[i], b.lane[i]);
        return r;
    }

    static Vector load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static void store (float* p, Vector v) noexcept
    {
        for (int i = 0; i < 4; ++i)
            p[i] = v.lane[i];
    }
    static Vector broadcast (const float* p) noexcept { return load (p); }
    static Vector set (float x) noexcept { return { { x, x, x, x } }; }
    static Vector add (Vector a, Vector b) noexcept
    {
        return each (a, b, [] (float x, float y) { return x + y; });
    }
    static Vector multiply (Vector a, Vector b) noexcept
    {
        return each (a, b, [] (float x, float y) { return x * y; });
    }
    static Vector multiplyAdd (Vector a, Vector b, Vector c) noexcept { return add (c, multiply (a, b)); }
    // The comparison is false for NaN, so a NaN passes through instead of turning into the bound,
    // as in the SSE2 version.
    static Vector lowerBound (Vector x, Vector low) noexcept
    {
        return each (x, low, [] (float v, float l) { return v < l ? l : v; });
    }
    static Vector upperBound (Vector x, Vector high) noexcept
    {
        return each (x, high, [] (float v, float h) { return v > h ? h : v; });
    }
    static Vector divide (Vector a, Vector b) noexcept
    {
        return each (a, b, [] (float x, float y) { return x / y; });
    }
};
#endif

using NarrowFloats = Floats;
constexpr int vectorRegisters = 16;

#include "platform/nam/ProductKernelTemplates.inl"
} // namespace baseline

// Works in place. With a count of 10 the vectors cover values 0 to 7 and the scalar loop finishes
// 8 and 9; a count of 0 touches nothing.
void applyFastTanh (float* values, int count) noexcept
{
    using F = baseline::Floats;
    int i = 0;
    for (; i + F::width <= count; i += F::width)
        F::store (values + i, baseline::fastTanhOf<F> (F::load (values + i)));
    for (; i < count; ++i)
        values[i] = fastTanh (values[i]);
}

namespace
{
// Tries the widest set first, because a processor that passes the AVX-512 check passes the
// processor part of the AVX2 check too.
InstructionSet bestAvailable() noexcept
{
    for (const auto set : { InstructionSet::avx512, InstructionSet::avx2 })
        if (isAvailable (set))
            return set;
    return InstructionSet::baseline;
}

// The checks run during static initialisation. The productFunction pointers they read are
// constant-initialised, so they are set by then in whatever order the files are initialised.
std::atomic<InstructionSet> selected { bestAvailable() };
} // namespace

bool isAvailable (InstructionSet set) noexcept
{
    if (set == InstructionSet::baseline)
        return true;
    // The AVX-512 kernels are compiled with AVX2 and FMA enabled as well, so both sets depend on
    // this.
    const bool hasAvx2 = processor_features::hasAvx2() && processor_features::hasFma();
    if (set == InstructionSet::avx2)
        return avx2::productFunction != nullptr && hasAvx2;
    return avx512::productFunction != nullptr && hasAvx2 && processor_features::hasAvx512();
}

bool selectInstructionSet (InstructionSet set) noexcept
{
    if (! isAvailable (set))
        return false;
    // Relaxed order is enough because no other data is published along with the value; a thread
    // that still reads the old set gets a working function.
    selected.store (set, std::memory_order_relaxed);
    return true;
}

InstructionSet selectedInstructionSet() noexcept { return selected.load (std::memory_order_relaxed); }

// Does not return null: selected only ever holds a set that passed isAvailable, which requires a
// non-null pointer for the two AVX sets.
ProductFunction selectedProduct() noexcept
{
    switch (selectedInstructionSet())
    {
    case InstructionSet::avx512:
        return avx512::productFunction;
    case InstructionSet::avx2:
        return avx2::productFunction;
    case InstructionSet::baseline:
        break;
    }
    return &baseline::product;
}
} // namespace nam::kernels
