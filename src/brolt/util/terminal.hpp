#pragma once

#include <optional>
#include <string>
#include <string_view>

// The process's standard streams. Everything the tool shows goes through
// here, so the front doors have one buffer to flush.
namespace brolt::terminal {

void write_out(std::string_view text);
void write_err(std::string_view text);

// Text followed by one line end, as Python's print() writes it.
void print(std::string_view line);
void print_err(std::string_view line);

void flush();

bool stdin_is_tty();
bool stdout_is_tty();

// One line from standard input without its line end; none at end of input.
std::optional<std::string> read_line();

// Columns of the terminal on standard output, honouring COLUMNS as Python's
// shutil.get_terminal_size() does; 80 when neither tells.
int columns();

}  // namespace brolt::terminal
