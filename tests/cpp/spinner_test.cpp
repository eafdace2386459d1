/*
 * Checks chronic and spinner when standard output and standard error are captured instead of going
 * to a terminal. chronic runs a child, prints its streams only when it fails, and raises
 * CalledProcessError when asked to check. Off a terminal, spinner prints its label once with "..."
 * and returns the child's record, handing over to chronic when its third argument is true.
 * shown_by captures both streams around a single call.
 */
#include "brolt/spinner.hpp"

#include <gtest/gtest.h>

#include "brolt/util/errors.hpp"
#include "brolt/util/terminal.hpp"

namespace brolt::spinner {
namespace {

std::vector<std::string> sh(const std::string& script) { return {"sh", "-c", script}; }

// What a call printed to standard output and standard error (neither a
// terminal here).
struct Shown {
    std::string out;
    std::string err;
};

// Starts capturing both streams, runs the call, then flushes terminal output so that buffered text
// lands in the capture before it is read. If the call throws, both captures are still ended before
// rethrowing, so a later shown_by can start fresh ones.
template <typename Call>
Shown shown_by(Call&& call) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    try {
        call();
    } catch (...) {
        terminal::flush();
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
        throw;
    }
    terminal::flush();
    Shown shown;
    shown.out = ::testing::internal::GetCapturedStdout();
    shown.err = ::testing::internal::GetCapturedStderr();
    return shown;
}

TEST(SpinnerFrames, AreTheTenBrailleFramesInOrder) {
    std::string all;
    // Joined together, the frames must equal these ten in this order.
    for (const auto& frame : SPINNER_FRAMES) all += frame;
    EXPECT_EQ(all, "⠋⠙⠹⠸⠼⠴⠦⠧⠇⠏");
}

TEST(Chronic, ASucceedingChildShowsNothing) {
    process::CompletedProcess completed;
    // A successful child prints nothing, yet both of its streams are kept in the returned record.
    auto shown = shown_by([&] { completed = chronic(sh("echo out; echo err >&2")); });
    EXPECT_EQ(shown.out, "");
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(completed.returncode, 0);
    EXPECT_EQ(completed.stdout_text, "out\n");
    EXPECT_EQ(completed.stderr_text, "err\n");
}

TEST(Chronic, AFailingChildShowsEachStreamThenRaises) {
    std::optional<CalledProcessError> raised;
    auto shown = shown_by([&] {
        try {
            chronic(sh("echo out; echo err >&2; exit 5"));
        } catch (const CalledProcessError& error) {
            raised = error;
        }
    });
    // Each non-empty stream is printed to its own stream with one extra newline ("out\n" becomes
    // "out\n\n"). The raised error then carries the command, the exit code and both texts.
    EXPECT_EQ(shown.out, "out\n\n");
    EXPECT_EQ(shown.err, "err\n\n");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->returncode(), 5);
    EXPECT_EQ(raised->cmd(), sh("echo out; echo err >&2; exit 5"));
    EXPECT_EQ(raised->output(), "out\n");
    EXPECT_EQ(raised->stderr_text(), "err\n");
}

TEST(Chronic, EmptyStreamsOfAFailingChildPrintNothing) {
    // A failing child with empty streams prints nothing, and one that writes only to stderr shows
    // only "err\n\n".
    auto shown = shown_by([] { EXPECT_THROW(chronic(sh("exit 1")), CalledProcessError); });
    EXPECT_EQ(shown.out, "");
    EXPECT_EQ(shown.err, "");
    shown = shown_by([] { EXPECT_THROW(chronic(sh("echo err >&2; exit 1")), CalledProcessError); });
    EXPECT_EQ(shown.out, "");
    EXPECT_EQ(shown.err, "err\n\n");
}

TEST(Chronic, WithoutCheckShowsTheOutputAndReturnsTheRecord) {
    process::CompletedProcess completed;
    auto shown =
        shown_by([&] { completed = chronic(sh("echo out; exit 2"), std::nullopt, false); });
    EXPECT_EQ(shown.out, "out\n\n");
    EXPECT_EQ(completed.returncode, 2);
}

TEST(Chronic, GivesTheChildTheEnvironmentPassed) {
    // The environment passed replaces the inherited one, so env lists only ONLY=this.
    auto completed = chronic({"/usr/bin/env"}, process::Environment{{"ONLY", "this"}});
    EXPECT_EQ(completed.stdout_text, "ONLY=this\n");
}

TEST(SpinnerOffATerminal, PrintsOneLineWhateverTheChildDoes) {
    process::CompletedProcess completed;
    auto shown = shown_by([&] {
        // Without the third argument nothing is raised, even on exit 3. Only the label line
        // appears, while both streams stay in the record.
        completed = spinner("Installing lint tools", sh("echo out; echo err >&2; exit 3"));
    });
    EXPECT_EQ(shown.out, "Installing lint tools...\n");
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(completed.returncode, 3);
    EXPECT_EQ(completed.stdout_text, "out\n");
    EXPECT_EQ(completed.stderr_text, "err\n");
}

TEST(SpinnerOffATerminal, ChronicShowsAFailureAfterTheLineAndRaises) {
    auto shown = shown_by([] {
        // With true, the label comes first, then chronic's failure output, then the raise.
        EXPECT_THROW(spinner("Upgrading pip", sh("echo out; echo err >&2; exit 1"), true),
                     CalledProcessError);
    });
    EXPECT_EQ(shown.out, "Upgrading pip...\nout\n\n");
    EXPECT_EQ(shown.err, "err\n\n");
}

TEST(SpinnerOffATerminal, AMissingProgramFailsAfterTheLine) {
    auto shown = shown_by([] {
        // A program that cannot be found raises OsError, but only after the label line has been
        // printed.
        EXPECT_THROW(spinner("Creating virtual environment", {"brolt-no-such-program"}, true),
                     OsError);
    });
    EXPECT_EQ(shown.out, "Creating virtual environment...\n");
}

}  // namespace
}  // namespace brolt::spinner
