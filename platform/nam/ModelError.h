#pragma once

#include <stdexcept>

namespace nam
{
// A document the engine cannot build a model from; the message names the offending part.
class ModelError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace nam
