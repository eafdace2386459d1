#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "brolt/config.hpp"
#include "brolt/lint_display.hpp"
#include "brolt/venv.hpp"

// The lint command's work: five linters run at once, a live status display
// while they run, and a report of those that failed.
namespace brolt::lint {

// MODULE_PATH: the directory that holds the package directory of the running
// code, put first on the self-check's PYTHONPATH. It is the file holding the
// code with its last two components removed: by default the native
// executable's real path.
const std::string& module_path();

// Makes `file` the one holding the running code (inside Python: the
// extension module, the package's __file__); called before module_path().
void set_module_file(const std::filesystem::path& file);

// Runs one linter to its end and hands back its return code and output: the
// self-check "brolt" from the search path with the package on PYTHONPATH,
// any other tool as a module of the environment's interpreter.
TaskResult run_lint_async(const venv::VirtualEnvironment& venv, const std::string& tool,
                          const std::vector<std::string>& args);

// Prepares the environment, runs the five linters concurrently with a status
// display (on a terminal) and a final report; returns how many failed.
int run_lint(venv::VirtualEnvironment& venv, const config::ProjectConfig& config, bool fix = false);

}  // namespace brolt::lint
