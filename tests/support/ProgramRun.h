#pragma once

#include <juce_core/juce_core.h>

// A program run to its end, with what it printed and how it ended.
struct ProgramRun
{
    // The program's exit code; 128 plus the signal's number when a signal ended it; -1 when it
    // could not start or did not end in time.
    int exitCode = -1;
    juce::String output;

    bool endedBySignal() const { return exitCode > 128; }
};

// Runs a program and collects its standard output and error. JUCE's ChildProcess reports a child
// that a signal killed as exit code 0, so the program runs under a shell, whose exit status tells
// a crash apart from success.
inline ProgramRun runProgram (const juce::StringArray& command, int waitMs)
{
    juce::StringArray arguments { "/bin/sh", "-c", "\"$@\"; exit $?", "sh" };
    arguments.addArray (command);

    ProgramRun run;
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (waitMs))
        run.exitCode = (int) process.getExitCode();
    return run;
}
