/*
 * Starts child programs with posix_spawnp and waits for them through a process descriptor while
 * draining their output pipes. run and Popen both build a detail::Child, whose constructor spawns
 * the program and opens its pidfd. wait_until polls the pipes and the pidfd together: it appends
 * output as it arrives and reaps the child once the pidfd turns readable, until the exit is
 * collected and both pipes have reached end of file. A process-wide interrupt check, held in an
 * atomic, runs on every pass and may throw. The child then gets a short grace period, after which
 * the Child destructor kills and reaps it.
 */
#include "brolt/util/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

#include "brolt/util/errors.hpp"
#include "brolt/util/fd.hpp"
#include "brolt/util/terminal.hpp"

// The process's own environment, used by posix_spawnp when no Environment is given and read by
// current_environment.
extern char** environ;

namespace brolt::process {
namespace {

using Clock = std::chrono::steady_clock;

// How long a child that shares our interrupt is given to end on its own
// before it is killed, as Python's subprocess gives it.
constexpr std::chrono::milliseconds interrupt_grace{250};

// A signal meant for the process may wake another of its threads rather
// than the waiting one, so a wait also runs the interrupt check this often.
constexpr std::chrono::milliseconds interrupt_interval{100};

// The check is an atomic so that one thread can set it while waits in other threads load it.
std::atomic<InterruptCheck> interrupt_check{nullptr};

struct Pipe {
    Fd read_end;
    Fd write_end;
};

Pipe make_pipe() {
    int fds[2];
    // O_CLOEXEC keeps both ends out of the child; only the dup2 file actions hand the write ends
    // over, because descriptors made by dup2 lose close-on-exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw OsError(errno, "pipe");
    return {Fd(fds[0]), Fd(fds[1])};
}

std::vector<std::string> environment_entries(const Environment& env) {
    std::vector<std::string> entries;
    entries.reserve(env.size());
    // Each entry has the form "name=value", in the map's sorted order of names.
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into `strings`, which must outlive them unchanged; the trailing null ends
// argv or envp.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The settings a child starts with: the given standard output and error (or
// ours), no descriptor but 0, 1 and 2, and the signals Python ignores for
// itself (SIGPIPE, SIGXFSZ) back at their defaults.
class SpawnSettings {
  public:
    // A negative descriptor leaves that stream inherited from this process.
    SpawnSettings(int stdout_fd, int stderr_fd) {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
        if (stdout_fd >= 0) ::posix_spawn_file_actions_adddup2(&actions_, stdout_fd, STDOUT_FILENO);
        if (stderr_fd >= 0) ::posix_spawn_file_actions_adddup2(&actions_, stderr_fd, STDERR_FILENO);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGXFSZ);
        ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

int returncode_of(int status) {
    // Example: a child killed by SIGKILL (9) gives -9, and an exit(3) gives 3.
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

// glibc's <sys/pidfd.h> declares pidfd_open without C linkage, so C++ can't
// link against it: go through the system call itself.
int open_process_descriptor(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int milliseconds_until(Clock::time_point deadline) {
    // Rounding up means 0.4 ms left gives 1, so poll does not return early and spin; a deadline
    // already past gives 0.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// A started child: its process descriptor and, when captured, the read ends
// of its two output pipes with what has been read from them so far.
struct detail::Child {
    // Kept for Popen::args; args[0] also names the program in a spawn error.
    std::vector<std::string> args;
    pid_t pid = -1;
    // Open from spawn until reaping; poll reports it readable once the child has exited.
    Fd pidfd;
    bool reaped = false;
    int returncode = 0;
    // Read ends, open only when output is captured; each is closed at end of file or on a read
    // error.
    Fd stdout_pipe;
    Fd stderr_pipe;
    std::string stdout_text;
    std::string stderr_text;

    Child(std::vector<std::string> arguments, const std::optional<Environment>& env, bool capture)
        : args(std::move(arguments)) {
        if (args.empty()) throw Error(ErrorKind::ValueError, "empty argument list");
        // The pipes are made only when capturing; otherwise the default Fd objects give
        // SpawnSettings no descriptor to duplicate. Their write ends are destroyed when the
        // constructor returns, so the read ends see end of file once the child and anything it
        // started close them.
        Pipe out;
        Pipe err;
        if (capture) {
            out = make_pipe();
            err = make_pipe();
        }
        SpawnSettings settings(out.write_end.get(), err.write_end.get());
        // A copy, because c_strings needs writable character data.
        std::vector<std::string> argv_strings = args;
        std::vector<char*> argv = c_strings(argv_strings);
        std::vector<std::string> env_strings;
        std::vector<char*> envp;
        if (env) {
            env_strings = environment_entries(*env);
            envp = c_strings(env_strings);
        }
        int error = ::posix_spawnp(&pid, argv[0], settings.actions(), settings.attributes(),
                                   argv.data(), env ? envp.data() : environ);
        // posix_spawnp returns its error number rather than setting errno; a missing program gives
        // ENOENT named by args[0].
        if (error != 0) throw OsError(error, args[0]);
        pidfd = Fd(open_process_descriptor(pid));
        if (!pidfd.is_open()) {
            // errno is saved before kill_and_reap, whose calls may change it; the child is killed
            // so it is not left running unwatched.
            int open_error = errno;
            kill_and_reap();
            throw OsError(open_error, "pidfd_open");
        }
        stdout_pipe = std::move(out.read_end);
        stderr_pipe = std::move(err.read_end);
    }

    ~Child() {
        // A child never reaped, because of a time-out or an exception, is killed with SIGKILL and
        // waited for here.
        if (!reaped) kill_and_reap();
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Without capture both pipes are closed from the start, so reaping alone ends the child.
    bool ended() const { return reaped && !stdout_pipe.is_open() && !stderr_pipe.is_open(); }

    // Reads both streams and watches for the exit until the child has ended
    // or `deadline` has passed. An exception from the interrupt check gives
    // the child a moment to end on its own first.
    bool wait_until(std::optional<Clock::time_point> deadline) {
        try {
            return wait_loop(deadline);
        } catch (...) {
            wait_for_exit(Clock::now() + interrupt_grace);
            throw;
        }
    }

  private:
    bool wait_loop(std::optional<Clock::time_point> deadline) {
        while (true) {
            check_interrupt();
            if (ended()) return true;
            pollfd watched[3];
            nfds_t count = 0;
            for (const Fd* fd : {&stdout_pipe, &stderr_pipe, &pidfd}) {
                if (fd->is_open()) watched[count++] = {fd->get(), POLLIN, 0};
            }
            // Polling wakes at least every interrupt_interval to run the check; with a deadline 30
            // ms away the timeout is 30.
            int timeout = static_cast<int>(interrupt_interval.count());
            if (deadline) timeout = std::min(timeout, milliseconds_until(*deadline));
            int ready = ::poll(watched, count, timeout);
            if (ready < 0) {
                if (errno == EINTR) continue;
                throw OsError(errno, "poll");
            }
            if (ready == 0) {
                // A poll time-out counts as the deadline only once no time is left; otherwise it
                // was just the interrupt tick.
                if (deadline && milliseconds_until(*deadline) == 0) return false;
                continue;
            }
            for (nfds_t i = 0; i < count; ++i) {
                if (watched[i].revents == 0) continue;
                // Entries are matched by descriptor number, since their position in `watched`
                // depends on which descriptors were still open.
                if (watched[i].fd == pidfd.get()) {
                    reap();
                } else if (watched[i].fd == stdout_pipe.get()) {
                    read_some(stdout_pipe, stdout_text);
                } else {
                    read_some(stderr_pipe, stderr_text);
                }
            }
        }
    }

    // One read per readiness report: poll said data or end of file is waiting, so the read does
    // not block.
    static void read_some(Fd& pipe, std::string& text) {
        char buffer[65536];
        ssize_t count = ::read(pipe.get(), buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            pipe.reset();
        }
    }

    void reap() {
        int status = 0;
        pid_t result;
        do {
            // WNOHANG, because this runs only after the pidfd reported the exit; EINTR is retried.
            result = ::waitpid(pid, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        if (result == pid) {
            returncode = returncode_of(status);
            reaped = true;
            pidfd.reset();
        }
    }

    // Waits for the exit alone, untouched by interrupts, until `deadline`.
    void wait_for_exit(Clock::time_point deadline) noexcept {
        // Stops at the deadline or on a poll error other than EINTR; if the child has not exited
        // by then, it is still unreaped.
        while (!reaped) {
            pollfd watched{pidfd.get(), POLLIN, 0};
            int ready = ::poll(&watched, 1, milliseconds_until(deadline));
            if (ready > 0) {
                reap();
            } else if (ready == 0 || errno != EINTR) {
                return;
            }
        }
    }

    void kill_and_reap() noexcept {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        reaped = true;
    }
};

Environment current_environment() {
    Environment env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        auto equals = text.find('=');
        // An entry without '=' is skipped; for a repeated name, emplace keeps the first value.
        if (equals == std::string_view::npos) continue;
        env.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return env;
}

CompletedProcess run(const std::vector<std::string>& args, const RunOptions& options) {
    // Flushing first makes the tool's buffered output appear before the child's on the shared
    // streams.
    if (!options.capture_output) terminal::flush();
    detail::Child child(args, options.env, options.capture_output);
    // No deadline: only the interrupt check can cut this wait short.
    child.wait_until(std::nullopt);
    CompletedProcess completed{args, child.returncode, std::nullopt, std::nullopt};
    // Without capture both texts stay nullopt.
    if (options.capture_output) {
        completed.stdout_text = std::move(child.stdout_text);
        completed.stderr_text = std::move(child.stderr_text);
    }
    if (options.check && completed.returncode != 0) {
        throw CalledProcessError(completed.returncode, completed.args, completed.stdout_text,
                                 completed.stderr_text);
    }
    return completed;
}

Popen::Popen(std::vector<std::string> args, std::optional<Environment> env)
    : child_(std::make_unique<detail::Child>(std::move(args), env, true)) {}

Popen::~Popen() = default;

bool Popen::wait(std::chrono::milliseconds timeout) {
    return child_->wait_until(Clock::now() + timeout);
}

const std::vector<std::string>& Popen::args() const { return child_->args; }

// Stays 0 until the child has been reaped.
int Popen::returncode() const { return child_->returncode; }

const std::string& Popen::stdout_text() const { return child_->stdout_text; }

const std::string& Popen::stderr_text() const { return child_->stderr_text; }

void check_interrupt() {
    if (InterruptCheck check = interrupt_check.load()) check();
}

void set_interrupt_check(InterruptCheck check) { interrupt_check.store(check); }

}  // namespace brolt::process
