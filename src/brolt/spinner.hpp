#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "brolt/util/process.hpp"

// Quiet runs, whose output shows only when they fail, and runs behind a
// one-line progress display.
namespace brolt::spinner {

// The braille frames the spinner steps through, wrapping after the last.
extern const std::array<std::string, 10> SPINNER_FRAMES;

// Runs `args` with both streams captured; when the child fails, shows what
// it wrote (standard output, then standard error) and, with `check`, raises
// CalledProcessError. Returns the record either way.
process::CompletedProcess chronic(const std::vector<std::string>& args,
                                  const std::optional<process::Environment>& env = std::nullopt,
                                  bool check = true);

// Runs `args` behind "<action>: [<frame>]" on a terminal, or after one line
// "<action>..." elsewhere. With `chronic`, a failing child's output is shown
// and CalledProcessError raised. The record always holds both streams.
process::CompletedProcess spinner(const std::string& action, const std::vector<std::string>& args,
                                  bool chronic = false);

}  // namespace brolt::spinner
