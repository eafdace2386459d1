/*
 * Exposes VirtualEnvironment to Python as the venv submodule, together with a SPINNER_FRAMES list
 * and a get_venv function. Arguments and paths coming from Python go through fs_encoded before
 * reaching the C++ side, and paths going back go through fs_decoded. Every method that runs a
 * process hands its C++ result to completed_process, so Python callers receive a
 * subprocess.CompletedProcess. environment_from keeps None apart from an empty mapping: None gives
 * an empty optional, while {} gives an empty Environment.
 */
#include "brolt/venv.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

using brolt::venv::VirtualEnvironment;

// Accepts any object whose items() yields pairs, such as a dict. Each key and value goes through
// fs_encoded, and a key seen twice keeps the last value assigned.
std::optional<process::Environment> environment_from(nb::handle env) {
    if (env.is_none()) return std::nullopt;
    process::Environment entries;
    for (nb::handle item : env.attr("items")()) {
        auto entry = nb::cast<nb::tuple>(item);
        entries[fs_encoded(entry[0])] = fs_encoded(entry[1]);
    }
    return entries;
}

// Imports subprocess on every call and builds CompletedProcess positionally as (args, returncode,
// stdout, stderr). The args go back through fs_decoded and each output through optional_text.
nb::object completed_process(const process::CompletedProcess& completed) {
    return nb::module_::import_("subprocess")
        .attr("CompletedProcess")(fs_decoded(completed.args), completed.returncode,
                                  optional_text(completed.stdout_text),
                                  optional_text(completed.stderr_text));
}

}  // namespace

void bind_venv(nb::module_& package) {
    nb::module_ venv = register_submodule(package, "venv");
    nb::list frames;
    // Each frame becomes a Python str, and the list is stored once as a module attribute when the
    // module is bound.
    for (const auto& frame : brolt::venv::SPINNER_FRAMES) frames.append(nb::str(frame.c_str()));
    venv.attr("SPINNER_FRAMES") = frames;

    nb::class_<VirtualEnvironment>(venv, "VirtualEnvironment")
        .def(
            "__init__",
            [](VirtualEnvironment* self, nb::handle path) {
                // Encoding happens before the placement new, so if the path cannot be encoded
                // nothing is constructed in the storage nanobind provides.
                std::string encoded = fs_encoded(path);
                new (self) VirtualEnvironment(encoded);
            },
            nb::arg("path"))
        .def_prop_ro("path", [](const VirtualEnvironment& v) { return fs_decoded(v.path()); })
        .def_prop_ro("python", [](const VirtualEnvironment& v) { return fs_decoded(v.python()); })
        .def_prop_ro("pip", [](const VirtualEnvironment& v) { return fs_decoded(v.pip()); })
        .def_prop_ro("exists", &VirtualEnvironment::exists)
        .def(
            "_chronic",
            [](const VirtualEnvironment&, nb::args args, nb::handle env, bool check) {
                auto arguments = fs_encoded_list(args);
                auto environment = environment_from(env);
                // The bound instance is unused. The encoded arguments, the optional environment
                // and check (True unless given) go straight to spinner::chronic.
                return completed_process(spinner::chronic(arguments, environment, check));
            },
            nb::arg("args"), nb::arg("env") = nb::none(), nb::arg("check") = true)
        .def(
            "_spinner",
            [](const VirtualEnvironment&, nb::handle action, nb::args args, bool chronic) {
                // action becomes the spinner label; unlike _chronic, this method takes no
                // environment.
                std::string label = text_from_python(action);
                auto arguments = fs_encoded_list(args);
                return completed_process(spinner::spinner(label, arguments, chronic));
            },
            nb::arg("action"), nb::arg("args"), nb::arg("chronic") = false)
        .def("ensure", [](VirtualEnvironment& v) { v.ensure(); })
        .def("ensure_pip", [](VirtualEnvironment& v) { v.ensure_pip(); })
        .def("ensure_build_tools", [](VirtualEnvironment& v) { v.ensure_build_tools(); })
        .def("ensure_test_tools", [](VirtualEnvironment& v) { v.ensure_test_tools(); })
        .def("ensure_lint_tools", [](VirtualEnvironment& v) { v.ensure_lint_tools(); })
        .def(
            "install",
            [](VirtualEnvironment& v, nb::args extras) {
                std::vector<std::string> names;
                // Taken as varargs, so install('web', 'test') passes two names, and each must
                // convert through text_from_python.
                for (nb::handle extra : extras) names.push_back(text_from_python(extra));
                v.install(names);
            },
            nb::arg("extras"))
        .def(
            "run",
            [](const VirtualEnvironment& v, nb::args args, nb::handle env, bool chronic,
               bool capture_output) {
                // Designated initializers must follow the declaration order of RunOptions' fields.
                // env stays empty when Python passed None, and both flags default to False.
                VirtualEnvironment::RunOptions options{.env = environment_from(env),
                                                       .chronic = chronic,
                                                       .capture_output = capture_output};
                auto arguments = fs_encoded_list(args);
                return completed_process(v.run(arguments, options));
            },
            nb::arg("args"), nb::arg("env") = nb::none(), nb::arg("chronic") = false,
            nb::arg("capture_output") = false);

    venv.def("get_venv", [] { return brolt::venv::get_venv(); });
}

}  // namespace brolt::python
