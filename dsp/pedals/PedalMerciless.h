#pragma once

#include "dsp/pedals/PedalScream.h"

namespace brekka::dsp
{
// The Scream's circuit with mix fixed at 1, Focus off and 10 dB more output.
class PedalMerciless : public PedalScream
{
public:
    void setParameters (float drive, float newTone, float level);

private:
    PedalParameterCache<3> mercilessCache;
};
} // namespace brekka::dsp
