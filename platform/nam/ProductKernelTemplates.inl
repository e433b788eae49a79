// The product kernels of WaveNetKernels.h for one instruction set. Included inside a namespace of
// its own per set (so that no instantiation is shared between sets compiled for different
// processors), after platform/nam/FastTanh.h and platform/nam/WaveNetKernels.h, and after the
// definitions of `Floats`, the widest vector type of the set, and `NarrowFloats`, the one for single
// samples (columns of at most packedFloats outputs) and for the samples left over from the widest
// vectors, at most packedFloats wide and dividing Floats::width (the same type where the set has one
// width), each with
//   Vector, width, load, store, broadcast (of packedFloats equal floats), set, add, multiply
//   (never fused with an addition after it), multiplyAdd (a b + c, fused or not),
//   lowerBound (x < low ? low : x), upperBound (x > high ? high : x), divide;
// and of `vectorRegisters`, the number of vector registers the compiled code may use.
// Includes nothing itself (std::integral_constant comes from <type_traits>).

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

// Outputs o0 .. o0 + O - 1 (the pointers already moved to o0) for the one sample t, the outputs side
// by side in vectors of column weights: the same terms in the same order as productTile, so a sample
// gets the same value whichever of the two computes it.
template <class F, int O, bool activate>
inline void productColumn (const ProductWeights& w, const ProductInput& in, Rows out, Rows head,
                           int t) noexcept
{
    using Vector = typename F::Vector;
    constexpr int W = F::width;
    constexpr int B = (O + W - 1) / W;
    Vector acc[B];
    for (int b = 0; b < B; ++b)
        acc[b] = F::load (w.columnBias + b * W);
    if (w.mixin != nullptr)
    {
        const Vector condition = F::set (in.condition[t]);
        for (int b = 0; b < B; ++b)
            acc[b] = F::multiplyAdd (F::load (w.columnMixin + b * W), condition, acc[b]);
    }
    if (in.addend.data != nullptr)
    {
        float addend[B * W] {};
        for (int o = 0; o < O; ++o)
            addend[o] = in.addend.data[o * in.addend.stride + t];
        for (int b = 0; b < B; ++b)
            acc[b] = F::add (acc[b], F::load (addend + b * W));
    }

    const float* weights = w.columnTaps;
    for (int k = 0; k < w.numTaps; ++k)
    {
        const float* source = in.source.data + t - (std::ptrdiff_t) in.dilation * (w.numTaps - 1 - k);
        NAM_UNROLL_INPUTS
        for (int i = 0; i < w.numInputs; ++i, source += in.source.stride, weights += packedFloats)
        {
            const Vector x = F::set (*source);
            for (int b = 0; b < B; ++b)
                acc[b] = F::multiplyAdd (F::load (weights + b * W), x, acc[b]);
        }
    }

    float result[B * W];
    for (int b = 0; b < B; ++b)
    {
        if constexpr (activate)
            F::store (result + b * W, fastTanhOf<F> (acc[b]));
        else
            F::store (result + b * W, acc[b]);
    }
    for (int o = 0; o < O; ++o)
    {
        out.data[o * out.stride + t] = result[o];
        if constexpr (activate)
            head.data[o * head.stride + t] += result[o];
    }
}

// Tiles of V vectors while they fit, then of V / 2, and so on down to lowestV vectors.
template <class F, int O, int V, int lowestV, bool activate>
void productTiles (const ProductWeights& w, const ProductInput& in, Rows out, Rows head, int begin,
                   int end) noexcept
{
    constexpr int W = F::width;
    int t = begin;
    for (; t + V * W <= end; t += V * W)
        productTile<F, O, V, activate> (w, in, out, head, t);
    if constexpr (V / 2 >= lowestV)
        productTiles<F, O, V / 2, lowestV, activate> (w, in, out, head, t, end);
}

template <class F, int O, bool activate>
void productColumns (const ProductWeights& w, const ProductInput& in, Rows out, Rows head, int begin,
                     int end) noexcept
{
    for (int t = begin; t < end; ++t)
        productColumn<F, O, activate> (w, in, out, head, t);
}

// Tiles of at most four outputs take two or more vectors of samples, so that every weight loaded
// serves at least two multiply-adds: with eight outputs over one vector the loads, not the
// multiply-adds, set the pace. A single vector left over takes eight outputs, whose eight sums keep
// the multiply-adds busy where four would wait for each other. Half the vector registers hold the
// accumulators, the rest the source vectors and a weight.
constexpr int accumulatorsPerTile = vectorRegisters / 2;
constexpr int largestTileGroup = 4;
constexpr int singleVectorGroup = 8;
constexpr int columnGroup = packedFloats;

template <int O>
constexpr int vectorsPerTile = O >= accumulatorsPerTile ? 1 : accumulatorsPerTile / O;

