#pragma once

#include "platform/nam/Activations.h"
#include "platform/nam/Dsp.h"
#include "platform/nam/HistoryBuffer.h"
#include "platform/nam/PackedProduct.h"
#include "platform/nam/WaveNetKernels.h"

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
        PackedProduct convolution, gateConvolution; // the activation rows, and the gate rows when gated
        PackedProduct residual;
        HistoryBuffer input;
    };

    struct LayerArray
    {
        LayerArraySettings settings;
        PackedProduct rechannel;
        std::vector<Layer> layers;
        PackedProduct head;

        // Work buffers of channels (or head size) rows of one block each, the rows packed.
        std::vector<float> activations, gates, headSum, headOutput, output;
    };

    void processLayer (LayerArray& array, Layer& layer, kernels::Rows destination, float* headSum,
                       int numFrames, bool useFastTanh, kernels::ProductFunction product);

    std::vector<LayerArray> arrays;
    float headScale = 1.0f;
    int receptiveField = 1;
    std::vector<float> condition;
};
} // namespace nam
