#include "brolt/cli.hpp"
#include "brolt/commands.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

using argparse::Namespace;

// The argument texts as the operating system's bytes: `argv`, or the
// process's own arguments after the program name when it is None.
std::vector<std::string> argument_bytes(nb::handle argv) {
    if (!argv.is_none()) return fs_encoded_list(argv);
    nb::object process_args = nb::module_::import_("sys").attr("argv");
    return fs_encoded_list(process_args[nb::slice(nb::int_(1), nb::none(), nb::none())]);
}

int cli_main(nb::handle argv) {
    auto args = argument_bytes(argv);
    return brolt::cli::main(args);
}

// A parsed command line given from Python (argparse.Namespace or any object
// with the attributes): None, bools, texts and lists of texts.
Namespace namespace_from_python(nb::handle args) {
    Namespace parsed;
    auto attributes = nb::cast<nb::dict>(nb::module_::import_("builtins").attr("vars")(args));
    for (auto [name, value] : attributes) {
        const std::string dest = nb::cast<std::string>(name);
        if (value.is_none()) {
            parsed.set(dest, std::monostate());
        } else if (nb::isinstance<nb::bool_>(value)) {
            parsed.set(dest, nb::cast<bool>(value));
        } else if (nb::isinstance<nb::list>(value)) {
            parsed.set(dest, fs_encoded_list(value));
        } else {
            parsed.set(dest, fs_encoded(value));
        }
    }
    return parsed;
}

using Handler = int (*)(const Namespace&, const argparse::ArgumentParser&);

struct HandlerBinding {
    const char* name;
    Handler handler;
    const char* args_name;
    const char* parser_name;
};

// The handlers under their names, with their parameters named as a handler
// names them ("_args" for one it does not read). The usage `cmd_init` prints
// is the tool's own top-level parser's.
void bind_handlers(nb::module_& cli) {
    const HandlerBinding handlers[] = {
        {"cmd_requirements", cli::cmd_requirements, "args", "_parser"},
        {"cmd_test", cli::cmd_test, "args", "_parser"},
        {"cmd_build", cli::cmd_build, "args", "_parser"},
        {"cmd_clean", cli::cmd_clean, "_args", "_parser"},
        {"cmd_lint", cli::cmd_lint, "args", "_parser"},
        {"cmd_status", cli::cmd_status, "_args", "_parser"},
        {"cmd_config_diff", cli::cmd_config_diff, "_args", "_parser"},
        {"cmd_init", cli::cmd_init, "args", "parser"},
    };
    for (const auto& binding : handlers) {
        Handler handler = binding.handler;
        cli.def(
            binding.name,
            [handler](nb::handle args, nb::handle) {
                Namespace parsed = namespace_from_python(args);
                auto parser = cli::make_parser();
                return handler(parsed, *parser);
            },
            nb::arg(binding.args_name), nb::arg(binding.parser_name));
    }
}

nb::object get_arg(nb::handle value, nb::handle prompt) {
    std::optional<std::string> given;
    if (!value.is_none()) given = text_from_python(value);
    const std::string prompt_text = text_from_python(prompt);
    auto answer = cli::get_arg(given ? &*given : nullptr, prompt_text);
    return answer ? nb::object(text_to_python(*answer)) : nb::none();
}

// Returns the very list given when every name is one of the project's groups.
nb::object validate_extras(const config::ProjectConfig& config, nb::handle extras) {
    std::vector<std::string> names;
    for (nb::handle extra : extras) names.push_back(text_from_python(extra));
    cli::validate_extras(config, names);
    return nb::borrow(extras);
}

}  // namespace

void bind_cli(nb::module_& package) {
    nb::module_ cli = register_submodule(package, "_cli");
    cli.def("main", &cli_main, nb::arg("argv") = nb::none());
    bind_handlers(cli);
    cli.def("get_arg", &get_arg, nb::arg("value").none(), nb::arg("prompt"));
    cli.def("validate_extras", &validate_extras, nb::arg("config"), nb::arg("extras"));
}

}  // namespace brolt::python
