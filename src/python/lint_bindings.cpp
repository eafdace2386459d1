/*
 * Exposes the core's lint runs as `brolt.lint`, converting the tool and its arguments to OS bytes
 * and running each with the GIL released.
 */
#include <nanobind/stl/vector.h>

#include "brolt/lint.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

using brolt::config::ProjectConfig;
using brolt::venv::VirtualEnvironment;

nb::tuple run_lint_async(const VirtualEnvironment& venv, nb::handle tool, nb::args args) {
    std::string tool_name = fs_encoded(tool);
    std::vector<std::string> arguments = fs_encoded_list(args);
    lint::TaskResult result;
    {
        // Only the core's run is outside the GIL; conversions happen before it, and the output is
        // decoded with replacement characters once the GIL is back.
        nb::gil_scoped_release release;
        result = lint::run_lint_async(venv, tool_name, arguments);
    }
    return nb::make_tuple(result.returncode, decoded_text(result.stdout_text),
                          decoded_text(result.stderr_text));
}

int run_lint(VirtualEnvironment& venv, const ProjectConfig& config, nb::handle fix) {
    // Any object is accepted, None counting as false; -1 means its __bool__ raised, and that error
    // is rethrown.
    int fix_on = PyObject_IsTrue(fix.ptr());
    if (fix_on < 0) throw nb::python_error();
    nb::gil_scoped_release release;
    return lint::run_lint(venv, config, fix_on != 0);
}

}  // namespace

void bind_lint(nb::module_& package) {
    nb::module_ lint = register_submodule(package, "lint");
    lint.attr("MODULE_PATH") = lint::module_path();
    lint.def("run_lint_async", &run_lint_async, nb::arg("venv"), nb::arg("tool"), nb::arg("args"));
    lint.def("run_lint", &run_lint, nb::arg("venv"), nb::arg("config"),
             nb::arg("fix").none() = false);
}

}  // namespace brolt::python
