/*
 * Runs the pedals over one buffer in the order packed into chainValue. That value is decoded
 * afresh by process and isOnBoard, so a new one takes effect at the next call without further
 * notice.
 */
#include "dsp/board/PedalBoard.h"

#include <algorithm>

namespace brekka::dsp
{
PedalSlots PedalBoard::slots() const
{
    // The clamp comes before decoding: -5 becomes 0, which gives four empty slots.
    return decodePedalChain (std::clamp (chainValue, 0, maxPedalChainValue), pedalChainBase);
}

PedalBase& PedalBoard::pedal (int pedalIndex)
{
    switch (pedalIndex)
    {
    case 1:
        return snarl;
    case 2:
        return hyper;
    case 3:
        return chaos;
    case 4:
        return merciless;
    case 5:
        return odx;
    case 6:
        return swole;
    // Index 0 and anything outside 1 to 6 end here, so the returned reference is valid for any
    // argument.
    default:
        return scream;
    }
}

void PedalBoard::prepare (double sampleRate, int maxBlockSize)
{
    scream.prepare (sampleRate, maxBlockSize);
    snarl.prepare (sampleRate, maxBlockSize);
    hyper.prepare (sampleRate, maxBlockSize);
    chaos.prepare (sampleRate, maxBlockSize);
    merciless.prepare (sampleRate, maxBlockSize);
    odx.prepare (sampleRate, maxBlockSize);
    swole.prepare (sampleRate, maxBlockSize);
}

void PedalBoard::reset()
{
    for (int index = 0; index < pedalCount; ++index)
        pedal (index).reset();
}

void PedalBoard::process (juce::AudioBuffer<float>& buffer)
{
    // Marks the pedals that ran from a slot, so each pedal processes the buffer once: with pedals
    // 0 and 1 in the slots, the second loop runs 2 to 6.
    bool processed[pedalCount]{};
    for (int index : slots())
        if (index != emptyPedalSlot)
        {
            processed[index] = true;
            pedal (index).process (buffer);
        }
    for (int index = 0; index < pedalCount; ++index)
        if (!processed[index])
            pedal (index).process (buffer);
}

bool PedalBoard::isOnBoard (int pedalIndex) const
{
    const auto current = slots();
    return pedalIndex >= 0 && std::find (current.begin(), current.end(), pedalIndex) != current.end();
}
} // namespace brekka::dsp
