// Native front door: runs the command line and turns errors into statuses.
#include <csignal>
#include <string>
#include <vector>

#include "brolt/cli.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/process.hpp"
#include "brolt/util/terminal.hpp"

namespace {

volatile std::sig_atomic_t interrupted = 0;

struct Interrupted {};

void note_interrupt(int) { interrupted = 1; }

void stop_if_interrupted() {
    if (interrupted) throw Interrupted();
}

// Ctrl-C is noted rather than fatal at once, so a wait for a child ends, the
// child is given its moment and reaped, and the output is flushed; no
// SA_RESTART, so the wait itself is woken. An inherited "ignore" stays.
void note_interrupts() {
    struct sigaction current {};
    ::sigaction(SIGINT, nullptr, &current);
    if (current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = note_interrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    brolt::process::set_interrupt_check(&stop_if_interrupted);
}

// Ends the process by SIGINT itself, so the shell sees what it expects of an
// interrupted command (status 130).
[[noreturn]] void end_by_interrupt() {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    std::_Exit(130);
}

}  // namespace

int main(int argc, char** argv) {
    note_interrupts();
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = 1;
    try {
        status = brolt::cli::main(args);
    } catch (const Interrupted&) {
    } catch (const brolt::ExitRequest& request) {
        status = request.status();
    } catch (const brolt::Error& error) {
        if (!interrupted) brolt::terminal::print_err(brolt::traceback_line(error));
    } catch (const std::exception& exception) {
        if (!interrupted) {
            brolt::terminal::print_err(brolt::traceback_line(*brolt::error_for(exception)));
        }
    }
    brolt::terminal::flush();
    if (interrupted) end_by_interrupt();
    return status;
}
