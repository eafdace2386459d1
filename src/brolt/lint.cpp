#include "brolt/lint.hpp"

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "brolt/util/paths.hpp"
#include "brolt/util/process.hpp"
#include "brolt/util/terminal.hpp"
#include "brolt/util/toml_values.hpp"

namespace brolt::lint {
namespace {

constexpr std::chrono::milliseconds POLL_INTERVAL{100};

// The optional-dependency groups installed for linting.
constexpr std::string_view LINT_GROUPS[] = {"test", "dev", "lint"};

// Set by a host that loads the code from a file of its own; else the
// running executable is that file.
std::optional<std::filesystem::path> module_file;

// The groups of `config` named "test", "dev" or "lint", in the project's order.
std::vector<std::string> lint_extras(const config::ProjectConfig& config) {
    std::vector<std::string> selected;
    const toml::table* extras = config.extras();
    if (extras == nullptr) return selected;
    for (const toml::key* group : keys_in_file_order(*extras)) {
        for (std::string_view name : LINT_GROUPS) {
            if (group->str() == name) selected.emplace_back(name);
        }
    }
    return selected;
}

// Each linter: its name, then its arguments.
std::vector<std::vector<std::string>> lint_tools(bool fix) {
    std::vector<std::string> ruff{"ruff", "check"};
    if (fix) ruff.emplace_back("--fix");
    return {ruff,
            {"basedpyright", "--project=pyproject.toml"},
            {"dodgy", "--zero-exit"},
            {"pyroma", "."},
            {"brolt", "config-diff"}};
}

// The tool's environment with MODULE_PATH put before every entry of
// PYTHONPATH (an absent or empty PYTHONPATH counts as one empty entry).
process::Environment self_check_environment() {
    process::Environment env = process::current_environment();
    auto old = env.find("PYTHONPATH");
    env["PYTHONPATH"] = module_path() + ":" + (old == env.end() ? "" : old->second);
    return env;
}

TaskResult task_result(const process::CompletedProcess& proc) {
    return {proc.returncode, proc.stdout_text.value_or(""), proc.stderr_text.value_or("")};
}

// The worker pool: one thread per submitted linter. Closing it, also when an
// exception leaves the run, waits for every task.
class LintPool {
  public:
    LintPool() = default;
    LintPool(const LintPool&) = delete;
    LintPool& operator=(const LintPool&) = delete;
    ~LintPool() { close(); }

    void submit(const venv::VirtualEnvironment& venv, std::string tool,
                std::vector<std::string> args) {
        auto future = std::async(std::launch::async, [&venv, tool, args = std::move(args)] {
            return run_lint_async(venv, tool, args);
        });
        tasks_.push_back({std::move(tool), future.share()});
    }

    // Tests the tasks in order, stopping at the first that is still running.
    bool all_finished() const {
        for (const LintTask& task : tasks_) {
            if (!is_finished(task)) return false;
        }
        return true;
    }

    void close() {
        for (const LintTask& task : tasks_) task.future.wait();
    }

    const LintTasks& tasks() const { return tasks_; }

  private:
    LintTasks tasks_;
};

// Sleeps one polling interval; an interrupt by the user leaves from here.
void pause() {
    std::this_thread::sleep_for(POLL_INTERVAL);
    process::check_interrupt();
}

}  // namespace

const std::string& module_path() {
    static const std::string path =
        (module_file ? *module_file : executable_path()).parent_path().parent_path().string();
    return path;
}

void set_module_file(const std::filesystem::path& file) { module_file = file; }

TaskResult run_lint_async(const venv::VirtualEnvironment& venv, const std::string& tool,
                          const std::vector<std::string>& args) {
    if (tool == "brolt") {
        std::vector<std::string> command{tool};
        command.insert(command.end(), args.begin(), args.end());
        return task_result(process::run(
            command, {.check = false, .capture_output = true, .env = self_check_environment()}));
    }
    std::vector<std::string> command{"-um", tool};
    command.insert(command.end(), args.begin(), args.end());
    venv::VirtualEnvironment::RunOptions options;
    options.capture_output = true;
    return task_result(venv.run(command, options));
}

int run_lint(venv::VirtualEnvironment& venv, const config::ProjectConfig& config, bool fix) {
    venv.ensure_lint_tools();
    venv.install(lint_extras(config));
    const auto tools = lint_tools(fix);
    std::size_t spinner_idx = 0;

    LintPool executor;
    for (const auto& tool : tools) {
        executor.submit(venv, tool.front(), {tool.begin() + 1, tool.end()});
    }
    if (!terminal::stdout_is_tty()) terminal::print("Running linters...");
    while (!executor.all_finished()) {
        if (!terminal::stdout_is_tty()) {
            pause();
            continue;
        }
        spinner_idx = (spinner_idx + 1) % venv::SPINNER_FRAMES.size();
        draw_cycle(executor.tasks(), venv::SPINNER_FRAMES[spinner_idx]);
        pause();
        move_cursor_up(tools.size());
    }
    executor.close();
    return report(executor.tasks());
}

}  // namespace brolt::lint
