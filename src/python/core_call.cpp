#include <thread>

#include "brolt/lint.hpp"
#include "brolt/templates.hpp"
#include "brolt/util/paths.hpp"
#include "brolt/util/process.hpp"
#include "python/bindings.hpp"

namespace brolt::python {

void locate_package() {
    // brolt.__file__ is not set yet while the package initialises; the
    // extension module is the file that holds this code.
    const auto extension_file = file_holding(reinterpret_cast<const void*>(&locate_package));
    brolt::set_template_directory(extension_file.parent_path());
    lint::set_module_file(extension_file);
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
