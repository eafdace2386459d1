/*
 * Renders the lint run's status lines and final report from each task's shared future. draw_cycle
 * writes one line per task, showing a result for a finished tool and an animation frame for a
 * running one. move_cursor_up lets the next cycle write over the previous lines. report then
 * blocks on every future in table order and prints the outcome.
 */
#include "brolt/lint_display.hpp"

#include <chrono>

#include "brolt/util/terminal.hpp"

namespace brolt::lint {

namespace {

// ANSI escape that moves the cursor up one line; it is repeated once per status line.
constexpr std::string_view CURSOR_UP = "\x1b[1A";

}  // namespace

bool is_finished(const LintTask& task) {
    // A zero timeout only polls the shared state, so a redraw never waits on a tool that is still
    // running.
    return task.future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string result_line(std::string_view tool, int returncode) {
    std::string line(tool);
    if (returncode == 0) return line + ": PASS";
    return line + ": FAIL (" + std::to_string(returncode) + ")";
}

std::string running_line(std::string_view tool, std::string_view frame) {
    return std::string(tool) + ": [" + std::string(frame) + "]";
}

void draw_cycle(const LintTasks& tasks, std::string_view frame) {
    // The cycle's lines go out in one write, so nothing comes between them.
    std::string lines;
    try {
        for (const LintTask& task : tasks) {
            // get() on a finished future returns at once, but it rethrows the exception the task
            // ended with. The catch below writes the lines built so far before passing the
            // exception on.
            lines += is_finished(task) ? result_line(task.tool, task.future.get().returncode)
                                       : running_line(task.tool, frame);
            lines += '\n';
        }
    } catch (...) {
        terminal::write_out(lines);
        throw;
    }
    terminal::write_out(lines);
    terminal::flush();
}

void move_cursor_up(std::size_t lines) {
    std::string sequences;
    for (std::size_t i = 0; i < lines; ++i) sequences += CURSOR_UP;
    terminal::write_out(sequences);
}

int report(const LintTasks& tasks) {
    int failed = 0;
    for (const LintTask& task : tasks) {
        // Blocks until the tool ends. A shared_future may be read again here after draw_cycle has
        // already read it.
        const TaskResult& result = task.future.get();
        terminal::print(result_line(task.tool, result.returncode));
        if (result.returncode != 0) {
            terminal::print(result.stdout_text);
            terminal::print_err(result.stderr_text);
            ++failed;
        }
    }
    if (failed != 0) terminal::print(std::to_string(failed) + " failed");
    return failed;
}

}  // namespace brolt::lint
