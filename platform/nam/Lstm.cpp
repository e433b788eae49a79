/*
 * Runs the recurrence one sample at a time. The sample enters the first layer, each later layer
 * takes the hidden state just computed by the layer before it, and a dot product with the last
 * hidden state gives the output. Two things last from sample to sample: the cell vector and the
 * tail of inputAndHidden, which holds the hidden state.
 */
#include "platform/nam/Lstm.h"

#include "platform/nam/WeightReader.h"

#include <cmath>

namespace nam
{
namespace
{
float sigmoid (float x)
{
    return 1.0f / (1.0f + std::exp (-x));
}
} // namespace

LSTM::LSTM (int numLayers, int inputSize, int hidden, WeightReader& reader, double expectedRate)
    : DSP (expectedRate), hiddenSize (hidden)
{
    for (int l = 0; l < numLayers; ++l)
    {
        Layer& layer = layers.emplace_back();
        layer.inputSize = l == 0 ? inputSize : hiddenSize;
        // The reads consume one sequential list, so their order is part of the format. With
        // hiddenSize 16 the first layer takes a 64 x 17 matrix, 64 biases and two vectors of 16.
        layer.weights = reader.matrix (4 * hiddenSize, layer.inputSize + hiddenSize);
        layer.bias = reader.vector (4 * hiddenSize);
        layer.initialHidden = reader.vector (hiddenSize);
        layer.initialCell = reader.vector (hiddenSize);
        layer.inputAndHidden = Eigen::VectorXf::Zero (layer.inputSize + hiddenSize);
        layer.cell = layer.initialCell;
        layer.gates = Eigen::VectorXf::Zero (4 * hiddenSize);
    }
    headWeights = reader.vector (hiddenSize);
    headBias = reader.next();

    initialiseBuffers();
}

int LSTM::prewarmSampleCount() const
{
    // A recurrent state has no finite receptive field; half a second at the model's rate settles
    // it from the document's initial state.
    constexpr double prewarmSeconds = 0.5;
    return (int)std::lround (prewarmSeconds * getExpectedSampleRate());
}

void LSTM::clearState()
{
    for (auto& layer : layers)
    {
        layer.inputAndHidden.setZero();
        layer.inputAndHidden.tail (hiddenSize) = layer.initialHidden;
        layer.cell = layer.initialCell;
    }
}

void LSTM::processFrames (const float* input, float* output, int numFrames)
{
    for (int t = 0; t < numFrames; ++t)
        output[t] = processSample (input[t]);
}

float LSTM::processSample (float x)
{
    const int h = hiddenSize;
    for (size_t l = 0; l < layers.size(); ++l)
    {
        Layer& layer = layers[l];
        // Only element 0 is set, which is the whole input because createModel refuses an LSTM
        // input_size other than 1.
        if (l == 0)
            layer.inputAndHidden (0) = x;
        else
            layer.inputAndHidden.head (h) = layers[l - 1].inputAndHidden.tail (h);

        // The tail still holds the hidden state of the previous sample here, so all gates must be
        // computed before the loop below overwrites it.
        layer.gates.noalias() = layer.weights * layer.inputAndHidden;
        layer.gates += layer.bias;

        for (int i = 0; i < h; ++i)
        {
            const float inputGate = sigmoid (layer.gates (i));
            const float forgetGate = sigmoid (layer.gates (h + i));
            const float cellCandidate = std::tanh (layer.gates (2 * h + i));
            const float outputGate = sigmoid (layer.gates (3 * h + i));
            layer.cell (i) = forgetGate * layer.cell (i) + inputGate * cellCandidate;
            // Uses the cell value updated on the line before, not the previous one.
            layer.inputAndHidden (layer.inputSize + i) = outputGate * std::tanh (layer.cell (i));
        }
    }
    return headWeights.dot (layers.back().inputAndHidden.tail (h)) + headBias;
}
} // namespace nam
