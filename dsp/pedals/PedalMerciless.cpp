/*
 * Retunes the inherited circuit when its own cache sees a change, bypassing
 * PedalScream::setParameters, and scales the returned gain before passing it on.
 */
#include "dsp/pedals/PedalMerciless.h"

namespace brekka::dsp
{
void PedalMerciless::setParameters (float drive, float newTone, float level)
{
    if (!mercilessCache.needsUpdate (resetCount, {drive, newTone, level}))
        return;
    constexpr float plusTenDecibels = 3.1622777f;
    setMixAndGain (1.0f, applyCircuitParameters (drive, newTone, level, false) * plusTenDecibels);
}
} // namespace brekka::dsp
