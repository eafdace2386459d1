#include <nanobind/stl/optional.h>
#include <nanobind/stl/vector.h>

#include "brolt/config.hpp"
#include "brolt/coverage.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

using brolt::config::ProjectConfig;

ProjectConfig make_project_config(nb::handle file) {
    if (file.is_none()) return ProjectConfig();
    if (nb::hasattr(file, "read")) {
        auto content = nb::cast<nb::bytes>(file.attr("read")());
        return ProjectConfig::from_bytes(std::string_view(content.c_str(), content.size()));
    }
    return ProjectConfig(std::filesystem::path(fs_encoded(file)));
}

}  // namespace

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

}  // namespace brolt::python
