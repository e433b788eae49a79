/*
 * Runs a chain of layer arrays over one block at a time. In each array the rechannel product fills
 * the first layer's history, each layer writes its result into the history of the next, and the
 * last one writes the array's output. Alongside this, the layers add their activations to a head
 * sum, which the head product turns into the array's head output; the next array goes on summing
 * there, and the last array's head output, scaled, is the result. Between blocks only the layer
 * histories carry signal.
 */
#include "platform/nam/WaveNet.h"

#include "platform/nam/FastTanh.h"
#include "platform/nam/WeightReader.h"

#include <algorithm>

namespace nam
{
namespace
{
using kernels::ConstRows;
using kernels::ProductInput;
using kernels::Rows;

// Activation::fastTanh uses the approximation regardless of the switch, while Activation::tanh
// does so only when the switch is on.
bool activatesWithFastTanh (Activation activation, bool useFastTanh)
{
    return activation == Activation::fastTanh || (activation == Activation::tanh && useFastTanh);
}
} // namespace

WaveNet::WaveNet (const std::vector<LayerArraySettings>& settings, WeightReader& reader, double expectedRate)
    : DSP (expectedRate)
    , receptiveField (receptiveFieldOf (settings))
{
    const Eigen::VectorXf none;
    for (const auto& arraySettings : settings)
    {
        const int channels = arraySettings.channels;
        const int kernelSize = arraySettings.kernelSize;
        const int gateRows = arraySettings.gated ? channels : 0;

        LayerArray& array = arrays.emplace_back();
        array.settings = arraySettings;
        array.rechannel = PackedProduct ({ reader.matrix (channels, arraySettings.inputSize) }, none, none);

        for (const int dilation : arraySettings.dilations)
        {
            Layer& layer = array.layers.emplace_back();
            layer.dilation = dilation;

            // Rows 0..channels-1 feed the activation, the rows after them (when gated) the gate.
            const auto convolution = reader.convolution (channels + gateRows, channels, kernelSize);
            // Each read is a statement of its own because the reader is sequential and C++ does
            // not fix the order in which function arguments are evaluated. Folding these reads
            // into the PackedProduct calls could swap the weights.
            const Eigen::VectorXf bias = reader.vector (channels + gateRows);
            const Eigen::MatrixXf mixin = reader.matrix (channels + gateRows, arraySettings.conditionSize);
            std::vector<Eigen::MatrixXf> activationTaps, gateTaps;
            for (const auto& tap : convolution)
            {
                activationTaps.push_back (tap.topRows (channels));
                gateTaps.push_back (tap.bottomRows (gateRows));
            }
            layer.convolution =
                PackedProduct (activationTaps, bias.head (channels), mixin.col (0).head (channels));
            // An ungated layer keeps an empty gateConvolution, which processLayer does not touch.
            if (arraySettings.gated)
                layer.gateConvolution =
                    PackedProduct (gateTaps, bias.tail (gateRows), mixin.col (0).tail (gateRows));

            // The matrix is read before the call so that it surely comes ahead of the bias vector
            // among the arguments.
            const Eigen::MatrixXf residual = reader.matrix (channels, channels);
            layer.residual = PackedProduct ({ residual }, reader.vector (channels), none);
        }

        const Eigen::MatrixXf head = reader.matrix (arraySettings.headSize, channels);
        array.head = PackedProduct (
            { head }, arraySettings.headBias ? reader.vector (arraySettings.headSize) : none, none);
    }
    headScale = reader.next();

    initialiseBuffers();
}

int WaveNet::receptiveFieldOf (const std::vector<LayerArraySettings>& settings)
{
    int field = 1;
    for (const auto& array : settings)
        for (const int dilation : array.dilations)
            field += (array.kernelSize - 1) * dilation;
    return field;
}

void WaveNet::resizeBuffers (int maxFrames)
{
    condition.assign ((size_t) maxFrames, 0.0f);
    for (auto& array : arrays)
    {
        const auto channels = (size_t) array.settings.channels;
        const auto frames = (size_t) maxFrames;
        // The lookback is the distance from the newest sample to the furthest tap: kernel 3 with
        // dilation 512 needs 1024 earlier samples.
        for (auto& layer : array.layers)
            layer.input.resize ((int) channels, (array.settings.kernelSize - 1) * layer.dilation, maxFrames);

        array.activations.assign (channels * frames, 0.0f);
        array.gates.assign (array.settings.gated ? channels * frames : 0, 0.0f);
        array.headSum.assign (channels * frames, 0.0f);
        array.headOutput.assign ((size_t) array.settings.headSize * frames, 0.0f);
        array.output.assign (channels * frames, 0.0f);
    }
}

// The other buffers are filled again in each block before they are read, so the histories are all
// there is to clear.
void WaveNet::clearState()
{
    for (auto& array : arrays)
        for (auto& layer : array.layers)
            layer.input.clear();
}

void WaveNet::processFrames (const float* input, float* output, int numFrames)
{
    const bool useFastTanh = isFastTanhEnabled();
    const auto product = kernels::selectedProduct();
    const int n = numFrames;

    // The input is both the first array's signal and every layer's condition; copying it first
    // keeps in-place processing safe.
    std::copy (input, input + n, condition.data());

    for (size_t a = 0; a < arrays.size(); ++a)
    {
        LayerArray& array = arrays[a];
        // All histories are prepared before any newest() pointer is taken, as making room can move
        // the write position. A layer also writes into the history of the layer after it, so
        // preparing them one by one inside the layer loop would be too late.
        for (auto& layer : array.layers)
            layer.input.prepareForWrite (n);

        // Each array's layers add to the head output of the array before it, the first to zeros.
        float* headSum = array.headSum.data();
        ProductInput rechannelInput;
        if (a == 0)
        {
            std::fill (headSum, headSum + (size_t) array.settings.channels * (size_t) n, 0.0f);
            rechannelInput.source = ConstRows { condition.data(), 0 };
        }
        else
        {
            headSum = arrays[a - 1].headOutput.data();
            // Rows lie n apart, not maxFrames apart, so a short block stays contiguous: with n =
            // 64, channel 3 starts at 192.
            rechannelInput.source = ConstRows { arrays[a - 1].output.data(), n };
        }
        Layer& first = array.layers.front();
        product (array.rechannel.weights(), rechannelInput,
                 Rows { first.input.newest(), first.input.stride() }, Rows {}, n);

        for (size_t l = 0; l < array.layers.size(); ++l)
        {
            const bool last = l + 1 == array.layers.size();
            // Writing straight into the next layer's history saves a copy; the last layer has no
            // successor and fills the array's output.
            const Rows destination =
                last ? Rows { array.output.data(), n }
                     : Rows { array.layers[l + 1].input.newest(), array.layers[l + 1].input.stride() };
            processLayer (array, array.layers[l], destination, headSum, n, useFastTanh, product);
        }

        // The write positions move only after every layer has run, because processLayer finds the
        // current block through newest(), both for the convolution and for the residual addend.
        for (auto& layer : array.layers)
            layer.input.advance (n);

        ProductInput headInput;
        headInput.source = ConstRows { headSum, n };
        product (array.head.weights(), headInput, Rows { array.headOutput.data(), n }, Rows {}, n);
    }

    // output is first written here, after all reading of the input is done.
    const float* result = arrays.back().headOutput.data();
    for (int t = 0; t < n; ++t)
        output[t] = headScale * result[t];
}

void WaveNet::processLayer (LayerArray& array, Layer& layer, Rows destination, float* headSum, int n,
                            bool useFastTanh, kernels::ProductFunction product)
{
    const auto& settings = array.settings;
    // The rows are packed without gaps, so the activation, the gate and the head sum can treat all
    // channels as one run of values.
    const auto count = (size_t) settings.channels * (size_t) n;
    float* activations = array.activations.data();

    ProductInput convolutionInput;
    // Points at the first sample of the current block; the taps reach back from there into the
    // history by multiples of the dilation.
    convolutionInput.source = ConstRows { layer.input.newest(), layer.input.stride() };
    convolutionInput.dilation = layer.dilation;
    convolutionInput.condition = condition.data();

    // Gated layers cannot take this path, since the head sum must receive the activations after
    // the gate has been applied.
    if (! settings.gated && activatesWithFastTanh (settings.activation, useFastTanh))
    {
        // The activation and the head sum in the same pass, on the values still in registers.
        product (layer.convolution.weights(), convolutionInput, Rows { activations, n }, Rows { headSum, n },
                 n);
    }
    else
    {
        product (layer.convolution.weights(), convolutionInput, Rows { activations, n }, Rows {}, n);
        applyActivation (settings.activation, activations, (int) count, useFastTanh);
        if (settings.gated)
        {
            float* gates = array.gates.data();
            // The gate comes from the same input as the activation, through its own weights, so
            // layer.input must still be unchanged here.
            product (layer.gateConvolution.weights(), convolutionInput, Rows { gates, n }, Rows {}, n);
            applySigmoidGate (activations, gates, (int) count);
        }
        for (size_t i = 0; i < count; ++i)
            headSum[i] += activations[i];
    }

    ProductInput residualInput;
    residualInput.source = ConstRows { activations, n };
    // The layer's own input is the addend, which carries the signal past the convolution to the
    // next layer.
    residualInput.addend = ConstRows { layer.input.newest(), layer.input.stride() };
    product (layer.residual.weights(), residualInput, destination, Rows {}, n);
}
} // namespace nam
