// The product kernels of WaveNetKernels.h for one instruction set. Included inside a namespace of
// its own per set (so that no instantiation is shared between sets compiled for different
// processors), after platform/nam/FastTanh.h and platform/nam/WaveNetKernels.h, and after the
// definition of `Floats`: the vector type of the set with
//   Vector, width, load, store, broadcast (of packedFloats equal floats), set, add, multiply
//   (never fused with an addition after it), multiplyAdd (a b + c, fused or not),
//   lowerBound (x < low ? low : x), upperBound (x > high ? high : x), divide;
// and of keepSeparate (float), which keeps a scalar product from being fused likewise.
// Includes nothing itself.

// Plain floats, for the samples at the end of a block that do not fill a vector.
struct ScalarFloats
{
    using Vector = float;
    static constexpr int width = 1;
    static Vector load (const float* p) noexcept { return *p; }
    static void store (float* p, Vector v) noexcept { *p = v; }
    static Vector broadcast (const float* p) noexcept { return *p; }
    static Vector set (float x) noexcept { return x; }
    static Vector add (Vector a, Vector b) noexcept { return a + b; }
    static Vector multiply (Vector a, Vector b) noexcept { return keepSeparate (a * b); }
    static Vector multiplyAdd (Vector a, Vector b, Vector c) noexcept { return a * b + c; }
    static Vector lowerBound (Vector x, Vector low) noexcept { return x < low ? low : x; }
    static Vector upperBound (Vector x, Vector high) noexcept { return x > high ? high : x; }
    static Vector divide (Vector a, Vector b) noexcept { return a / b; }
};

// fastTanh of FastTanh.h with the same operations in the same order (and no fused ones), so every
// set gives exactly its results.
template <class F>
inline typename F::Vector fastTanhOf (typename F::Vector x) noexcept
{
    using K = FastTanhCoefficients;
    const auto one = F::set (1.0f);
    x = F::upperBound (F::lowerBound (x, F::set (-K::inputLimit)), F::set (K::inputLimit));
    const auto x2 = F::multiply (x, x);
    const auto numerator =
        F::add (one, F::multiply (x2, F::add (F::set (K::b), F::multiply (x2, F::set (K::c)))));
    const auto denominator =
        F::add (one, F::multiply (x2, F::add (F::set (K::d), F::multiply (x2, F::set (K::e)))));
    const auto y = F::divide (F::multiply (x, numerator), denominator);
    return F::upperBound (F::lowerBound (y, F::set (-1.0f)), one);
}

// Unrolling the loop over the inputs saves its counting, a sixth of the instructions of a tile.
#if defined(__GNUC__)
#define NAM_UNROLL_INPUTS _Pragma ("GCC unroll 4")
#else
#define NAM_UNROLL_INPUTS
#endif

// Outputs o0 .. o0 + O - 1 (the pointers already moved to o0) for samples t .. t + V width - 1,
// with O x V vectors of accumulators held in registers.
template <class F, int O, int V, bool activate>
inline void productTile (const ProductWeights& w, const ProductInput& in, Rows out, Rows head, int t) noexcept
{
    using Vector = typename F::Vector;
    constexpr int W = F::width;
    Vector acc[O][V];
    for (int o = 0; o < O; ++o)
    {
        const Vector bias = F::broadcast (w.bias + o * packedFloats);
        for (int v = 0; v < V; ++v)
            acc[o][v] = bias;
    }
    if (w.mixin != nullptr)
    {
        Vector condition[V];
        for (int v = 0; v < V; ++v)
            condition[v] = F::load (in.condition + t + v * W);
        for (int o = 0; o < O; ++o)
        {
            const Vector mixin = F::broadcast (w.mixin + o * packedFloats);
            for (int v = 0; v < V; ++v)
                acc[o][v] = F::multiplyAdd (mixin, condition[v], acc[o][v]);
        }
    }
    if (in.addend.data != nullptr)
        for (int o = 0; o < O; ++o)
            for (int v = 0; v < V; ++v)
                acc[o][v] = F::add (acc[o][v], F::load (in.addend.data + o * in.addend.stride + t + v * W));

    const auto weightStep = (std::ptrdiff_t) w.numOutputs * packedFloats;
    const float* weights = w.taps;
    for (int k = 0; k < w.numTaps; ++k)
    {
        const float* source = in.source.data + t - (std::ptrdiff_t) in.dilation * (w.numTaps - 1 - k);
        NAM_UNROLL_INPUTS
        for (int i = 0; i < w.numInputs; ++i, source += in.source.stride, weights += weightStep)
        {
            Vector x[V];
            for (int v = 0; v < V; ++v)
                x[v] = F::load (source + v * W);
            for (int o = 0; o < O; ++o)
            {
                const Vector weight = F::broadcast (weights + o * packedFloats);
                for (int v = 0; v < V; ++v)
                    acc[o][v] = F::multiplyAdd (weight, x[v], acc[o][v]);
            }
        }
    }

    for (int o = 0; o < O; ++o)
        for (int v = 0; v < V; ++v)
        {
            float* y = out.data + o * out.stride + t + v * W;
            if constexpr (activate)
            {
                const Vector a = fastTanhOf<F> (acc[o][v]);
                F::store (y, a);
                float* sum = head.data + o * head.stride + t + v * W;
                F::store (sum, F::add (F::load (sum), a));
            }
            else
            {
                F::store (y, acc[o][v]);
            }
        }
}

