/*
 * Routes every write, tty check and prompt through one process-wide Console, held in a
 * function-local static. It starts as a file-descriptor console, and set_console can replace it.
 * The free functions only forward to it. print and print_err append the line end before the single
 * write, so each line goes out in one call. columns reads COLUMNS first, then the terminal size of
 * standard output.
 */
#include "brolt/util/terminal.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>

#include "brolt/util/process.hpp"

namespace brolt::terminal {
namespace {

// The standard file descriptors, written without buffering: one write(2) a
// call, under a lock.
class DescriptorConsole : public Console {
  public:
    // Loops because write(2) may take fewer bytes than asked. The lock spans the whole loop, so
    // one call's text is not interleaved with another thread's write through this console.
    void write(Stream stream, std::string_view text) override {
        const int fd = stream == Stream::out ? STDOUT_FILENO : STDERR_FILENO;
        std::lock_guard lock(mutex_);
        while (!text.empty()) {
            ssize_t count = ::write(fd, text.data(), text.size());
            if (count < 0 && errno == EINTR) continue;
            // Output nobody can receive is dropped, as C's stdio drops it.
            if (count <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(count));
        }
    }

    // There is nothing to flush, because each write went straight to the descriptor.
    void flush() override {}

    bool stdin_is_tty() override { return ::isatty(STDIN_FILENO) == 1; }

    bool stdout_is_tty() override { return ::isatty(STDOUT_FILENO) == 1; }

    // Reads one byte at a time so that no input past the line end is taken from the descriptor.
    std::optional<std::string> prompt(std::string_view prompt) override {
        write(Stream::out, prompt);
        std::string line;
        char c;
        for (;;) {
            ssize_t count = ::read(STDIN_FILENO, &c, 1);
            // An interrupt does not end the line; the read is retried after
            // process::check_interrupt.
            if (count < 0 && errno == EINTR) {
                process::check_interrupt();
                continue;
            }
            if (count <= 0) break;
            if (c == '\n') return line;
            line += c;
        }
        // At end of input or on a read error, a partial line is still returned. Only reading
        // nothing at all gives no value, so an empty line needs its '\n'.
        if (line.empty()) return std::nullopt;
        return line;
    }

  private:
    std::mutex mutex_;
};

// The default console is created on first use. set_console assigns through this reference, which
// destroys the previous console.
std::unique_ptr<Console>& current() {
    static std::unique_ptr<Console> console = std::make_unique<DescriptorConsole>();
    return console;
}

}  // namespace

void set_console(std::unique_ptr<Console> console) { current() = std::move(console); }

void write(Stream stream, std::string_view text) { current()->write(stream, text); }

void write_out(std::string_view text) { write(Stream::out, text); }

void write_err(std::string_view text) { write(Stream::err, text); }

void print(std::string_view line) { write_out(std::string(line) + '\n'); }

void print_err(std::string_view line) { write_err(std::string(line) + '\n'); }

void flush() { current()->flush(); }

bool stdin_is_tty() { return current()->stdin_is_tty(); }

bool stdout_is_tty() { return current()->stdout_is_tty(); }

std::optional<std::string> prompt(std::string_view text) { return current()->prompt(text); }

int columns() {
    if (const char* env = std::getenv("COLUMNS")) {
        int value = 0;
        std::string_view text(env);
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // COLUMNS counts only when its whole value is a positive integer: "120" gives 120, while
        // "120x", "0" or "-5" fall through to the ioctl.
        if (ec == std::errc() && end == text.data() + text.size() && value > 0) return value;
    }
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace brolt::terminal
