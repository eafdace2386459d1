#include "brolt/commands.hpp"

#include "brolt/build.hpp"
#include "brolt/config.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/wheel.hpp"

namespace brolt::cli {
namespace {

int not_built_yet(const Namespace& args) {
    throw Error(ErrorKind::NotImplementedError,
                "'brolt " + args.text("command") + "' is not built yet");
}

// The --setup snippet of a container build or test, none when not given.
std::optional<std::string> optional_setup(const Namespace& args) {
    const std::string* setup = args.optional_text("setup");
    return setup == nullptr ? std::nullopt : std::optional<std::string>(*setup);
}

}  // namespace

int cmd_requirements(const Namespace& args, const ArgumentParser&) { return not_built_yet(args); }

int cmd_test(const Namespace& args, const ArgumentParser&) {
    if (args.flag("wheel")) {
        wheel::test_manylinux_wheel(std::nullopt, args.text("arch"), args.text("libc"),
                                    args.text("python"), optional_setup(args));
        return 0;
    }
    return not_built_yet(args);
}

int cmd_build(const Namespace& args, const ArgumentParser&) { return not_built_yet(args); }

int cmd_clean(const Namespace&, const ArgumentParser&) {
    build::clean();
    return 0;
}

int cmd_lint(const Namespace& args, const ArgumentParser&) { return not_built_yet(args); }

int cmd_status(const Namespace& args, const ArgumentParser&) { return not_built_yet(args); }

int cmd_config_diff(const Namespace&, const ArgumentParser&) { return config::diff(); }

}  // namespace brolt::cli
