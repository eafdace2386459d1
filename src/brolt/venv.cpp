/*
 * Wraps a virtual environment directory. The constructor fixes the paths of its interpreter and
 * pip, creates the environment when any of the three is missing, and always runs ensurepip and a
 * pip upgrade. The other ensure methods and install each run one pip command through
 * spinner::spinner. run starts the environment's interpreter with the current environment
 * variables plus any overrides.
 */
#include "brolt/venv.hpp"

#include "brolt/util/paths.hpp"
#include "brolt/util/text.hpp"

namespace brolt::venv {

// path_ is declared before python_ and pip_, so it is initialised first and both are built from
// the resolved path.
VirtualEnvironment::VirtualEnvironment(const std::string& path)
    : path_(real_path(absolute_path(path))),
      python_(path_ + "/bin/python"),
      pip_(path_ + "/bin/pip") {
    ensure();
    ensure_pip();
}

bool VirtualEnvironment::exists() const {
    return brolt::exists(path_) && brolt::exists(python_) && brolt::exists(pip_);
}

// Runs only when the directory, interpreter or pip is missing. The `python` on the search path
// creates it, with system site packages visible.
void VirtualEnvironment::ensure() {
    if (exists()) return;
    spinner::spinner("Creating virtual environment",
                     {"python", "-m", "venv", "--system-site-packages", "--upgrade", path_}, true);
}

void VirtualEnvironment::ensure_pip() {
    // -u unbuffers the child's output. ensurepip and the upgrade run on every construction, even
    // for an existing environment.
    spinner::spinner("Ensuring pip is installed", {python_, "-um", "ensurepip"}, true);
    spinner::spinner("Upgrading pip", {pip_, "install", "--upgrade", "pip"}, true);
}

void VirtualEnvironment::ensure_build_tools() {
    spinner::spinner("Installing build tools", {pip_, "install", "build", "wheel"}, true);
}

void VirtualEnvironment::ensure_test_tools() {
    spinner::spinner("Installing test tools", {pip_, "install", "-e", ".[test]"}, true);
}

void VirtualEnvironment::ensure_lint_tools() {
    spinner::spinner("Installing lint tools",
                     {pip_, "install", "ruff", "vulture", "basedpyright", "dodgy", "pyroma"}, true);
}

void VirtualEnvironment::install(const std::vector<std::string>& extras) {
    std::string target = ".";
    // Extras become one pip target: {"test", "docs"} gives ".[test,docs]".
    if (!extras.empty()) target += "[" + join(extras, ",") + "]";
    spinner::spinner("Installing requirements", {pip_, "install", "--quiet", "--editable", target},
                     true);
}

process::CompletedProcess VirtualEnvironment::run(const std::vector<std::string>& args,
                                                  const RunOptions& options) const {
    process::Environment env = process::current_environment();
    // Overrides replace or add single variables, and the rest of the current environment is kept.
    if (options.env) {
        for (const auto& [name, value] : *options.env) env[name] = value;
    }
    std::vector<std::string> command{python_};
    command.insert(command.end(), args.begin(), args.end());
    // The chronic path gets the same command and environment, but capture_output applies only to
    // the plain path. There a failing command comes back as a result, because check is false.
    if (options.chronic) return spinner::chronic(command, env);
    return process::run(
        command, {.check = false, .capture_output = options.capture_output, .env = std::move(env)});
}

VirtualEnvironment get_venv() { return VirtualEnvironment(".venv"); }

}  // namespace brolt::venv
