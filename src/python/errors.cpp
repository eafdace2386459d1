/*
 * Turns C++ exceptions from the core into Python exceptions, and registers submodules under
 * `brolt.` in sys.modules. translate_exception() rethrows the pending exception and sorts it: an
 * exit request becomes SystemExit, a core Error goes to raise_python_error(), and any other
 * std::exception is wrapped by error_for() first. raise_python_error() tests the error's concrete
 * class before its kind, so kind errors, failed processes and OS errors keep their extra fields.
 */
#include "brolt/util/errors.hpp"

#include "brolt/config.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

void raise_python_error(const brolt::Error& error) {
    using brolt::ErrorKind;
    auto builtins = nb::module_::import_("builtins");
    // A ValueKindError surfaces as AssertionError, its argument the offending TOML value converted
    // to Python.
    if (const auto* kind_error = dynamic_cast<const brolt::config::ValueKindError*>(&error)) {
        PyErr_SetObject(PyExc_AssertionError, to_python(kind_error->value()).ptr());
        return;
    }
    if (const auto* failed = dynamic_cast<const brolt::CalledProcessError*>(&error)) {
        nb::object exception =
            nb::module_::import_("subprocess")
                .attr("CalledProcessError")(failed->returncode(), fs_decoded(failed->cmd()),
                                            optional_text(failed->output()),
                                            optional_text(failed->stderr_text()));
        // The instance is built by calling its class so its attributes are filled; setting it
        // under its own type raises that very object.
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
        return;
    }
    if (const auto* os_error = dynamic_cast<const brolt::OsError*>(&error)) {
        nb::object os_error_type = builtins.attr("OSError");
        // With a path, the three-argument form sets the exception's filename; without one,
        // filename stays None.
        nb::object exception = os_error->path()
                                   ? os_error_type(os_error->error_number(), error.argument(),
                                                   fs_decoded(*os_error->path()))
                                   : os_error_type(os_error->error_number(), error.argument());
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
        return;
    }
    if (error.kind() == ErrorKind::MemoryError) {
        PyErr_NoMemory();
        return;
    }
    nb::str message = text_to_python(error.argument());
    nb::object type;
    switch (error.kind()) {
        case ErrorKind::TOMLDecodeError:
            type = nb::module_::import_("tomllib").attr("TOMLDecodeError");
            break;
        case ErrorKind::InvalidRequirement:
        case ErrorKind::InvalidVersion:
        case ErrorKind::InvalidSpecifier:
        case ErrorKind::InvalidMarker:
            // These four live on brolt.config, made by bind_config(), so bind_config() must have
            // run before such an error is translated.
            type =
                nb::module_::import_("brolt").attr("config").attr(brolt::kind_name(error.kind()));
            break;
        default:
            // Any other kind is looked up by name among the builtins, so kind_name() must give a
            // builtin exception's name for it.
            type = builtins.attr(brolt::kind_name(error.kind()));
    }
    PyErr_SetObject(type.ptr(), message.ptr());
}

}  // namespace

void translate_exception(const std::exception_ptr& pointer, void*) {
    try {
        std::rethrow_exception(pointer);
    } catch (const brolt::ExitRequest& request) {
        PyErr_SetObject(PyExc_SystemExit, nb::int_(request.status()).ptr());
    } catch (const brolt::Error& error) {
        raise_python_error(error);
    } catch (const std::exception& exception) {
        raise_python_error(*brolt::error_for(exception));
    }
}

// Makes `import brolt.<name>` find a submodule defined here.
nb::module_ register_submodule(nb::module_& package, const char* name) {
    nb::module_ submodule = package.def_submodule(name);
    // The key is the package-qualified name, for example "brolt.lint" for name "lint".
    nb::module_::import_("sys").attr("modules")[(std::string("brolt.") + name).c_str()] = submodule;
    return submodule;
}

}  // namespace brolt::python
