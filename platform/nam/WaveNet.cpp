#include "platform/nam/WaveNet.h"

#include "platform/nam/FastTanh.h"
#include "platform/nam/WaveNetKernels.h"
#include "platform/nam/WeightReader.h"

namespace nam
{
WaveNet::WaveNet (const std::vector<LayerArraySettings>& settings, WeightReader& reader, double expectedRate)
    : DSP (expectedRate), receptiveField (receptiveFieldOf (settings))
{
    for (const auto& arraySettings : settings)
    {
        const int channels = arraySettings.channels;
        const int kernelSize = arraySettings.kernelSize;
        const int gateRows = arraySettings.gated ? channels : 0;

        LayerArray& array = arrays.emplace_back();
        array.settings = arraySettings;
        array.rechannel = reader.matrix (channels, arraySettings.inputSize);

        for (const int dilation : arraySettings.dilations)
        {
            Layer& layer = array.layers.emplace_back();
            layer.dilation = dilation;

            // Rows 0..channels-1 feed the activation, the rows after them (when gated) the gate.
            const auto convolution = reader.convolution (channels + gateRows, channels, kernelSize);
            const Eigen::VectorXf bias = reader.vector (channels + gateRows);
            const Eigen::MatrixXf mixin = reader.matrix (channels + gateRows, arraySettings.conditionSize);
            layer.convolution.resize (channels, kernelSize * channels);
            layer.gateConvolution.resize (gateRows, kernelSize * channels);
            for (int k = 0; k < kernelSize; ++k)
            {
                layer.convolution.middleCols (k * channels, channels) =
                    convolution[(size_t)k].topRows (channels);
                layer.gateConvolution.middleCols (k * channels, channels) =
                    convolution[(size_t)k].bottomRows (gateRows);
            }
            layer.bias = bias.head (channels);
            layer.gateBias = bias.tail (gateRows);
            layer.mixin = mixin.col (0).head (channels);
            layer.gateMixin = mixin.col (0).tail (gateRows);

            layer.residual = reader.matrix (channels, channels);
            layer.residualBias = reader.vector (channels);
        }

        array.headRechannel = reader.matrix (arraySettings.headSize, channels);
        array.headBias = arraySettings.headBias ? reader.vector (arraySettings.headSize)
                                                : Eigen::VectorXf::Zero (arraySettings.headSize);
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
    condition.resize (maxFrames);
    for (auto& array : arrays)
    {
        const int channels = array.settings.channels;
        for (auto& layer : array.layers)
            layer.input.resize (channels, (array.settings.kernelSize - 1) * layer.dilation, maxFrames);

        array.activations.resize (channels, maxFrames);
        array.gates.resize (array.settings.gated ? channels : 0, maxFrames);
        array.headSum.resize (channels, maxFrames);
        array.headOutput.resize (array.settings.headSize, maxFrames);
        array.output.resize (channels, maxFrames);
    }
}

void WaveNet::clearState()
{
    for (auto& array : arrays)
        for (auto& layer : array.layers)
            layer.input.clear();
}

void WaveNet::processFrames (const float* input, float* output, int numFrames)
{
    const bool useFastTanh = isFastTanhEnabled();
    const int n = numFrames;

    // The input is both the first array's signal and every layer's condition; copying it first
    // keeps in-place processing safe.
    condition.head (n) = Eigen::Map<const Eigen::RowVectorXf> (input, n);
    const auto conditionBlock = condition.head (n);

    for (size_t a = 0; a < arrays.size(); ++a)
    {
        LayerArray& array = arrays[a];
        for (auto& layer : array.layers)
            layer.input.prepareForWrite (n);

        auto headSum = array.headSum.leftCols (n);
        auto firstInput = array.layers.front().input.newest (n);
        if (a == 0)
        {
            firstInput.noalias() = array.rechannel * conditionBlock;
            headSum.setZero();
        }
        else
        {
            firstInput.noalias() = array.rechannel * arrays[a - 1].output.leftCols (n);
            headSum = arrays[a - 1].headOutput.leftCols (n);
        }

        for (size_t l = 0; l < array.layers.size(); ++l)
        {
            const bool last = l + 1 == array.layers.size();
            auto destination = last ? array.output.middleCols (0, n) : array.layers[l + 1].input.newest (n);
            processLayer (array, array.layers[l], destination, n, useFastTanh);
        }

        for (auto& layer : array.layers)
            layer.input.advance (n);

        auto headOutput = array.headOutput.leftCols (n);
        headOutput.noalias() = array.headRechannel * headSum;
        headOutput.colwise() += array.headBias;
    }

    Eigen::Map<Eigen::RowVectorXf> (output, n) = headScale * arrays.back().headOutput.row (0).head (n);
}

void WaveNet::processLayer (LayerArray& array, Layer& layer, HistoryBuffer::Columns destination, int n,
                            bool useFastTanh)
{
    const int channels = array.settings.channels;
    const int kernelSize = array.settings.kernelSize;
    const float* history = layer.input.newest (n).data();

    auto activations = array.activations.leftCols (n);
    kernels::dilatedConvolution (channels, kernelSize, layer.convolution.data(), layer.bias.data(),
                                 layer.mixin.data(), condition.data(), history, layer.dilation,
                                 activations.data(), n);
    applyActivation (array.settings.activation, activations.data(), (int)activations.size(), useFastTanh);

    if (array.settings.gated)
    {
        auto gates = array.gates.leftCols (n);
        kernels::dilatedConvolution (channels, kernelSize, layer.gateConvolution.data(),
                                     layer.gateBias.data(), layer.gateMixin.data(), condition.data(), history,
                                     layer.dilation, gates.data(), n);
        applySigmoidGate (activations.data(), gates.data(), (int)activations.size());
    }

    array.headSum.leftCols (n) += activations;
    kernels::residual (channels, layer.residual.data(), layer.residualBias.data(), activations.data(),
                       history, destination.data(), n);
}
} // namespace nam
