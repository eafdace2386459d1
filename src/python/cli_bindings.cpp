#include "brolt/cli.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

// The argument texts as the operating system's bytes: `argv`, or the
// process's own arguments after the program name when it is None.
std::vector<std::string> argument_bytes(nb::handle argv) {
    std::vector<std::string> args;
    if (argv.is_none()) {
        nb::list process_args = nb::module_::import_("sys").attr("argv");
        for (std::size_t i = 1; i < process_args.size(); ++i)
            args.push_back(fs_encoded(process_args[i]));
    } else {
        for (nb::handle arg : argv) args.push_back(fs_encoded(arg));
    }
    return args;
}

int cli_main(nb::handle argv) {
    auto args = argument_bytes(argv);
    return run_core([&] { return brolt::cli::main(args); });
}

}  // namespace

void bind_cli(nb::module_& package) {
    nb::module_ cli = register_submodule(package, "_cli");
    cli.def("main", &cli_main, nb::arg("argv") = nb::none());
}

}  // namespace brolt::python
