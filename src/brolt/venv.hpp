#pragma once

#include <optional>
#include <string>
#include <vector>

#include "brolt/spinner.hpp"
#include "brolt/util/process.hpp"

// The project's virtual environment: created when missing, pip ensured and
// upgraded, tool sets and the project installed, the interpreter run.
namespace brolt::venv {

using spinner::SPINNER_FRAMES;

class VirtualEnvironment {
  public:
    // Takes the real path of `path` made absolute, then creates the
    // environment when it is missing and ensures and upgrades pip.
    explicit VirtualEnvironment(const std::string& path);

    const std::string& path() const { return path_; }
    const std::string& python() const { return python_; }
    const std::string& pip() const { return pip_; }

    // The directory, its interpreter and its pip all exist.
    bool exists() const;

    void ensure();
    void ensure_pip();
    void ensure_build_tools();
    void ensure_test_tools();
    void ensure_lint_tools();
    // Installs the project editable with the given optional-dependency
    // groups, in their order ("." alone when there are none).
    void install(const std::vector<std::string>& extras);

    struct RunOptions {
        std::optional<process::Environment> env = std::nullopt;  // entries over ours
        bool chronic = false;
        bool capture_output = false;
    };
    // Runs the interpreter with `args`; safe to call from several threads.
    process::CompletedProcess run(const std::vector<std::string>& args,
                                  const RunOptions& options) const;
    process::CompletedProcess run(const std::vector<std::string>& args) const {
        return run(args, RunOptions{});
    }

  private:
    std::string path_;
    std::string python_;
    std::string pip_;
};

// The environment `.venv` of the working directory.
VirtualEnvironment get_venv();

}  // namespace brolt::venv