template <class F, int O, int V, bool activate>
void productRows (const ProductWeights& w, const ProductInput& in, Rows out, Rows head, int n) noexcept
{
    constexpr int W = F::width;
    int t = 0;
    for (; t + V * W <= n; t += V * W)
        productTile<F, O, V, activate> (w, in, out, head, t);
    if constexpr (V > 1)
        for (; t + W <= n; t += W)
            productTile<F, O, 1, activate> (w, in, out, head, t);
    for (; t < n; ++t)
        productTile<ScalarFloats, O, 1, activate> (w, in, out, head, t);
}

// Accumulators per tile: sixteen vector registers hold them, the source vectors and a weight.
constexpr int accumulatorsPerTile = 8;
constexpr int largestOutputGroup = 8;

template <int O>
constexpr int vectorsPerTile = O >= accumulatorsPerTile ? 1 : accumulatorsPerTile / O;

template <bool activate>
void productGroups (const ProductWeights& weights, const ProductInput& input, Rows out, Rows head,
                    int n) noexcept
{
    for (int o0 = 0; o0 < weights.numOutputs; o0 += largestOutputGroup)
    {
        ProductWeights w = weights;
        w.taps += o0 * packedFloats;
        w.bias += o0 * packedFloats;
        if (w.mixin != nullptr)
            w.mixin += o0 * packedFloats;
        ProductInput in = input;
        if (in.addend.data != nullptr)
            in.addend.data += o0 * in.addend.stride;
        const Rows groupOut { out.data + o0 * out.stride, out.stride };
        const Rows groupHead { activate ? head.data + o0 * head.stride : nullptr, head.stride };

        const int count =
            weights.numOutputs - o0 < largestOutputGroup ? weights.numOutputs - o0 : largestOutputGroup;
        switch (count)
        {
#define NAM_PRODUCT_GROUP(O)                                                                                 \
    case O:                                                                                                  \
        productRows<Floats, O, vectorsPerTile<O>, activate> (w, in, groupOut, groupHead, n);                 \
        break;
            NAM_PRODUCT_GROUP (1)
            NAM_PRODUCT_GROUP (2)
            NAM_PRODUCT_GROUP (3)
            NAM_PRODUCT_GROUP (4)
            NAM_PRODUCT_GROUP (5)
            NAM_PRODUCT_GROUP (6)
            NAM_PRODUCT_GROUP (7)
            NAM_PRODUCT_GROUP (8)
#undef NAM_PRODUCT_GROUP
        default:
            break;
        }
    }
}

#undef NAM_UNROLL_INPUTS

inline void productOf (const ProductWeights& weights, const ProductInput& input, Rows out, Rows head,
                       int n) noexcept
{
    if (head.data != nullptr)
        productGroups<true> (weights, input, out, head, n);
    else
        productGroups<false> (weights, input, out, head, n);
}
