// Extension front door: the package `brolt` itself. Bindings only; every
// behaviour lives in the core library.
#include "brolt/version.hpp"
#include "python/bindings.hpp"

NB_MODULE(brolt, m) {
    namespace python = brolt::python;
    m.attr("__version__") = brolt::version();
    nanobind::register_exception_translator(python::translate_exception);
    python::locate_package();
    python::check_signals_in_waits();
    python::install_console();
    python::bind_config(m);
    python::bind_venv(m);
    python::bind_build(m);
    python::bind_lint(m);
    python::bind_wheel(m);
    python::bind_cli(m);
}
