/*
 * Checks the lint status display. result_line and running_line format one tool's status,
 * draw_cycle prints one line per task, and move_cursor_up moves back over those lines so a cycle
 * can be redrawn. report prints every result with each failing tool's output and returns the
 * failure count. Tasks hold shared futures made from promises, so each test chooses whether a task
 * has finished, raised or is still running. capture records both output streams for exact
 * comparison.
 */
#include "brolt/lint_display.hpp"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>

#include "brolt/util/errors.hpp"

namespace brolt::lint {
namespace {

// A task already finished with `result`.
LintTask finished(std::string tool, TaskResult result) {
    std::promise<TaskResult> promise;
    // The value is set before the future is taken, so the task is ready from the start.
    promise.set_value(std::move(result));
    return {std::move(tool), promise.get_future().share()};
}

// A task that ended by raising `error`.
LintTask raised(std::string tool, const Error& error) {
    std::promise<TaskResult> promise;
    promise.set_exception(std::make_exception_ptr(error));
    return {std::move(tool), promise.get_future().share()};
}

// A task still running: its promise stays unfulfilled for the test.
struct RunningTask {
    // The promise must outlive the task's use: destroying it unfulfilled would make the shared
    // future ready with a broken_promise error, so the task would stop looking pending.
    std::promise<TaskResult> promise;
    LintTask task(std::string tool) { return {std::move(tool), promise.get_future().share()}; }
};

struct Captured {
    std::string out;
    std::string err;
};

template <typename Action>
Captured capture(Action action) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        action();
    } catch (...) {
        // Both captures are closed before rethrowing, so a later test can start capturing again.
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        throw;
    }
    std::string out = testing::internal::GetCapturedStdout();
    return {out, testing::internal::GetCapturedStderr()};
}

TEST(LintDisplay, StatusLines) {
    // Exit code 0 is PASS; any other code, negative ones included, is FAIL with the code shown.
    EXPECT_EQ(result_line("ruff", 0), "ruff: PASS");
    EXPECT_EQ(result_line("dodgy", 1), "dodgy: FAIL (1)");
    EXPECT_EQ(result_line("pyroma", -9), "pyroma: FAIL (-9)");
    EXPECT_EQ(running_line("brolt", "\u2819"), "brolt: [\u2819]");
}

TEST(LintDisplay, CycleShowsResultsOfFinishedToolsAndTheFrameForTheRest) {
    RunningTask basedpyright, brolt;
    LintTasks tasks{finished("ruff", {0, "", ""}), basedpyright.task("basedpyright"),
                    finished("dodgy", {2, "out", "err"}), finished("pyroma", {-15, "", ""}),
                    brolt.task("brolt")};
    // Pending tasks show the frame; finished ones show their result without their output, and
    // nothing goes to stderr.
    Captured shown = capture([&] { draw_cycle(tasks, "\u2839"); });
    EXPECT_EQ(shown.out,
              "ruff: PASS\nbasedpyright: [\u2839]\ndodgy: FAIL (2)\npyroma: FAIL (-15)\n"
              "brolt: [\u2839]\n");
    EXPECT_EQ(shown.err, "");
    // Each ESC [1A moves the cursor up one line, one per line the cycle drew.
    EXPECT_EQ(capture([] { move_cursor_up(5); }).out, "\x1b[1A\x1b[1A\x1b[1A\x1b[1A\x1b[1A");
}

TEST(LintDisplay, ErrorOfAFinishedTaskLeavesTheCycleAtItsTurn) {
    RunningTask ruff;
    LintTasks tasks{ruff.task("ruff"), finished("basedpyright", {0, "", ""}),
                    raised("dodgy", Error(ErrorKind::FileNotFoundError, "dodgy")),
                    finished("pyroma", {0, "", ""})};
    std::optional<ErrorKind> kind;
    Captured shown = capture([&] {
        try {
            // Tasks are read in order, so the error stored for dodgy escapes after two lines are
            // drawn and pyroma is never printed.
            draw_cycle(tasks, "\u2819");
        } catch (const Error& error) {
            kind = error.kind();
        }
    });
    EXPECT_EQ(kind, ErrorKind::FileNotFoundError);
    EXPECT_EQ(shown.out, "ruff: [\u2819]\nbasedpyright: PASS\n");
}

TEST(LintDisplay, ReportPutsEachFailingToolsOutputAfterItsLine) {
    LintTasks tasks{finished("ruff", {1, "E501 line too long", "ruff warning"}),
                    finished("basedpyright", {0, "ignored", "ignored"}),
                    finished("dodgy", {3, "", ""}), finished("pyroma", {0, "", ""}),
                    finished("brolt", {-9, "partial\n", ""})};
    int failed = 0;
    // A failing tool's stdout follows its line and its stderr goes to stderr, each with a newline
    // added, so empty output still leaves a blank line. Passing tools' output is dropped, and the
    // count line follows the last tool.
    Captured shown = capture([&] { failed = report(tasks); });
    EXPECT_EQ(failed, 3);
    EXPECT_EQ(shown.out,
              "ruff: FAIL (1)\nE501 line too long\nbasedpyright: PASS\ndodgy: FAIL (3)\n\n"
              "pyroma: PASS\nbrolt: FAIL (-9)\npartial\n\n3 failed\n");
    EXPECT_EQ(shown.err, "ruff warning\n\n\n");
}

TEST(LintDisplay, ReportOfAllPassingToolsHasNoCountLine) {
    LintTasks tasks{finished("ruff", {0, "x", "y"}), finished("brolt", {0, "", ""})};
    // Starting from -1 proves report really returned 0. With no failures there is no count line.
    int failed = -1;
    Captured shown = capture([&] { failed = report(tasks); });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(shown.out, "ruff: PASS\nbrolt: PASS\n");
    EXPECT_EQ(shown.err, "");
}

TEST(LintDisplay, ErrorOfATaskLeavesTheReportAtItsTurnWithoutACount) {
    LintTasks tasks{finished("ruff", {1, "finding", ""}), finished("dodgy", {0, "", ""}),
                    raised("brolt", Error(ErrorKind::FileNotFoundError, "brolt"))};
    std::optional<ErrorKind> kind;
    Captured shown = capture([&] {
        try {
            // Output stops at the raising task's turn, and no count is printed.
            report(tasks);
        } catch (const Error& error) {
            kind = error.kind();
        }
    });
    EXPECT_EQ(kind, ErrorKind::FileNotFoundError);
    EXPECT_EQ(shown.out, "ruff: FAIL (1)\nfinding\ndodgy: PASS\n");
}

}  // namespace
}  // namespace brolt::lint
