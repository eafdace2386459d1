#include "brolt/util/terminal.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace brolt::terminal {

void write_out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void write_err(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void print(std::string_view line) {
    write_out(line);
    std::fputc('\n', stdout);
}

void print_err(std::string_view line) {
    write_err(line);
    std::fputc('\n', stderr);
}

void flush() {
    std::fflush(stdout);
    std::fflush(stderr);
}

bool stdin_is_tty() { return ::isatty(STDIN_FILENO) == 1; }

bool stdout_is_tty() { return ::isatty(STDOUT_FILENO) == 1; }

std::optional<std::string> read_line() {
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF) {
        if (c == '\n') return line;
        line += static_cast<char>(c);
    }
    if (line.empty()) return std::nullopt;
    return line;
}

int columns() {
    if (const char* env = std::getenv("COLUMNS")) {
        int value = 0;
        std::string_view text(env);
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() && value > 0) return value;
    }
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace brolt::terminal
