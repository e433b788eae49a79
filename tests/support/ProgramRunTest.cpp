/*
 * Runs small shell scripts through runProgram and compares the exit code and endedBySignal() with
 * how each script ends. A plain exit must come back unchanged, a signal as 128 plus its number.
 */
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

// The tests that run programs tell a crash apart from success by the status runProgram reports.
namespace
{
struct Ending
{
    const char* script;
    int exitCode;
    bool bySignal;
};

class ProgramRunEnding : public testing::TestWithParam<Ending>
{
};

TEST_P (ProgramRunEnding, ReportsHowTheProgramEnded)
{
    const auto& ending = GetParam();
    const auto run = runProgram ({ "/bin/sh", "-c", ending.script }, 10000);
    EXPECT_EQ (run.exitCode, ending.exitCode) << ending.script;
    EXPECT_EQ (run.endedBySignal(), ending.bySignal) << ending.script;
}

// In the scripts $$ is the shell running them, not the outer one runProgram adds, so the outer
// shell survives to report 143 or 137.
INSTANTIATE_TEST_SUITE_P (Endings, ProgramRunEnding,
                          testing::Values (Ending { "exit 0", 0, false }, Ending { "exit 3", 3, false },
                                           Ending { "kill -TERM $$", 128 + 15, true },
                                           Ending { "kill -KILL $$", 128 + 9, true }));

TEST (ProgramRun, CollectsStandardOutputAndError)
{
    const auto run = runProgram ({ "/bin/sh", "-c", "echo out; echo err >&2" }, 10000);
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("out") && run.output.contains ("err")) << run.output;
}
} // namespace
