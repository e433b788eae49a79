#pragma once

namespace brekka::dsp
{
// Placeholder until the echo, chamber and contour land.
class FxSection
{
};
} // namespace brekka::dsp
