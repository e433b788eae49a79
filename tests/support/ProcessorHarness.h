#pragma once

#include "engine/PluginProcessor.h"
#include "support/TestCaptures.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <utility>
#include <vector>

// A processor set up as a host would: bus layout, rate and block size, parameters set through the
// parameter objects, blocks processed on a thread marked as the audio thread, and the processor's
// message-thread work (reloads, the retire timer) run on request.
struct ProcessorHarness
{
    VORTELUXAudioProcessor processor;

    explicit ProcessorHarness (bool scalingCaptures = true)
    {
        if (scalingCaptures)
            processor.useCaptureLoader (test_captures::scalingCaptureLoader());
    }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void set (std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [id, value] : values)
            set (id, value);
    }

    float get (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    // Every stage that colours the sound off, so a test switches on only what it looks at.
    void neutralise()
    {
        set ({ { "input", 0.0f }, { "pre", 0.0f }, { "output", 0.0f }, { "gatebypass", 1.0f }, { "bypass", 0.0f },
               { "pedalbypass", 0.0f }, { "ampbypass", 0.0f }, { "ampBank", 0.0f }, { "ampProfile", 5.0f },
               { "eq_low", 0.0f }, { "eq_mid", 0.0f }, { "eq_high", 0.0f }, { "tight", 0.0f }, { "tame", 0.0f },
               { "presence", 0.0f }, { "depth", 0.5f }, { "irenable", 0.0f }, { "irChoice", 1.0f },
               { "fxbypass", 0.0f }, { "fx1On", 0.0f }, { "fx2On", 0.0f }, { "fx3On", 0.0f }, { "transposeon", 0.0f },
               { "transpose", 0.0f } });
        for (const auto* pedal : { "p1On", "p2On", "p3On", "p4On", "p5On", "p6On", "p7On" })
            set (pedal, 0.0f);
        runMessageThreadWork();
    }

    void prepare (double sampleRate, int blockSize, int inputs = 2, int outputs = 2)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputs));
        processor.setBusesLayout (layout);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        const test_captures::AudioThreadScope audioThread;
        processor.processBlock (buffer, midi);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        process (buffer, midi);
    }

    // Runs the whole signal through in blocks of blockSize; returns the output.
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int blockSize)
    {
        juce::AudioBuffer<float> output (input);
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            const int n = std::min (blockSize, output.getNumSamples() - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, n);
            process (block);
        }
        return output;
    }

    // What the message thread would do between blocks: pending reloads (posted, or raised on
    // another thread and found by the request poll) and the retire timer.
    void runMessageThreadWork()
    {
        processor.handleUpdateNowIfNeeded();
        processor.pollRequests();
        if (processor.isTimerRunning())
            processor.timerCallback();
    }
};
