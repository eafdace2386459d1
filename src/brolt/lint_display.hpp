#pragma once

#include <cstddef>
#include <future>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the lint run shows: the status lines redrawn while the tools run and
// the report once they have all finished.
namespace brolt::lint {

// What one tool's run gives back: its return code and its captured output.
struct TaskResult {
    int returncode = 0;
    std::string stdout_text;
    std::string stderr_text;
};

// One tool's task: its name and the handle of its run, in table order.
struct LintTask {
    std::string tool;
    std::shared_future<TaskResult> future;
};
using LintTasks = std::vector<LintTask>;

// True once the task has finished, by result or by exception; never blocks.
bool is_finished(const LintTask& task);

// "<tool>: PASS" for a return code of 0, else "<tool>: FAIL (<returncode>)".
std::string result_line(std::string_view tool, int returncode);

// The line of a tool still running: "<tool>: [<frame>]".
std::string running_line(std::string_view tool, std::string_view frame);

// One display cycle: a line per task (its result once finished, else the
// running line with `frame`), then a flush. An exception of a finished task
// leaves at that task's turn, the lines before it written.
void draw_cycle(const LintTasks& tasks, std::string_view frame);

// Moves the cursor up over `lines` status lines, without a flush.
void move_cursor_up(std::size_t lines);

// The final report: each task's result line, a failing tool's captured
// output right after its line (standard output, then standard error), and
// "<n> failed" when any failed. Returns the number that failed.
int report(const LintTasks& tasks);

}  // namespace brolt::lint
