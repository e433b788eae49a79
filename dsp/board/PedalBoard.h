#pragma once

#include "dsp/board/PedalChain.h"
#include "dsp/pedals/PedalChaos.h"
#include "dsp/pedals/PedalHyper.h"
#include "dsp/pedals/PedalMerciless.h"
#include "dsp/pedals/PedalOdx.h"
#include "dsp/pedals/PedalScream.h"
#include "dsp/pedals/PedalSnarl.h"
#include "dsp/pedals/PedalSwole.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace brekka::dsp
{
// The seven pedals; those placed in the four slots of chainValue run in slot order. The engine writes
// chainValue and each pedal's on flag (switched on and on the board) every block, then the pedals'
// parameters, then calls process.
class PedalBoard
{
public:
    // Prepares the seven pedals in index order.
    void prepare (double sampleRate, int maxBlockSize);
    // Resets the seven pedals in index order.
    void reset();
    // In place: the pedals of the slots in slot order, then every other pedal in index order, so a
    // pedal that was removed while on fades out instead of stopping.
    void process (juce::AudioBuffer<float>& buffer);
    bool isOnBoard (int pedalIndex) const;

    // By pedal index 0..6 (Scream, Snarl, Hyper, Chaos, Merciless, OD-X, Swole).
    PedalBase& pedal (int pedalIndex);

    PedalScream scream;
    PedalSnarl snarl;
    PedalHyper hyper;
    PedalChaos chaos;
    PedalMerciless merciless;
    PedalOdx odx;
    PedalSwole swole;
    // Packed slot value 0..65535.
    int chainValue = 1;

private:
    PedalSlots slots() const;
};
} // namespace brekka::dsp
