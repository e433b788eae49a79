#pragma once

#include "platform/nam/Dsp.h"

#include <Eigen/Core>

#include <vector>

namespace nam
{
class WeightReader;

// A stack of LSTM layers run sample by sample, with a linear head on the last hidden state.
class LSTM final : public DSP
{
public:
    LSTM (int numLayers, int inputSize, int hiddenSize, WeightReader& reader, double expectedSampleRate);

    int prewarmSampleCount() const override;

protected:
    void processFrames (const float* input, float* output, int numFrames) override;
    void resizeBuffers (int) override {}
    void clearState() override;

private:
    struct Layer
    {
        Eigen::MatrixXf weights; // 4H x (inputs + H): gates input, forget, cell, output
        Eigen::VectorXf bias;
        Eigen::VectorXf initialHidden, initialCell;
        Eigen::VectorXf inputAndHidden; // [layer input; previous hidden state]
        Eigen::VectorXf cell;
        Eigen::VectorXf gates;
        int inputSize = 1;
    };

    float processSample (float x);

    std::vector<Layer> layers;
    int hiddenSize = 1;
    Eigen::VectorXf headWeights;
    float headBias = 0.0f;
};
} // namespace nam
