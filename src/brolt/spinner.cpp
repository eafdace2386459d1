/*
 * Runs child processes either quietly, showing their captured output only on failure, or behind a
 * one-line animation redrawn in place on a terminal. Both paths produce a CompletedProcess and, on
 * failure, share show_output and raise_failure, which moves the record's fields into a
 * CalledProcessError.
 */
#include "brolt/spinner.hpp"

#include <chrono>

#include "brolt/util/errors.hpp"
#include "brolt/util/terminal.hpp"
#include "brolt/util/text.hpp"

namespace brolt::spinner {

const std::array<std::string, 10> SPINNER_FRAMES = {
    "\u280B", "\u2819", "\u2839", "\u2838", "\u283C",
    "\u2834", "\u2826", "\u2827", "\u2807", "\u280F",
};

namespace {

using namespace std::chrono_literals;

std::string spinner_line(const std::string& action, std::size_t frame) {
    return action + ": [" + SPINNER_FRAMES[frame] + "]";
}

// Shows what a failed child wrote: each non-empty stream on its own stream,
// with a line end after it.
void show_output(const process::CompletedProcess& completed) {
    if (!completed.stdout_text->empty()) terminal::print(*completed.stdout_text);
    if (!completed.stderr_text->empty()) terminal::print_err(*completed.stderr_text);
}

[[noreturn]] void raise_failure(process::CompletedProcess completed) {
    throw CalledProcessError(completed.returncode, std::move(completed.args),
                             std::move(completed.stdout_text), std::move(completed.stderr_text));
}

}  // namespace

process::CompletedProcess chronic(const std::vector<std::string>& args,
                                  const std::optional<process::Environment>& env, bool check) {
    // check is off so a failing child returns here and its output is shown before any exception.
    auto completed = process::run(args, {.check = false, .capture_output = true, .env = env});
    if (completed.returncode != 0) {
        show_output(completed);
        if (check) raise_failure(std::move(completed));
    }
    return completed;
}

process::CompletedProcess spinner(const std::string& action, const std::vector<std::string>& args,
                                  bool chronic) {
    if (!terminal::stdout_is_tty()) {
        terminal::print(action + "...");
        if (chronic) return spinner::chronic(args);
        return process::run(args, {.check = false, .capture_output = true});
    }
    terminal::write_out(spinner_line(action, 0));
    terminal::flush();
    process::Popen child(args);
    std::size_t frame = 0;
    // Each 100 ms timeout advances the frame modulo the frame count and "\r" redraws the line in
    // place; the loop ends once wait reports the child finished.
    while (!child.wait(100ms)) {
        frame = (frame + 1) % SPINNER_FRAMES.size();
        terminal::write_out("\r" + spinner_line(action, frame));
        terminal::flush();
    }
    // The drawn line is the action, ": [", one frame glyph and "]", so action length plus 4 plus 1
    // columns are blanked; e.g. "Build" clears 10, and the final "\r" leaves the cursor at the
    // line start.
    terminal::write_out("\r" + spaces(python_len(action) + 4 + 1) + "\r");
    process::CompletedProcess completed{args, child.returncode(), child.stdout_text(),
                                        child.stderr_text()};
    if (chronic && completed.returncode != 0) {
        show_output(completed);
        raise_failure(std::move(completed));
    }
    return completed;
}

}  // namespace brolt::spinner
