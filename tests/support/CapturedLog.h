#pragma once

#include <juce_core/juce_core.h>

// Collects what is written to the JUCE logger, from any thread, while it lives.
class CapturedLog : public juce::Logger
{
public:
    CapturedLog()
        : previous (juce::Logger::getCurrentLogger())
    {
        juce::Logger::setCurrentLogger (this);
    }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (previous); }

    juce::StringArray lines() const
    {
        const juce::ScopedLock lock (linesLock);
        return captured;
    }

    // The lines that begin with `start`.
    juce::StringArray linesStartingWith (const juce::String& start) const
    {
        juce::StringArray found;
        for (const auto& line : lines())
            if (line.startsWith (start))
                found.add (line);
        return found;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock lock (linesLock);
        captured.add (message);
    }

    juce::Logger* previous;
    juce::CriticalSection linesLock;
    juce::StringArray captured;
};
