#pragma once

#include <Eigen/Core>

#include <cstddef>
#include <vector>

namespace nam
{
// Reads a document's flat weight list in order. The factory checks the total count against the
// configuration before any reading, so the reads never run past the end.
class WeightReader
{
public:
    explicit WeightReader (const std::vector<float>& source) : weights (source) {}

    float next() { return weights.at (position++); }

    // A matrix stored output-major: all inputs of output 0, then of output 1, ...
    Eigen::MatrixXf matrix (int outputs, int inputs)
    {
        Eigen::MatrixXf result (outputs, inputs);
        for (int row = 0; row < outputs; ++row)
            for (int column = 0; column < inputs; ++column)
                result (row, column) = next();
        return result;
    }

    Eigen::VectorXf vector (int size)
    {
        Eigen::VectorXf result (size);
        for (int i = 0; i < size; ++i)
            result (i) = next();
        return result;
    }

    // A convolution stored [output][input][tap]: one outputs x inputs matrix per tap.
    std::vector<Eigen::MatrixXf> convolution (int outputs, int inputs, int kernelSize)
    {
        std::vector<Eigen::MatrixXf> taps ((size_t)kernelSize, Eigen::MatrixXf (outputs, inputs));
        for (int row = 0; row < outputs; ++row)
            for (int column = 0; column < inputs; ++column)
                for (auto& tap : taps)
                    tap (row, column) = next();
        return taps;
    }

    bool isFinished() const noexcept { return position == weights.size(); }

private:
    const std::vector<float>& weights;
    std::size_t position = 0;
};
} // namespace nam
