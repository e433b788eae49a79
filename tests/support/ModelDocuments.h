#pragma once

// Model documents built in code for tests and benchmarks: WaveNet documents of any shape with
// given or random weights, and the weight counts their configurations need.

#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

namespace model_documents
{
struct LayerArrayShape
{
    int inputSize = 1;
    int headSize = 1;
    int channels = 1;
    int kernelSize = 1;
    std::vector<int> dilations{1};
    std::string activation = "Tanh";
    bool gated = false;
    bool headBias = false;
};

inline std::vector<int> powersOfTwo (int largest)
{
    std::vector<int> dilations;
    for (int d = 1; d <= largest; d *= 2)
        dilations.push_back (d);
    return dilations;
}

inline nlohmann::json layerArrayConfig (const LayerArrayShape& shape)
{
    return {{"input_size", shape.inputSize},   {"condition_size", 1},
            {"head_size", shape.headSize},     {"channels", shape.channels},
            {"kernel_size", shape.kernelSize}, {"dilations", shape.dilations},
            {"activation", shape.activation},  {"gated", shape.gated},
            {"head_bias", shape.headBias}};
}

// Weights in document order, including the final head scale.
inline int waveNetWeightCount (const std::vector<LayerArrayShape>& shapes)
{
    int count = 1;
    for (const auto& s : shapes)
    {
        const int g = s.gated ? 2 : 1;
        const int perLayer = g * s.channels * s.channels * s.kernelSize + 2 * g * s.channels +
                             s.channels * s.channels + s.channels;
        count += s.channels * s.inputSize + perLayer * (int)s.dilations.size() + s.headSize * s.channels +
                 (s.headBias ? s.headSize : 0);
    }
    return count;
}

inline nlohmann::json waveNetDocument (const std::vector<LayerArrayShape>& shapes,
                                       const std::vector<float>& weights,
                                       const std::string& version = "0.7.0")
{
    nlohmann::json layers = nlohmann::json::array();
    for (const auto& shape : shapes)
        layers.push_back (layerArrayConfig (shape));

    return {{"version", version},
            {"architecture", "WaveNet"},
            {"config", {{"layers", layers}, {"head", nullptr}, {"head_scale", weights.back()}}},
            {"weights", weights},
            {"sample_rate", 48000}};
}

// Weights drawn uniformly from -scale..scale, the head scale last (as the document stores it).
inline nlohmann::json randomWaveNetDocument (const std::vector<LayerArrayShape>& shapes, unsigned seed,
                                             float scale = 0.3f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> weight (-scale, scale);
    std::vector<float> weights ((size_t)waveNetWeightCount (shapes));
    for (auto& w : weights)
        w = weight (random);
    weights.back() = 0.5f;
    return waveNetDocument (shapes, weights);
}

// One layer of one channel, kernel 1, whose output is activation (input): the input reaches the
// layer only through the mixin, and the head passes the activation on unchanged.
inline nlohmann::json activationProbe (const std::string& activation)
{
    LayerArrayShape shape;
    shape.activation = activation;
    //        rechannel conv bias mixin residual residualBias head scale
    return waveNetDocument ({shape}, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f});
}

// A model whose output equals its input for |input| < 1 (a Hardtanh layer in its linear range).
inline nlohmann::json passThroughDocument()
{
    return activationProbe ("Hardtanh");
}

// A capture-sized model: arrays of 8 and 4 channels, kernel 3, dilations 1..512 each, Tanh,
// head sizes 4 then 1.
inline std::vector<LayerArrayShape> captureSizedShapes()
{
    return {{1, 4, 8, 3, powersOfTwo (512), "Tanh", false, false},
            {8, 1, 4, 3, powersOfTwo (512), "Tanh", false, true}};
}
} // namespace model_documents
