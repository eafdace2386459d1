#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The process's standard streams. Everything the tool shows goes through
// here. Each call writes its text whole, in one write, so lines printed while
// other threads print never mix: compose a line first, then hand it over.
namespace brolt::terminal {

enum class Stream { out, err };

// Where the tool's own output goes and its prompts read from. The native
// executable uses file descriptors 0, 1 and 2; a host such as the Python
// extension installs its own.
class Console {
  public:
    virtual ~Console() = default;
    // Writes all of `text` in one piece.
    virtual void write(Stream stream, std::string_view text) = 0;
    // Pushes out what the host buffers, so a child process writing to the
    // same descriptors comes after it.
    virtual void flush() = 0;
    virtual bool stdin_is_tty() = 0;
    virtual bool stdout_is_tty() = 0;
    // Writes `prompt` without a line end and reads one line of standard
    // input, returned without its line end; none at end of input.
    virtual std::optional<std::string> prompt(std::string_view prompt) = 0;
};

// Puts `console` in place of the current one for the rest of the process.
void set_console(std::unique_ptr<Console> console);

void write(Stream stream, std::string_view text);
void write_out(std::string_view text);
void write_err(std::string_view text);

// Text followed by one line end, as Python's print() writes it.
void print(std::string_view line);
void print_err(std::string_view line);

void flush();

bool stdin_is_tty();
bool stdout_is_tty();

// Python's input(prompt), with none in place of EOFError.
std::optional<std::string> prompt(std::string_view text);

// Columns of the terminal on standard output, honouring COLUMNS as Python's
// shutil.get_terminal_size() does; 80 when neither tells.
int columns();

}  // namespace brolt::terminal
