/*
 * Exposes the core's sdist build and its clean step as the `brolt.build` submodule, each Python
 * call passing straight to the core.
 */
#include "brolt/build.hpp"
#include "python/bindings.hpp"

namespace brolt::python {

void bind_build(nb::module_& package) {
    nb::module_ build = register_submodule(package, "build");
    build.def(
        "build_sdist",
        [](const brolt::venv::VirtualEnvironment& venv) { brolt::build::build_sdist(venv); },
        nb::arg("venv"));
    build.def("clean", [] { brolt::build::clean(); });
}

}  // namespace brolt::python
