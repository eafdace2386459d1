/*
 * Exposes the core's project configuration and its requirement, specifier and marker checks to
 * Python as `brolt.config`. Specifiers and markers come in as text through spec_text() and are
 * parsed here, before the core sees them; results go back through the shared converters.
 * bind_config() first makes the four Invalid* exception types, which errors.cpp looks up on this
 * submodule by name, then binds ProjectConfig and names its read-only properties, then the free
 * functions.
 */
#include <nanobind/stl/optional.h>
#include <nanobind/stl/vector.h>

#include "brolt/config.hpp"
#include "brolt/coverage.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

using brolt::config::ProjectConfig;

// Three cases: None gives a default-constructed config; anything with a read() method is read
// whole and parsed from bytes, so read() must return bytes; anything else is treated as a path
// through os.fsencode(), so str, bytes and os.PathLike all work.
ProjectConfig make_project_config(nb::handle file) {
    if (file.is_none()) return ProjectConfig();
    if (nb::hasattr(file, "read")) {
        auto content = nb::cast<nb::bytes>(file.attr("read")());
        return ProjectConfig::from_bytes(std::string_view(content.c_str(), content.size()));
    }
    return ProjectConfig(std::filesystem::path(fs_encoded(file)));
}

// The Python value a spec's caller passes for a specifier set or a marker:
// its text, or any object whose str() is its text (packaging's objects).
std::string spec_text(nb::handle value) { return text_from_python(nb::str(value)); }

std::optional<pep::Marker> optional_marker(nb::handle value) {
    if (value.is_none()) return std::nullopt;
    return pep::Marker::parse(spec_text(value));
}

// A marker test environment as a dict, its keys in the order they are made.
nb::dict environment_to_python(const pep::Environment& environment) {
    nb::dict dict;
    for (const char* key :
         {"python_version", "python_full_version", "sys_platform", "platform_system"}) {
        // Only these four keys are copied, in this order, whatever else the environment holds.
        dict[key] = text_to_python(environment.at(key));
    }
    return dict;
}

// None on either side becomes a null pointer for the core. The optionals live until the call
// returns, so the pointers stay valid.
int diff_lists(const std::string& name, nb::handle expected, nb::handle actual) {
    std::optional<toml::array> expected_list = optional_array_from_python(expected);
    std::optional<toml::array> actual_list = optional_array_from_python(actual);
    return brolt::config::diff_lists(name, expected_list ? &*expected_list : nullptr,
                                     actual_list ? &*actual_list : nullptr);
}

// Names each read-only property in its own error, as Python's property does
// once it knows its name: "property 'name' of 'ProjectConfig' object has no
// setter".
void name_properties(nb::handle type) {
    // Properties attached after the class exists miss the __set_name__ call that class creation
    // makes, so it is made here for each property found in the class dict.
    nb::object property_type = nb::module_::import_("builtins").attr("property");
    for (nb::handle item : type.attr("__dict__").attr("items")()) {
        nb::object value = item[1];
        if (nb::isinstance(value, property_type)) value.attr("__set_name__")(type, item[0]);
    }
}

}  // namespace

void bind_config(nb::module_& package) {
    nb::module_ config = register_submodule(package, "config");
    nb::object value_error = nb::module_::import_("builtins").attr("ValueError");
    for (const char* name :
         {"InvalidRequirement", "InvalidVersion", "InvalidSpecifier", "InvalidMarker"}) {
        // Made by calling type(name, (ValueError,), {}), so `except ValueError` also catches them;
        // __module__ makes their reprs and tracebacks read brolt.config.<name>.
        nb::object type = nb::module_::import_("builtins")
                              .attr("type")(name, nb::make_tuple(value_error), nb::dict());
        type.attr("__module__") = "brolt.config";
        config.attr(name) = type;
    }

    auto project_config =
        nb::class_<ProjectConfig>(config, "ProjectConfig")
            .def(
                "__init__",
                [](ProjectConfig* self, nb::handle file) {
                    // Placement new into the storage nanobind has allocated, built from
                    // make_project_config()'s result.
                    new (self) ProjectConfig(make_project_config(file));
                },
                nb::arg("file") = nb::none())
            .def_prop_ro("name", [](const ProjectConfig& c) { return c.name(); })
            .def_prop_ro("version", [](const ProjectConfig& c) { return c.version(); })
            .def_prop_ro("extras",
                         [](const ProjectConfig& c) { return optional_to_python(c.extras()); })
            .def_prop_ro(
                "build_system_requires",
                [](const ProjectConfig& c) { return to_python(c.build_system_requires()); })
            .def_prop_ro("build_backend", [](const ProjectConfig& c) { return c.build_backend(); })
            .def_prop_ro(
                "pyright_exclude",
                [](const ProjectConfig& c) { return optional_to_python(c.pyright_exclude()); })
            .def_prop_ro(
                "ruff_exclude",
                [](const ProjectConfig& c) { return optional_to_python(c.ruff_exclude()); })
            .def_prop_ro("requires_python",
                         [](const ProjectConfig& c) {
                             // The core gives a pointer whose null maps to None here; a set value
                             // is copied into the optional returned as a str.
                             const std::string* value = c.requires_python();
                             return value == nullptr ? std::optional<std::string>()
                                                     : std::optional<std::string>(*value);
                         })
            .def("_find_pyproject", [](const ProjectConfig&) {
                // Ignores the instance and runs the core's static search; the path comes back
                // decoded as os.fsdecode() would.
                return fs_decoded(ProjectConfig::find_pyproject().string());
            });
    // Must follow every def_prop_ro above, since it only names properties already in the class
    // dict.
    name_properties(project_config);

    config.def("requirements_not_satisfied_by", &brolt::config::requirements_not_satisfied_by,
               nb::arg("expected"), nb::arg("actual"), nb::arg("requires_python"));
    config.def("diff", [] { return brolt::config::diff(); });
    config.def("_diff_lists", &diff_lists, nb::arg("name"), nb::arg("expected").none(),
               nb::arg("actual").none());
    config.def(
        "_get_min_version",
        [](nb::handle spec) {
            // The text is parsed here, so a bad specifier raises before get_min_version runs.
            return brolt::config::get_min_version(pep::SpecifierSet::parse(spec_text(spec)));
        },
        nb::arg("spec"));
    config.def(
        "_specifier_covers",
        [](nb::handle exp_spec, nb::handle act_spec) {
            return brolt::config::specifier_covers(pep::SpecifierSet::parse(spec_text(exp_spec)),
                                                   pep::SpecifierSet::parse(spec_text(act_spec)));
        },
        nb::arg("exp_spec"), nb::arg("act_spec"));
    config.def(
        "_generate_marker_environments",
        [](const std::string& requires_python) {
            nb::list environments;
            for (const auto& environment :
                 brolt::config::generate_marker_environments(requires_python)) {
                environments.append(environment_to_python(environment));
            }
            return environments;
        },
        nb::arg("requires_python"));
    config.def(
        "_marker_covers",
        [](nb::handle exp_marker, nb::handle act_marker, const std::string& requires_python) {
            // Either marker may be None, which reaches the core as an empty optional.
            return brolt::config::marker_covers(optional_marker(exp_marker),
                                                optional_marker(act_marker), requires_python);
        },
        nb::arg("exp_marker").none(), nb::arg("act_marker").none(), nb::arg("requires_python"));
}

}  // namespace brolt::python