// The weights, input and output rows of outputs o0 onwards.
inline void moveToOutput (ProductWeights& w, ProductInput& in, Rows& out, Rows& head, int o0) noexcept
{
    w.taps += o0 * packedFloats;
    w.bias += o0 * packedFloats;
    if (w.mixin != nullptr)
        w.mixin += o0 * packedFloats;
    w.columnTaps += (std::ptrdiff_t) o0 * w.numTaps * w.numInputs;
    w.columnBias += o0;
    if (w.columnMixin != nullptr)
        w.columnMixin += o0;
    if (in.addend.data != nullptr)
        in.addend.data += o0 * in.addend.stride;
    out.data += o0 * out.stride;
    if (head.data != nullptr)
        head.data += o0 * head.stride;
}

// Calls run (O) for each group of at most groupSize outputs, O a compile-time constant
// (std::integral_constant), with the weights and rows moved to the group.
template <int groupSize, class Run>
inline void forEachOutputGroup (const ProductWeights& weights, const ProductInput& input, Rows out, Rows head,
                                Run&& run) noexcept
{
    static_assert (groupSize >= 1 && groupSize <= 8);
    for (int o0 = 0; o0 < weights.numOutputs; o0 += groupSize)
    {
        ProductWeights w = weights;
        ProductInput in = input;
        Rows groupOut = out, groupHead = head;
        moveToOutput (w, in, groupOut, groupHead, o0);
        const int count = weights.numOutputs - o0 < groupSize ? weights.numOutputs - o0 : groupSize;
        switch (count)
        {
#define NAM_OUTPUT_GROUP(O)                                                                                  \
    case O:                                                                                                  \
        if constexpr (O <= groupSize)                                                                        \
            run (std::integral_constant<int, O> {}, w, in, groupOut, groupHead);                             \
        break;
            NAM_OUTPUT_GROUP (1)
            NAM_OUTPUT_GROUP (2)
            NAM_OUTPUT_GROUP (3)
            NAM_OUTPUT_GROUP (4)
            NAM_OUTPUT_GROUP (5)
            NAM_OUTPUT_GROUP (6)
            NAM_OUTPUT_GROUP (7)
            NAM_OUTPUT_GROUP (8)
#undef NAM_OUTPUT_GROUP
        default:
            break;
        }
    }
}

// The samples that fill pairs of the widest vectors go through tiles of several vectors, a single
// widest vector left over through a tile of one, then one vector of the narrow ones when the set has
// two widths; the samples that fill no vector go one by one through columns.
template <bool activate>
void productGroups (const ProductWeights& weights, const ProductInput& input, Rows out, Rows head,
                    int n) noexcept
{
    const int paired = n - n % (2 * Floats::width);
    const int wide = n - n % Floats::width;
    const int tiled = n - n % NarrowFloats::width;
    const auto singleVector = [&] (auto floats, int begin, int end)
    {
        using F = decltype (floats);
        forEachOutputGroup<singleVectorGroup> (
            weights, input, out, head,
            [&] (auto outputs, const ProductWeights& w, const ProductInput& in, Rows groupOut, Rows groupHead)
            { productTiles<F, decltype (outputs)::value, 1, 1, activate> (w, in, groupOut, groupHead, begin, end); });
    };

    if (paired > 0)
        forEachOutputGroup<largestTileGroup> (weights, input, out, head,
                                              [&] (auto outputs, const ProductWeights& w, const ProductInput& in,
                                                   Rows groupOut, Rows groupHead)
                                              {
                                                  constexpr int O = decltype (outputs)::value;
                                                  // Down to one vector: a count of vectors that is
                                                  // no power of two leaves odd ones over.
                                                  productTiles<Floats, O, vectorsPerTile<O>, 1, activate> (
                                                      w, in, groupOut, groupHead, 0, paired);
                                              });
    if (paired < wide)
        singleVector (Floats {}, paired, wide);
    if constexpr (NarrowFloats::width < Floats::width)
        if (wide < tiled)
            singleVector (NarrowFloats {}, wide, tiled);
    if (tiled < n)
        forEachOutputGroup<columnGroup> (weights, input, out, head,
                                         [&] (auto outputs, const ProductWeights& w, const ProductInput& in,
                                              Rows groupOut, Rows groupHead)
                                         {
                                             productColumns<NarrowFloats, decltype (outputs)::value, activate> (
                                                 w, in, groupOut, groupHead, tiled, n);
                                         });
}

#undef NAM_UNROLL_INPUTS

// The set's ProductFunction.
void product (const ProductWeights& weights, const ProductInput& input, Rows out, Rows head, int n) noexcept
{
    if (head.data != nullptr)
        productGroups<true> (weights, input, out, head, n);
    else
        productGroups<false> (weights, input, out, head, n);
}
