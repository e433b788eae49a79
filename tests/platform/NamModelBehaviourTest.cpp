// What the engine's models compute, measured on small documents built here.

#include "platform/nam/FastTanh.h"
#include "platform/nam/ModelFactory.h"
#include "platform/nam/WaveNetKernels.h"
#include "support/AllocationCounter.h"
#include "support/ModelDocuments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace
{
using nlohmann::json;
using namespace model_documents;

// Sets the process-wide tanh switch for its lifetime and restores the earlier value. Nested or
// successive objects work because each one remembers what it found.
class FastTanhSwitch
{
public:
    explicit FastTanhSwitch (bool enabled) { nam::setFastTanh (enabled); }
    ~FastTanhSwitch() { nam::setFastTanh (previous); }

private:
    // Initialized before the constructor body changes the switch, so it holds the value to
    // restore.
    bool previous = nam::isFastTanhEnabled();
};

// Selects an instruction set of the model kernels for its lifetime.
class InstructionSetSwitch
{
public:
    // The result of the selection isn't looked at, so callers pass only sets they have already
    // found to be available.
    explicit InstructionSetSwitch (nam::kernels::InstructionSet set)
    {
        nam::kernels::selectInstructionSet (set);
    }
    ~InstructionSetSwitch() { nam::kernels::selectInstructionSet (previous); }

private:
    // Read before the constructor body selects the new set. The same order is needed here as in
    // FastTanhSwitch.
    nam::kernels::InstructionSet previous = nam::kernels::selectedInstructionSet();
};

// The order is fixed, from baseline to the widest set. InstructionSetsAgreeWithFastAndExactTanh
// relies on it when it compares results by index.
std::vector<nam::kernels::InstructionSet> availableInstructionSets()
{
    std::vector<nam::kernels::InstructionSet> sets;
    for (const auto set : {nam::kernels::InstructionSet::baseline, nam::kernels::InstructionSet::avx2,
                           nam::kernels::InstructionSet::avx512})
        if (nam::kernels::isAvailable (set))
            sets.push_back (set);
    return sets;
}

// Processes a copy of the signal in place and returns it. The model isn't reset, so its history
// continues from any earlier run, and a test that needs a known state must make a new model or
// reset this one. The last block holds whatever remains.
std::vector<float> run (nam::DSP& model, std::vector<float> signal, int blockSize)
{
    for (size_t start = 0; start < signal.size(); start += (size_t)blockSize)
    {
        float* block = signal.data() + start;
        model.process (&block, &block, (int)std::min ((size_t)blockSize, signal.size() - start));
    }
    return signal;
}

// The same seed gives the same signal within one build. The distribution's exact values depend on
// the standard library, so tests compare two computations of this signal and never stored numbers.
std::vector<float> noise (size_t length, unsigned seed, float level = 0.5f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> sample (-level, level);
    std::vector<float> signal (length);
    for (auto& s : signal)
        s = sample (random);
    return signal;
}

std::vector<float> probeInputs()
{
    std::vector<float> inputs;
    // A step of 0.25 is exact in binary, so the loop hits 0 and 6 without rounding and gives 49
    // values. The tests can therefore probe the kinks of ReLU at 0 and Hardtanh at 1 directly.
    for (float x = -6.0f; x <= 6.0f; x += 0.25f)
        inputs.push_back (x);
    return inputs;
}

double sigmoid (double x)
{
    return 1.0 / (1.0 + std::exp (-x));
}

// An activation name as written in a document, with the function it must compute. The expected
// value is worked out in double, so its own rounding is far below the tolerance.
struct ActivationCase
{
    const char* name;
    std::function<double (double)> expected;
};

TEST (NamWaveNet, AppliesEachNamedActivation)
{
    // The Tanh case follows the global switch, and the approximation's error could exceed the 2e-6
    // allowed below.
    FastTanhSwitch exact (false);
    const ActivationCase cases[] = {
        {"Tanh", [] (double x) { return std::tanh (x); }},
        {"Hardtanh", [] (double x) { return std::clamp (x, -1.0, 1.0); }},
        {"ReLU", [] (double x) { return std::max (x, 0.0); }},
        {"LeakyReLU", [] (double x) { return x > 0.0 ? x : 0.01 * x; }},
        {"Sigmoid", [] (double x) { return sigmoid (x); }},
        {"SiLU", [] (double x) { return x * sigmoid (x); }},
        {"Hardswish", [] (double x) { return x * std::clamp (x + 3.0, 0.0, 6.0) / 6.0; }},
        {"Softsign", [] (double x) { return x / (1.0 + std::abs (x)); }},
    };

    for (const auto& activation : cases)
    {
        auto model = nam::createModel (activationProbe (activation.name), false);
        const auto inputs = probeInputs();
        // Blocks of 64 take all 49 probe values in one call.
        const auto outputs = run (*model, inputs, 64);
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_NEAR (outputs[i], activation.expected (inputs[i]), 2e-6)
                << activation.name << " at " << inputs[i];
    }
}

TEST (NamWaveNet, FastTanhStaysCloseToTanhAndFollowsTheSwitch)
{
    double largestError = 0.0;
    // Starts below the range of tanh, so the first monotonicity check can't fail.
    float previous = -2.0f;
    // Runs far into saturation on both sides, where an approximation could overshoot 1 or turn
    // back.
    for (float x = -20.0f; x <= 20.0f; x += 0.001f)
    {
        const float y = nam::fastTanh (x);
        largestError = std::max (largestError, std::abs ((double)y - std::tanh ((double)x)));
        EXPECT_GE (y, previous) << "not monotonic at " << x;
        EXPECT_LE (std::abs (y), 1.0f);
        // Oddness is checked exactly and not within a tolerance: negating the input may change
        // nothing but the sign.
        EXPECT_EQ (nam::fastTanh (-x), -y);
        previous = y;
    }
    EXPECT_LT (largestError, 1e-4);

    const auto inputs = probeInputs();
    // This name asks for the approximation directly, while "Tanh" follows the switch. The exact
    // comparison below requires the kernels to return the same bits as the scalar function.
    auto fastByName = nam::createModel (activationProbe ("Fasttanh"), false);
    auto tanhModel = nam::createModel (activationProbe ("Tanh"), false);
    const auto fastOutputs = run (*fastByName, inputs, 64);
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ (fastOutputs[i], nam::fastTanh (inputs[i]));

    for (const auto set : availableInstructionSets())
    {
        // The model was built before this point, so the test also requires that a change of set or
        // switch reaches an existing model without rebuilding it.
        InstructionSetSwitch instructionSet (set);
        FastTanhSwitch fast (true);
        const auto switched = run (*tanhModel, inputs, 64);
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ (switched[i], nam::fastTanh (inputs[i])) << inputs[i] << " with set " << (int)set;
    }
    {
        FastTanhSwitch exact (false);
        const auto exactOutputs = run (*tanhModel, inputs, 64);
        // Shows that the switch has an effect. If both settings gave the approximation, the checks
        // above would still pass.
        EXPECT_NE (exactOutputs, fastOutputs);
    }
}

TEST (NamWaveNet, GatedLayerMultipliesByTheSigmoidOfTheGateRows)
{
    FastTanhSwitch exact (false);
    LayerArrayShape shape;
    shape.gated = true;
    // The zero convolution and unit mixin make the first row z = x, and the gate row becomes -0.7x
    // + 0.3. For x = 1 the output is tanh(1) * sigmoid(-0.4), about 0.762 * 0.401 = 0.306.
    constexpr float gateMixin = -0.7f, gateBias = 0.3f;
    //    rechannel conv(2)      bias(2)         mixin(2)          residual bias head scale
    const auto model = nam::createModel (waveNetDocument ({shape}, {0.0f, 0.0f, 0.0f, 0.0f, gateBias, 1.0f,
                                                                    gateMixin, 0.0f, 0.0f, 1.0f, 1.0f}),
                                         false);
    const auto inputs = probeInputs();
    const auto outputs = run (*model, inputs, 64);
    // Swapping the two rows would give tanh of the gate row times sigmoid of x, so the comparison
    // also fixes which half of the rows is the gate.
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_NEAR (outputs[i], std::tanh (inputs[i]) * sigmoid (gateMixin * inputs[i] + gateBias), 2e-6);
}

TEST (NamWaveNet, DilatedTapsReachBackCausallyInDocumentOrder)
{
    // One Hardtanh layer of kernel 2 and dilation 3 over the rechannelled input: tap 0 is the sample
    // 3 back, tap 1 the current one.
    LayerArrayShape shape;
    shape.kernelSize = 2;
    shape.dilations = {3};
    shape.activation = "Hardtanh";
    // The taps differ so that a reversed kernel order shows up. Both keep the impulse inside
    // Hardtanh's linear range, which lets the response be compared exactly.
    constexpr float oldTap = 0.25f, currentTap = 0.5f;
    //    rechannel conv(tap 0, tap 1)   bias mixin residual bias head scale
    auto model = nam::createModel (
        waveNetDocument ({shape}, {1.0f, oldTap, currentTap, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}), false);
    // The current sample plus a reach of (2 - 1) * 3 gives 4.
    EXPECT_EQ (model->prewarmSampleCount(), 4);

    std::vector<float> impulse (8, 0.0f);
    impulse[1] = 1.0f;
    // Blocks of 2 are shorter than the dilation of 3, so the old tap must come from history kept
    // across calls. The impulse at 1 appears at once as 0.5 and again at 1 + 3 = 4 as 0.25.
    const auto response = run (*model, impulse, 2);
    const std::vector<float> expected{0.0f, currentTap, 0.0f, 0.0f, oldTap, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ (response, expected);
}

TEST (NamWaveNet, ImpulseResponseEndsWithinTheReceptiveField)
{
    // Single-channel Hardtanh layers that pass their stream on and add the oldest tap only; the
    // longest path takes every layer's oldest tap, so the response ends exactly at the field.
    const std::vector<LayerArrayShape> shapes{{1, 1, 1, 3, {1, 4, 16}, "Hardtanh"},
                                              {1, 1, 1, 2, {5, 2}, "Hardtanh", false, true}};
    // Written in the order the engine reads them: for each array the rechannel weight, then its
    // layers, then its head, with the single head scale after the last array.
    std::vector<float> weights;
    for (const auto& shape : shapes)
    {
        weights.push_back (1.0f); // rechannel
        for (size_t layer = 0; layer < shape.dilations.size(); ++layer)
        {
            weights.push_back (0.5f); // oldest tap
            // The oldest tap comes first in a kernel, so the remaining kernelSize - 1 taps are
            // silenced.
            weights.insert (weights.end(), (size_t)shape.kernelSize - 1, 0.0f);
            weights.insert (weights.end(), {0.0f, 0.0f, 1.0f, 0.0f}); // bias, mixin, residual, its bias
        }
        weights.push_back (1.0f); // head
        if (shape.headBias)
            weights.push_back (0.0f);
    }
    weights.push_back (1.0f); // head scale
    // Checks the hand-built list against the helper's count, so a change of layout fails here and
    // not as a puzzling response.
    ASSERT_EQ ((int)weights.size(), waveNetWeightCount (shapes));

    auto model = nam::createModel (waveNetDocument (shapes, weights), true);
    const int field = model->prewarmSampleCount();
    // Each layer adds (kernel - 1) * dilation: 1 + 2 * 21 + 5 + 2 = 50.
    EXPECT_EQ (field, 1 + 2 * (1 + 4 + 16) + 5 + 2);

    std::vector<float> impulse (200, 0.0f);
    // Small enough to keep every layer linear: even if all paths through the five layers met in
    // one sample, the stream would reach only 0.1 * 1.5^5, about 0.76, which Hardtanh leaves
    // alone.
    impulse[10] = 0.1f;
    const auto response = run (*model, impulse, 64);
    // The last nonzero sample is at 10 + 50 - 1 = 59. Its path goes through five taps of 0.5,
    // giving 0.1 / 32 = 0.003125.
    EXPECT_NEAR (response[(size_t)(10 + field - 1)], 0.1f * std::pow (0.5f, 5.0f), 1e-9f);
    // Exactly zero and not merely small: a nonzero sample here would mean that the reported field
    // is too short.
    for (size_t t = (size_t)(10 + field); t < response.size(); ++t)
        ASSERT_EQ (response[t], 0.0f) << "at " << t;
}

TEST (NamWaveNet, OutputDoesNotDependOnBlockSizeOrInPlaceProcessing)
{
    FastTanhSwitch exact (false);
    const auto document = randomWaveNetDocument (captureSizedShapes(), 5u);
    const auto signal = noise (3000, 1u);

    auto reference = nam::createModel (document, false);
    // Every model in this test is reset with the same block limit, so only the size of the calls
    // differs between runs.
    reference->reset (48000.0, 256);
    const auto expected = run (*reference, signal, 256);

    for (const int blockSize : {1, 7, 64, 300, 3000})
    {
        auto model = nam::createModel (document, false);
        model->reset (48000.0, 256); // blocks above 256 are processed in pieces
        const auto output = run (*model, signal, blockSize);
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_NEAR (output[i], expected[i], 1e-5f) << "blocks of " << blockSize << " at " << i;
    }

    // Separate input and output buffers give the same result as in place.
    auto separate = nam::createModel (document, false);
    separate->reset (48000.0, 256);
    std::vector<float> input = signal, output (signal.size(), 0.0f);
    float* in = input.data();
    float* out = output.data();
    // One call with the whole signal, longer than the 256 given to reset, so splitting into pieces
    // must advance the input and output pointers alike.
    separate->process (&in, &out, (int)signal.size());
    // With separate buffers the input must be left unchanged.
    EXPECT_EQ (input, signal);
    for (size_t i = 0; i < signal.size(); ++i)
        ASSERT_NEAR (output[i], expected[i], 1e-5f);
}

TEST (NamWaveNet, EverySampleIsBitIdenticalWhateverTheBlocks)
{
    // A sample is summed in the same order whether a vector along time or a column computes it, so
    // splitting the signal into other blocks changes no bit of the output: the processor's sound
    // references hold for every block size only because of that.
    // Channel counts whose groups of outputs give tiles of every length.
    const std::vector<LayerArrayShape> oddChannels{{1, 5, 3, 3, {1, 2}, "Tanh", false, false},
                                                   {3, 1, 5, 3, {8}, "Tanh", false, true}};
    const auto signal = noise (1500, 8u);
    for (const auto& shapes : {captureSizedShapes(), oddChannels})
        for (const auto set : availableInstructionSets())
            for (const bool fast : {false, true})
            {
                // Both switches are set before the models are built and stay in force until they
                // have run, so the test doesn't depend on which stage reads them.
                InstructionSetSwitch instructionSet (set);
                FastTanhSwitch tanhSwitch (fast);
                const auto document = randomWaveNetDocument (shapes, 17u);
                auto reference = nam::createModel (document, false);
                reference->reset (48000.0, 512);
                // Calls of one sample leave nothing to compute along time, which makes this the
                // plainest order to compare the larger blocks with.
                const auto expected = run (*reference, signal, 1);
                // The sizes lie on and around 8 and 16, where a vector is just filled, just missed
                // or followed by a remainder. The larger ones mix full vectors with different
                // remainders.
                for (const int blockSize : {2, 3, 5, 7, 8, 9, 13, 16, 17, 31, 64, 100, 240, 256, 512})
                {
                    auto model = nam::createModel (document, false);
                    model->reset (48000.0, 512);
                    EXPECT_EQ (run (*model, signal, blockSize), expected)
                        << "blocks of " << blockSize << ", " << (fast ? "fast" : "exact") << " tanh, set "
                        << (int)set;
                }
            }
}

TEST (NamWaveNet, InstructionSetsAgreeWithFastAndExactTanh)
{
    // At least two sets are needed, since the check below compares the second with the first.
    const auto sets = availableInstructionSets();
    if (sets.size() < 2)
        GTEST_SKIP() << "only the baseline kernels are available here";

    const auto document = randomWaveNetDocument (captureSizedShapes(), 13u);
    const auto signal = noise (2000, 6u);
    for (const bool fast : {false, true})
    {
        FastTanhSwitch tanhSwitch (fast);
        std::vector<std::vector<float>> outputs;
        for (const auto set : sets)
        {
            InstructionSetSwitch instructionSet (set);
            auto model = nam::createModel (document, false);
            model->reset (48000.0, 128);
            outputs.push_back (run (*model, signal, 37)); // blocks that fill no vector evenly
        }
        // Only the first two sets are compared, and a tolerance is allowed between them. Where
        // AVX-512 is available too, the next test ties it to AVX2 exactly.
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_NEAR (outputs[1][i], outputs[0][i], 1e-5f)
                << (fast ? "fast" : "exact") << " tanh at " << i;
    }
}

TEST (NamWaveNet, Avx512GivesTheAvx2ResultsBitForBit)
{
    // The wider kernels sum every sample with the same fused multiply-adds in the same order.
    using nam::kernels::InstructionSet;
    if (!nam::kernels::isAvailable (InstructionSet::avx2) || !nam::kernels::isAvailable (InstructionSet::avx512))
        GTEST_SKIP() << "AVX2 and AVX-512 are not both available here";

    // Eleven channels make one full group of eight and a partial group of three, so the partial
    // group is also compared.
    const std::vector<LayerArrayShape> elevenChannels{{1, 1, 11, 3, {1, 3, 9}, "Tanh", false, true}};
    for (const auto& shapes : {captureSizedShapes(), elevenChannels})
        for (const bool fast : {false, true})
        {
            FastTanhSwitch tanhSwitch (fast);
            const auto document = randomWaveNetDocument (shapes, 29u);
            const auto signal = noise (1200, 10u);
            std::vector<std::vector<float>> outputs;
            for (const auto set : {InstructionSet::avx2, InstructionSet::avx512})
            {
                InstructionSetSwitch instructionSet (set);
                auto model = nam::createModel (document, false);
                model->reset (48000.0, 256);
                // 53 is 3 * 16 + 5 and also 6 * 8 + 5, so both vector widths leave a remainder in
                // each full block.
                outputs.push_back (run (*model, signal, 53)); // wide and narrow tiles, and columns
            }
            // No tolerance is allowed: a kernel change that alters the order of the sums in only
            // one of the two sets fails here.
            EXPECT_EQ (outputs[1], outputs[0]) << (fast ? "fast" : "exact") << " tanh";
        }
}

TEST (NamWaveNet, ResetClearsTheHistory)
{
    const auto document = randomWaveNetDocument (captureSizedShapes(), 9u);
    auto fresh = nam::createModel (document, false);
    auto used = nam::createModel (document, false);
    // The noise has another seed than the signal compared below, so any history that survives the
    // reset would show in the output.
    run (*used, noise (5000, 2u), 128);
    // Prewarming is turned off before the reset so that the reset itself is what gets compared
    // with a newly built model.
    used->setPrewarmOnReset (false);
    used->reset (48000.0, 512);

    const auto signal = noise (1000, 3u);
    EXPECT_EQ (run (*used, signal, 128), run (*fresh, signal, 128));
}

TEST (NamWaveNet, EveryChannelCountAndInstructionSetFollowsThePerSampleEvaluation)
{
    // The kernels work on groups of up to eight channels: 4 and 8 fill them, 5 and 11 leave a
    // partial group, 16 needs two. With every instruction set, a layer's taps, residual and head
    // must give what a straightforward per-sample evaluation gives.
    FastTanhSwitch exact (false);
    // Each combination has its own model and weights, and the expected output is worked out anew
    // in double precision from the document, sharing no code with the kernels.
    for (const auto set : availableInstructionSets())
    for (const int channels : {4, 5, 8, 11, 16})
    {
        InstructionSetSwitch instructionSet (set);
        const std::vector<LayerArrayShape> shapes{{1, 1, channels, 3, {1, 3}, "Tanh", false, true}};
        const auto document = randomWaveNetDocument (shapes, 21u + (unsigned)channels);
        auto model = nam::createModel (document, false);
        const auto signal = noise (200, 4u);
        const auto output = run (*model, signal, 64);

        // Per-sample evaluation straight from the weight list.
        const auto w = document["weights"].get<std::vector<float>>();
        const int c = channels;
        size_t p = 0;
        std::vector<double> rechannel (w.begin(), w.begin() + c);
        p += (size_t)c;
        // The weights of one layer, flattened as in the document: matrices are stored by output
        // row, and the convolution has its three taps innermost.
        struct Layer
        {
            std::vector<double> conv, bias, mixin, residual, residualBias;
            int dilation;
        };
        std::vector<Layer> layers;
        for (const int d : {1, 3})
        {
            Layer l;
            l.dilation = d;
            l.conv.assign (w.begin() + (long)p, w.begin() + (long)p + c * c * 3), p += (size_t)(c * c * 3);
            l.bias.assign (w.begin() + (long)p, w.begin() + (long)p + c), p += (size_t)c;
            l.mixin.assign (w.begin() + (long)p, w.begin() + (long)p + c), p += (size_t)c;
            l.residual.assign (w.begin() + (long)p, w.begin() + (long)p + c * c), p += (size_t)(c * c);
            l.residualBias.assign (w.begin() + (long)p, w.begin() + (long)p + c), p += (size_t)c;
            layers.push_back (l);
        }
        std::vector<double> head (w.begin() + (long)p, w.begin() + (long)p + c);
        p += (size_t)c;
        const double headBias = w[p++];
        const double headScale = w[p++];
        // Every weight must be consumed. A wrong assumption about the layout would otherwise shift
        // all later values unnoticed.
        ASSERT_EQ (p, w.size());

        const size_t n = signal.size();
        // h is the stream passed from layer to layer, indexed by time and channel. sum collects
        // each layer's activation for the head.
        std::vector<std::vector<double>> h (n, std::vector<double> ((size_t)c));
        std::vector<std::vector<double>> sum (n, std::vector<double> ((size_t)c, 0.0));
        for (size_t t = 0; t < n; ++t)
            for (int i = 0; i < c; ++i)
                h[t][(size_t)i] = rechannel[(size_t)i] * signal[t];
        for (const auto& l : layers)
        {
            // The results go to a copy because later samples still read this layer's input at
            // earlier times. Writing into h would feed the layer its own output.
            auto next = h;
            for (size_t t = 0; t < n; ++t)
            {
                std::vector<double> a ((size_t)c);
                for (int o = 0; o < c; ++o)
                {
                    double z = l.bias[(size_t)o] + l.mixin[(size_t)o] * signal[t];
                    for (int k = 0; k < 3; ++k)
                    {
                        // Tap 0 is the oldest. With dilation 3 the taps read t - 6, t - 3 and t.
                        const long source = (long)t - (long)l.dilation * (2 - k);
                        // Times before the signal count as silence, which matches a new model that
                        // hasn't been prewarmed.
                        if (source >= 0)
                            for (int i = 0; i < c; ++i)
                                z += l.conv[(size_t)((o * c + i) * 3 + k)] * h[(size_t)source][(size_t)i];
                    }
                    a[(size_t)o] = std::tanh (z);
                    // The head receives the activation itself, before the residual matrix is
                    // applied.
                    sum[t][(size_t)o] += a[(size_t)o];
                }
                for (int o = 0; o < c; ++o)
                {
                    double r = l.residualBias[(size_t)o];
                    for (int i = 0; i < c; ++i)
                        r += l.residual[(size_t)(o * c + i)] * a[(size_t)i];
                    // The layer's input is added back, so the next layer sees the stream plus this
                    // layer's contribution.
                    next[t][(size_t)o] = h[t][(size_t)o] + r;
                }
            }
            h = next;
        }
        for (size_t t = 0; t < n; ++t)
        {
            double y = headBias;
            for (int i = 0; i < c; ++i)
                y += head[(size_t)i] * sum[t][(size_t)i];
            // The kernels work in float and this evaluation in double, so rounding over all
            // channels has to be allowed for.
            ASSERT_NEAR (output[t], headScale * y, 2e-5)
                << channels << " channels at " << t << " with set " << (int)set;
        }
    }
}

TEST (NamModels, ProcessAllocatesNothing)
{
    // Covers plain and gated layers and a two-layer LSTM. The LSTM's weight count is 4 gates * 4
    // units * (1 + 4) inputs, then 4 * 4 * (4 + 4) for the second layer, 24 per layer for 16
    // biases and 8 initial states, and 5 for the head: 261.
    const std::vector<json> documents{
        randomWaveNetDocument (captureSizedShapes(), 1u),
        randomWaveNetDocument ({{1, 5, 6, 3, {1, 8}}, {6, 1, 5, 3, {2}, "SiLU", true, true}}, 2u),
        {{"version", "0.5.4"},
         {"architecture", "LSTM"},
         {"config", {{"input_size", 1}, {"hidden_size", 4}, {"num_layers", 2}}},
         {"weights", std::vector<float> (4 * 4 * 5 + 24 + 4 * 4 * 8 + 24 + 5, 0.05f)}},
    };

    for (const auto& document : documents)
    {
        auto model = nam::createModel (document, false);
        // Building, resetting and making the signal may allocate, so they are finished before the
        // counter starts.
        model->reset (48000.0, 256);
        auto signal = noise (1000, 8u);
        float* block = signal.data();

        // Counts from here on. The calls cover a full block, one beyond the limit given to reset,
        // and a single sample.
        ScopedAllocationCounter allocations;
        model->process (&block, &block, 256);
        model->process (&block, &block, 1000); // longer than the buffers: processed in pieces
        model->process (&block, &block, 1);
        EXPECT_EQ (allocations.count(), 0u) << document["architecture"];
    }
}

//==============================================================================
json oneUnitLstm (float wx, float wh, float bias, float h0, float c0, float headWeight, float headBias)
{
    // Gates in the order input, forget, cell, output; each row [input weight, hidden weight].
    std::vector<float> weights{1.0f * wx, 0.5f * wh, -0.5f * wx, 1.0f * wh, 2.0f * wx,   -1.0f * wh,
                               0.7f * wx, 0.3f * wh, bias,       -bias,     0.5f * bias, 0.2f,
                               h0,        c0,        headWeight, headBias};
    return {{"version", "0.5.4"},
            {"architecture", "LSTM"},
            {"config", {{"input_size", 1}, {"hidden_size", 1}, {"num_layers", 1}}},
            {"weights", weights}};
}

TEST (NamLstm, FollowsTheLstmRecurrenceFromTheDocumentsInitialState)
{
    constexpr float wx = 0.9f, wh = -0.4f, b = 0.1f, h0 = 0.3f, c0 = -0.2f, headWeight = 1.5f,
                    headBias = 0.05f;
    auto model = nam::createModel (oneUnitLstm (wx, wh, b, h0, c0, headWeight, headBias), false);
    const std::vector<float> inputs{0.5f, -0.25f, 1.0f, 0.0f, 0.8f, -1.0f};
    // Six samples in blocks of 4 make calls of 4 and 2, so the hidden and cell states must survive
    // from one call to the next.
    const auto outputs = run (*model, inputs, 4);

    // Starts from the document's state and not from zero. A model that ignored h0 and c0 would
    // already differ at the first sample.
    double h = h0, c = c0;
    for (size_t t = 0; t < inputs.size(); ++t)
    {
        const double x = inputs[t];
        // All four gates use h from the previous sample, so h may change only after they are
        // computed. For the first sample i is sigmoid(0.45 - 0.06 + 0.1), about 0.620.
        const double i = sigmoid (1.0 * wx * x + 0.5 * wh * h + b);
        const double f = sigmoid (-0.5 * wx * x + 1.0 * wh * h - b);
        const double g = std::tanh (2.0 * wx * x - 1.0 * wh * h + 0.5 * b);
        const double o = sigmoid (0.7 * wx * x + 0.3 * wh * h + 0.2);
        // The cell is updated before h, which uses the new cell value. The first sample gives c =
        // 0.391 * -0.2 + 0.620 * 0.789, about 0.411, then h of about 0.241 and an output of 1.5 *
        // 0.241 + 0.05, about 0.411.
        c = f * c + i * g;
        h = o * std::tanh (c);
        EXPECT_NEAR (outputs[t], headWeight * h + headBias, 1e-6) << "sample " << t;
    }

    // A reset returns to the document's initial state.
    model->setPrewarmOnReset (false);
    model->reset (48000.0, 64);
    // The same model repeats the same calls, so the outputs must match exactly. Any state left
    // from the first run would show.
    EXPECT_EQ (run (*model, inputs, 4), outputs);
}
} // namespace
