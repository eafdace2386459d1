#include <nanobind/stl/optional.h>
#include <nanobind/stl/vector.h>

#include "brolt/cli.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

int cli_main(std::optional<std::vector<std::string>> argv) {
    if (!argv) {
        nb::list args = nb::module_::import_("sys").attr("argv");
        argv.emplace();
        for (std::size_t i = 1; i < args.size(); ++i)
            argv->push_back(nb::cast<std::string>(args[i]));
    }
    return run_core([&] { return brolt::cli::main(*argv); });
}

}  // namespace

void bind_cli(nb::module_& package) {
    nb::module_ cli = register_submodule(package, "_cli");
    cli.def("main", &cli_main, nb::arg("argv") = nb::none());
}

}  // namespace brolt::python
