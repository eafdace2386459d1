// Extension front door: the package `brolt` itself. Bindings only; every
// behaviour lives in the core library.
#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <cstdio>

#include "brolt/cli.hpp"
#include "brolt/config.hpp"
#include "brolt/errors.hpp"
#include "brolt/templates.hpp"
#include "brolt/toml_values.hpp"
#include "brolt/version.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using brolt::config::ProjectConfig;

namespace {

nb::object to_python(const toml::node& node);

nb::object datetime_module() { return nb::module_::import_("datetime"); }

nb::object time_to_python(const toml::time& time) {
    return datetime_module().attr("time")(time.hour, time.minute, time.second,
                                          time.nanosecond / 1000);
}

nb::object to_python(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return nb::str(node.as_string()->get().c_str(), node.as_string()->get().size());
        case toml::node_type::integer:
            return nb::int_(node.as_integer()->get());
        case toml::node_type::floating_point:
            return nb::float_(node.as_floating_point()->get());
        case toml::node_type::boolean:
            return nb::bool_(node.as_boolean()->get());
        case toml::node_type::date: {
            const auto& date = node.as_date()->get();
            return datetime_module().attr("date")(date.year, date.month, date.day);
        }
        case toml::node_type::time:
            return time_to_python(node.as_time()->get());
        case toml::node_type::date_time: {
            const auto& value = node.as_date_time()->get();
            auto datetime = datetime_module();
            nb::object tzinfo = nb::none();
            if (value.offset) {
                tzinfo = datetime.attr("timezone")(
                    datetime.attr("timedelta")("minutes"_a = value.offset->minutes));
            }
            return datetime.attr("datetime")(value.date.year, value.date.month, value.date.day,
                                             value.time.hour, value.time.minute, value.time.second,
                                             value.time.nanosecond / 1000, tzinfo);
        }
        case toml::node_type::array: {
            nb::list list;
            for (const auto& element : *node.as_array()) list.append(to_python(element));
            return list;
        }
        case toml::node_type::table: {
            nb::dict dict;
            const auto& table = *node.as_table();
            for (const toml::key* key : brolt::keys_in_file_order(table)) {
                dict[nb::str(key->str().data(), key->str().size())] = to_python(*table.get(*key));
            }
            return dict;
        }
        case toml::node_type::none:
            break;
    }
    return nb::none();
}

nb::object optional_to_python(const toml::node* node) {
    return node == nullptr ? nb::none() : to_python(*node);
}

// The package directory holds the templates; learned from brolt.__file__.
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

template <typename Function>
auto run_core(Function&& function) {
    use_package_templates();
    flush_python_streams();
    struct FlushOnExit {
        ~FlushOnExit() {
            std::fflush(stdout);
            std::fflush(stderr);
        }
    } flush_on_exit;
    return function();
}

int cli_main(std::optional<std::vector<std::string>> argv) {
    if (!argv) {
        nb::list args = nb::module_::import_("sys").attr("argv");
        argv.emplace();
        for (std::size_t i = 1; i < args.size(); ++i)
            argv->push_back(nb::cast<std::string>(args[i]));
    }
    return run_core([&] { return brolt::cli::main(*argv); });
}

ProjectConfig make_project_config(nb::handle file) {
    if (file.is_none()) return ProjectConfig();
    if (nb::hasattr(file, "read")) {
        auto content = nb::cast<nb::bytes>(file.attr("read")());
        return ProjectConfig::from_bytes(std::string_view(content.c_str(), content.size()));
    }
    nb::object path = nb::module_::import_("os").attr("fspath")(file);
    return ProjectConfig(std::filesystem::path(nb::cast<std::string>(path)));
}

