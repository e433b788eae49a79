#pragma once

// A pedal whose circuit drives its clippers with their memoryless curves instead of the anti-aliased
// steps: the reference for measuring what the anti-aliasing removes. Only the tests build these
// circuits; the pedals themselves carry one circuit each.

#include "dsp/pedals/PedalChaosCircuit.h"
#include "dsp/pedals/PedalHyperCircuit.h"
#include "dsp/pedals/PedalOdxCircuit.h"
#include "dsp/pedals/PedalScreamCircuit.h"
#include "dsp/pedals/PedalSnarlCircuit.h"
#include "dsp/pedals/PedalSwoleCircuit.h"

#include <cmath>
#include <type_traits>

namespace plainclipping
{
using namespace brekka::dsp;

// The clippers' curves without anti-aliasing, lane by lane.
struct PlainClipping
{
    template <typename PairClipper>
    static float curve (PairClipper& clipper, float x) noexcept
    {
        if constexpr (std::is_same_v<PairClipper, HardClipAdaaPair>)
            return HardClipAdaaPair::curve (x);
        else
        {
            const float u = x + clipper.getBias();
            const float k = u >= 0.0f ? clipper.getPositiveDrive() : clipper.getNegativeDrive();
            return std::tanh (k * u) / k - clipper.getOutputOffset();
        }
    }

    template <typename PairClipper>
    static void clipPairs (PairClipper& clipper, float* pairs, int numPairs) noexcept
    {
        for (int i = 0; i < 2 * numPairs; ++i)
            pairs[i] = curve (clipper, pairs[i]);
    }
};

template <typename Pedal>
class PlainClippingPedal : public Pedal
{
protected:
    void processOversampled (float* pairs, int numSamples) override
    {
        PedalBase::dispatchCircuit<PlainClipping> (*this, pairs, numSamples);
    }
};
} // namespace plainclipping
