#pragma once

#include <cstddef>

namespace nam::kernels
{
// The products of a WaveNet, vectorised along time. Signals are stored one row per channel, the
// samples of a row contiguous: sample t of channel c at data[c * stride + t].

// Each weight is stored repeated packedFloats times, so that a vector of it is one plain load (or
// the memory operand of a multiply-add) in every instruction set.
constexpr int packedFloats = 8;

// The same weights twice: packed for products along time (one weight per vector), and as columns
// for products of single samples (the weights of packedFloats outputs in one vector).
struct ProductWeights
{
    const float* taps = nullptr;  // [tap][input][output][packedFloats], tap 0 reaching furthest back
    const float* bias = nullptr;  // [output][packedFloats]
    const float* mixin = nullptr; // [output][packedFloats], or none
    int numTaps = 1;
    int numInputs = 1;
    int numOutputs = 1;
    // Outputs in groups of packedFloats, the last group padded with zeros:
    const float* columnTaps = nullptr;  // [group][tap][input][packedFloats]
    const float* columnBias = nullptr;  // [group][packedFloats]
    const float* columnMixin = nullptr; // [group][packedFloats], or none
};

struct ConstRows
{
    const float* data = nullptr;
    std::ptrdiff_t stride = 0;
};

struct Rows
{
    float* data = nullptr;
    std::ptrdiff_t stride = 0;
};

struct ProductInput
{
    ConstRows source;                 // numInputs rows, data pointing at sample 0
    int dilation = 0;                 // tap k reads the source dilation (numTaps - 1 - k) samples back
    const float* condition = nullptr; // the condition signal, read when the weights have a mixin
    ConstRows addend;                 // added to the result when set
};

// y[o][t] = bias[o] + mixin[o] condition[t] + addend[o][t]
//           + sum over k, i of taps_k[o][i] source[i][t - dilation (numTaps - 1 - k)]
// for 0 <= t < n, into output. When headSum.data is set, output gets fastTanh (y) instead and
// headSum += output. Output must not overlap the source or the addend.
// Every y is summed in the order of the formula, whether its sample is computed in a vector along
// time or alone, so the result does not depend on n or on where a block starts.
using ProductFunction = void (*) (const ProductWeights& weights, const ProductInput& input, Rows output,
                                  Rows headSum, int n) noexcept;

enum class InstructionSet
{
    baseline, // SSE2 on x86-64, which every such processor has; portable code elsewhere
    avx2,     // AVX2 with FMA, where the processor and compiler have them
    avx512    // AVX-512 F and VL (with AVX2 and FMA): the results of avx2, bit for bit, sooner
};

bool isAvailable (InstructionSet set) noexcept;

// The best available set is used from the start; tests and benchmarks may pick another that is
// available (process-wide; models read it once per block). Returns false, changing nothing, for
// a set that is not available.
bool selectInstructionSet (InstructionSet set) noexcept;
InstructionSet selectedInstructionSet() noexcept;

// The product function of the selected set.
ProductFunction selectedProduct() noexcept;

// values[i] = fastTanh (values[i]) for count values, vectorised with the baseline set.
void applyFastTanh (float* values, int count) noexcept;

// The implementations, one per set (the AVX2 one is null where it is not compiled in).
namespace baseline
{
void product (const ProductWeights&, const ProductInput&, Rows, Rows, int) noexcept;
}
namespace avx2
{
extern const ProductFunction productFunction;
}
namespace avx512
{
extern const ProductFunction productFunction;
}
} // namespace nam::kernels