void raise_python_error(const brolt::Error& error) {
    using brolt::ErrorKind;
    auto builtins = nb::module_::import_("builtins");
    if (const auto* kind_error = dynamic_cast<const brolt::config::ValueKindError*>(&error)) {
        PyErr_SetObject(PyExc_AssertionError, to_python(kind_error->value()).ptr());
        return;
    }
    if (const auto* os_error = dynamic_cast<const brolt::OsError*>(&error)) {
        nb::object exception =
            builtins.attr("OSError")(os_error->error_number(), error.argument(), os_error->path());
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
        return;
    }
    nb::str message(error.argument().c_str(), error.argument().size());
    nb::object type;
    switch (error.kind()) {
        case ErrorKind::TOMLDecodeError:
            type = nb::module_::import_("tomllib").attr("TOMLDecodeError");
            break;
        case ErrorKind::InvalidRequirement:
        case ErrorKind::InvalidVersion:
        case ErrorKind::InvalidSpecifier:
        case ErrorKind::InvalidMarker:
            type =
                nb::module_::import_("brolt").attr("config").attr(brolt::kind_name(error.kind()));
            break;
        default:
            type = builtins.attr(brolt::kind_name(error.kind()));
    }
    PyErr_SetObject(type.ptr(), message.ptr());
}

void translate_exception(const std::exception_ptr& pointer, void*) {
    try {
        std::rethrow_exception(pointer);
    } catch (const brolt::ExitRequest& request) {
        PyErr_SetObject(PyExc_SystemExit, nb::int_(request.status()).ptr());
    } catch (const brolt::Error& error) {
        raise_python_error(error);
    }
}

// Makes `import brolt.<name>` find a submodule defined here.
nb::module_ register_submodule(nb::module_& package, const char* name) {
    nb::module_ submodule = package.def_submodule(name);
    nb::module_::import_("sys").attr("modules")[(std::string("brolt.") + name).c_str()] = submodule;
    return submodule;
}

void bind_config(nb::module_& package) {
    nb::module_ config = register_submodule(package, "config");
    nb::object value_error = nb::module_::import_("builtins").attr("ValueError");
    for (const char* name :
         {"InvalidRequirement", "InvalidVersion", "InvalidSpecifier", "InvalidMarker"}) {
        nb::object type = nb::module_::import_("builtins")
                              .attr("type")(name, nb::make_tuple(value_error), nb::dict());
        type.attr("__module__") = "brolt.config";
        config.attr(name) = type;
    }

    nb::class_<ProjectConfig>(config, "ProjectConfig")
        .def(
            "__init__",
            [](ProjectConfig* self, nb::handle file) {
                new (self) ProjectConfig(make_project_config(file));
            },
            nb::arg("file") = nb::none())
        .def_prop_ro("name", [](const ProjectConfig& c) { return c.name(); })
        .def_prop_ro("version", [](const ProjectConfig& c) { return c.version(); })
        .def_prop_ro("extras",
                     [](const ProjectConfig& c) { return optional_to_python(c.extras()); })
        .def_prop_ro("build_system_requires",
                     [](const ProjectConfig& c) { return to_python(c.build_system_requires()); })
        .def_prop_ro("build_backend", [](const ProjectConfig& c) { return c.build_backend(); })
        .def_prop_ro("pyright_exclude",
                     [](const ProjectConfig& c) { return optional_to_python(c.pyright_exclude()); })
        .def_prop_ro("ruff_exclude",
                     [](const ProjectConfig& c) { return optional_to_python(c.ruff_exclude()); })
        .def_prop_ro("requires_python", [](const ProjectConfig& c) {
            const std::string* value = c.requires_python();
            return value == nullptr ? std::optional<std::string>()
                                    : std::optional<std::string>(*value);
        });

    config.def("requirements_not_satisfied_by", &brolt::config::requirements_not_satisfied_by,
               nb::arg("expected"), nb::arg("actual"), nb::arg("requires_python"));
    config.def("diff", [] { return run_core([] { return brolt::config::diff(); }); });
}

}  // namespace

NB_MODULE(brolt, m) {
    m.attr("__version__") = brolt::version();
    nb::register_exception_translator(translate_exception);
    bind_config(m);
    nb::module_ cli = register_submodule(m, "_cli");
    cli.def("main", &cli_main, nb::arg("argv") = nb::none());
}
