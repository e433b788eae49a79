#pragma once

namespace nam
{
// A model that can run in several sizes, from 0.0 (smallest) to 1.0 (full). Implemented by
// architectures that carry more than one configuration; callers find it with dynamic_cast.
class SlimmableModel
{
public:
    virtual ~SlimmableModel() = default;
    virtual void setSlimmableSize (double size) = 0;
};
} // namespace nam
