#pragma once

#include "platform/nam/Activations.h"
#include "platform/nam/Dsp.h"
#include "platform/nam/HistoryBuffer.h"

#include <Eigen/Core>

#include <vector>

namespace nam
{
class WeightReader;

struct LayerArraySettings
{
    int inputSize = 1;
    int conditionSize = 1;
    int headSize = 1;
    int channels = 1;
    int kernelSize = 1;
    std::vector<int> dilations;
    Activation activation = Activation::tanh;
    bool gated = false;
    bool headBias = false;
};

// A stack of layer arrays of dilated causal convolutions, each layer adding its activation to a
// head sum and a residual 1x1 to its stream; conditioned on the input signal.
class WaveNet final : public DSP
{
public:
    // Takes the weights in document order from reader; the settings must already be checked.
    WaveNet (const std::vector<LayerArraySettings>& arrays, WeightReader& reader, double expectedSampleRate);

    int prewarmSampleCount() const override { return receptiveField; }

    // 1 + the sum over all layers of (kernel size - 1) x dilation.
    static int receptiveFieldOf (const std::vector<LayerArraySettings>& arrays);

protected:
    void processFrames (const float* input, float* output, int numFrames) override;
    void resizeBuffers (int maxFrames) override;
    void clearState() override;

private:
    struct Layer
    {
        int dilation = 1;
        Eigen::MatrixXf convolution, gateConvolution; // the tap matrices side by side, tap 0 first
        Eigen::VectorXf bias, gateBias;
        Eigen::VectorXf mixin, gateMixin;
        Eigen::MatrixXf residual;
        Eigen::VectorXf residualBias;
        HistoryBuffer input;
    };

    struct LayerArray
    {
        LayerArraySettings settings;
        Eigen::MatrixXf rechannel;
        std::vector<Layer> layers;
        Eigen::MatrixXf headRechannel;
        Eigen::VectorXf headBias;

        // Work buffers, one column per sample of a block.
        Eigen::MatrixXf activations, gates, headSum, headOutput, output;
    };

    void processLayer (LayerArray& array, Layer& layer, HistoryBuffer::Columns destination, int numFrames,
                       bool useFastTanh);

    std::vector<LayerArray> arrays;
    float headScale = 1.0f;
    int receptiveField = 1;
    Eigen::RowVectorXf condition;
};
} // namespace nam
