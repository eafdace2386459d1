#include <thread>

#include "brolt/templates.hpp"
#include "brolt/util/process.hpp"
#include "python/bindings.hpp"

namespace brolt::python {

// The package directory holds the templates; learned from brolt.__file__.
namespace {

void use_package_templates() {
    nb::object file = nb::module_::import_("brolt").attr("__file__");
    auto os_path = nb::module_::import_("os.path");
    brolt::set_template_directory(nb::cast<std::string>(os_path.attr("dirname")(file)));
}

// Python's own buffered streams and the core's C streams share the file
// descriptors: flush one before the other writes.
void flush_python_streams() {
    auto sys = nb::module_::import_("sys");
    for (const char* name : {"stdout", "stderr"}) {
        nb::object stream = sys.attr(name);
        if (!stream.is_none()) stream.attr("flush")();
    }
}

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

void prepare_core_call() {
    use_package_templates();
    flush_python_streams();
}

}  // namespace brolt::python
