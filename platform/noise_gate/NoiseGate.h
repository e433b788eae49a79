#pragma once

namespace dsp::noise_gate
{
// Placeholders until the noise gate lands: a detector that measures nothing and a unity gain.
class Trigger
{
};

class Gain
{
};
} // namespace dsp::noise_gate
