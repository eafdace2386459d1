#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Child processes: argument lists (never a shell), both output streams read
// while the child runs, every wait bounded by the caller's interrupt check.
namespace brolt::process {

// A complete environment for a child: name -> value.
using Environment = std::map<std::string, std::string>;

// The tool's own environment, copied (environ).
Environment current_environment();

struct CompletedProcess {
    std::vector<std::string> args;
    int returncode = 0;                      // exit status, or -N for a child ended by signal N
    std::optional<std::string> stdout_text;  // captured bytes; nullopt when not captured
    std::optional<std::string> stderr_text;
};

struct RunOptions {
    bool check = false;           // non-zero return code raises CalledProcessError
    bool capture_output = false;  // capture both streams
    std::optional<Environment> env = std::nullopt;  // nullopt: the tool's own environment
};

// Blocking run: argument list, program first, looked up on PATH. A missing
// program raises FileNotFoundError naming it. Before starting a child whose
// output is not captured, flushes the tool's own standard output and error.
CompletedProcess run(const std::vector<std::string>& args, const RunOptions& options = {});

namespace detail {
struct Child;
}

// A started child with both streams piped; the streams are read into buffers
// while waiting.
class Popen {
  public:
    explicit Popen(std::vector<std::string> args, std::optional<Environment> env = std::nullopt);
    ~Popen();  // a child still running is killed and reaped: never a zombie
    Popen(const Popen&) = delete;
    Popen& operator=(const Popen&) = delete;

    // Waits up to `timeout` for the child's end (its exit and the end of both
    // streams): true once it has ended, false on time-out (the child keeps
    // running).
    bool wait(std::chrono::milliseconds timeout);

    const std::vector<std::string>& args() const;
    int returncode() const;                  // after wait() returned true
    const std::string& stdout_text() const;  // complete after the end
    const std::string& stderr_text() const;

  private:
    std::unique_ptr<detail::Child> child_;
};

// Called by every wait before it blocks and whenever a signal interrupts it;
// it throws to abandon the wait (the child is then given a moment to end and
// is killed and reaped). The front doors set it: the native one for its
// SIGINT flag, the Python one to raise KeyboardInterrupt. None by default.
using InterruptCheck = void (*)();
void set_interrupt_check(InterruptCheck check);

// Runs the interrupt check, if one is set: for any other wait a signal
// interrupts, such as a prompt's read.
void check_interrupt();

}  // namespace brolt::process
