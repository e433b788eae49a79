// The product kernels compiled for processors with AVX2 and FMA, chosen at run time. Only these
// functions get the instruction set (by a pragma after every include, so that no inline function of
// a shared header is compiled with it); the rest of the program stays baseline.

#include "platform/nam/FastTanh.h"
#include "platform/nam/WaveNetKernels.h"

#include <type_traits>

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
#include "platform/nam/EightFloats.inl"

using Floats = EightFloats;
using NarrowFloats = Floats;
constexpr int vectorRegisters = 16;

#include "platform/nam/ProductKernelTemplates.inl"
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
