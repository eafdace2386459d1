/*
 * Implements the handlers that the command-line parser dispatches to. Each handler reads its
 * options from the parsed Namespace. It loads the nearest pyproject.toml through ProjectConfig or
 * obtains the project environment through venv::get_venv, then hands the work to the build, wheel,
 * lint or config module. The test and lint handlers return the status of the tools they run,
 * config-diff returns the failure count of config::diff, and the others return 0 once their work
 * completes. Bad input reaches the caller as a thrown Error, not as a status.
 */
#include "brolt/commands.hpp"

#include <algorithm>

#include "brolt/build.hpp"
#include "brolt/config.hpp"
#include "brolt/lint.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/terminal.hpp"
#include "brolt/util/text.hpp"
#include "brolt/venv.hpp"
#include "brolt/wheel.hpp"

namespace brolt::cli {
namespace {

// The --setup snippet of a container build or test, none when not given.
std::optional<std::string> optional_setup(const Namespace& args) {
    // A null pointer means the option was absent. The text is copied into the optional so the
    // result does not refer into `args`.
    const std::string* setup = args.optional_text("setup");
    return setup == nullptr ? std::nullopt : std::optional<std::string>(*setup);
}

}  // namespace

std::vector<std::string> validate_extras(const config::ProjectConfig& config,
                                         const std::vector<std::string>& extras) {
    // The names are gathered and sorted so binary_search can test each requested extra. With
    // groups test and dev, a request for docs throws "Unknown extra 'docs'. Available: dev, test".
    std::vector<std::string> available;
    // A project without an optional-dependencies table has no available groups, so any requested
    // extra fails.
    if (const toml::table* config_extras = config.extras()) {
        for (const auto& [name, requirements] : *config_extras) available.emplace_back(name.str());
    }
    std::sort(available.begin(), available.end());
    for (const auto& extra : extras) {
        if (std::binary_search(available.begin(), available.end(), extra)) continue;
        throw Error(ErrorKind::ValueError,
                    "Unknown extra '" + extra + "'. Available: " + join(available, ", "));
    }
    // The input is returned unchanged, so duplicate names pass through as given.
    return extras;
}

int cmd_requirements(const Namespace& args, const ArgumentParser&) {
    // Constructing the config searches for pyproject.toml even when no extras are requested, so a
    // missing file fails here with FileNotFoundError.
    config::ProjectConfig config;
    std::vector<std::string> extras;
    if (!args.texts("extras").empty()) extras = validate_extras(config, args.texts("extras"));
    venv::get_venv().install(extras);
    return 0;
}

int cmd_test(const Namespace& args, const ArgumentParser&) {
    // With --wheel the tests run against a container-built wheel, and the local virtual
    // environment is not touched.
    if (args.flag("wheel")) {
        wheel::test_manylinux_wheel(std::nullopt, args.text("arch"), args.text("libc"),
                                    args.text("python"), optional_setup(args));
        return 0;
    }
    auto venv = venv::get_venv();
    // The test tools are ensured before pytest runs. Pytest's return code becomes the command's
    // exit status.
    venv.ensure_test_tools();
    return venv.run({"-um", "pytest", "-vv", "tests"}).returncode;
}

int cmd_build(const Namespace& args, const ArgumentParser&) {
    auto venv = venv::get_venv();
    venv.ensure_build_tools();
    // The flags are independent and run in a fixed order: sdist, then the regular wheel, then the
    // native wheel. With no flags, only the build tools are ensured.
    if (args.flag("sdist")) build::build_sdist(venv);
    if (args.flag("wheel")) {
        wheel::build_manylinux_wheel(false, args.text("arch"), args.text("libc"),
                                     args.text("python"), optional_setup(args));
    }
    if (args.flag("native_wheel")) {
        wheel::build_manylinux_wheel(true, args.text("arch"), args.text("libc"),
                                     args.text("python"), optional_setup(args));
    }
    return 0;
}

int cmd_clean(const Namespace&, const ArgumentParser&) {
    build::clean();
    return 0;
}

int cmd_lint(const Namespace& args, const ArgumentParser&) {
    auto venv = venv::get_venv();
    config::ProjectConfig config;
    return lint::run_lint(venv, config, args.flag("fix"));
}

int cmd_status(const Namespace&, const ArgumentParser&) {
    config::ProjectConfig config;
    auto venv = venv::get_venv();
    const std::string& name = config.name();
    // name() and version() throw when [project] or either key is missing.
    terminal::print("Project: " + name + "-" + config.version());
    terminal::print(std::string("Docker: ") + (wheel::check_docker() ? "installed" : "missing"));
    terminal::print(std::string("Venv: ") + (venv.exists() ? "installed" : "missing"));
    return 0;
}

int cmd_config_diff(const Namespace&, const ArgumentParser&) { return config::diff(); }

}  // namespace brolt::cli
