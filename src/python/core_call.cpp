#include <thread>

#include "brolt/templates.hpp"
#include "brolt/util/process.hpp"
#include "python/bindings.hpp"

namespace brolt::python {

// The package directory holds the templates; learned from brolt.__file__.
void use_package_templates() {
    nb::object file = nb::module_::import_("brolt").attr("__file__");
    brolt::set_template_directory(
        fs_encoded(nb::module_::import_("os.path").attr("dirname")(file)));
}

namespace {

std::thread::id interpreter_main_thread;

// Runs Python's handlers of pending signals while a child is waited for, so
// Ctrl-C raises KeyboardInterrupt there. Only the interpreter's main thread
// handles signals; other threads' waits go on.
void raise_pending_signals() {
    if (std::this_thread::get_id() != interpreter_main_thread) return;
    nb::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) throw nb::python_error();
}

}  // namespace

void check_signals_in_waits() {
    interpreter_main_thread = std::this_thread::get_id();
    brolt::process::set_interrupt_check(&raise_pending_signals);
}

}  // namespace brolt::python
