// `brolt config-diff`: the project's pyproject.toml measured against the template.
#include <set>

#include "brolt/config.hpp"
#include "brolt/coverage.hpp"
#include "brolt/templates.hpp"
#include "brolt/util/template_render.hpp"
#include "brolt/util/terminal.hpp"
#include "brolt/util/text.hpp"
#include "brolt/util/toml_values.hpp"

namespace brolt::config {
namespace {

// The entries of an exclude list as set members; nested lists and tables
// cannot be members, as in Python.
std::set<std::string> as_set(const toml::array* list) {
    std::set<std::string> members;
    // A missing list becomes the empty set. A missing expected list therefore never reports a
    // difference.
    if (list == nullptr) return members;
    for (const auto& entry : *list) {
        if (entry.is_array() || entry.is_table()) {
            throw Error(ErrorKind::TypeError, "unhashable type: '" + python_type_name(entry) + "'");
        }
        // The type name is prefixed so that values with the same repr but different types stay
        // distinct members.
        members.insert(python_type_name(entry) + ":" + python_repr(entry));
    }
    return members;
}

std::string shown(const toml::array* list) { return list == nullptr ? "None" : python_repr(*list); }

}  // namespace

int diff_lists(const std::string& name, const toml::array* expected, const toml::array* actual) {
    auto expected_set = as_set(expected);
    auto actual_set = as_set(actual);
    // Only expected entries missing from the actual list count; extra actual entries and order are
    // ignored. The first missing entry prints both whole lists and yields 1, however many entries
    // are missing.
    for (const auto& entry : expected_set) {
        if (!actual_set.contains(entry)) {
            terminal::print(name + ": expected " + shown(expected) + ", got " + shown(actual));
            return 1;
        }
    }
    return 0;
}

int diff() {
    // The placeholders are filled with "x" because only build-system and tool values of the
    // rendered template are read below.
    const std::string template_text =
        render_template(read_template("pyproject.toml.tpl"), {{"name", "x"},
                                                              {"description", "x"},
                                                              {"author_name", "x"},
                                                              {"author_email", "x"},
                                                              {"license_spdx", "x"},
                                                              {"python_version", "x"}});
    int failed = 0;
    const auto template_config = ProjectConfig::from_bytes(template_text);
    // The project file is located by the upward search from the working directory.
    const ProjectConfig project;

    const std::string* requires_python = project.requires_python();
    // Without requires-python, the test-group and build-system.requires checks are skipped, since
    // coverage needs it to build the marker test environments.
    if (requires_python == nullptr) {
        terminal::print("Error: 'pyproject.toml' does not specify a 'requires-python' value.");
        failed += 1;
    } else {
        const toml::table* extras = project.extras();
        // The test group counts as missing both when there is no optional-dependencies table and
        // when it lacks a "test" key.
        const toml::node* test_group = extras == nullptr ? nullptr : extras->get("test");
        if (test_group == nullptr) {
            terminal::print("Error: 'test' optional dependency group is missing.");
            failed += 1;
        } else if (!requirements_not_satisfied_by({"pytest"}, string_entries(*test_group),
                                                  *requires_python)
                        .empty()) {
            terminal::print("Error: pytest is not installed in the 'test' extras group.");
            failed += 1;
        }
        const auto expected_requires = string_entries(template_config.build_system_requires());
        const auto actual_requires = string_entries(project.build_system_requires());
        auto missing =
            requirements_not_satisfied_by(expected_requires, actual_requires, *requires_python);
        if (!missing.empty()) {
            terminal::print("build-system.requires: missing coverage for " + join(missing, ", "));
            failed = 1;
        }
    }
    const std::string& expected_backend = template_config.build_backend();
    const std::string& actual_backend = project.build_backend();
    if (expected_backend != actual_backend) {
        terminal::print("build-system.build-backend: expected " + expected_backend + ", got " +
                        actual_backend);
        failed = 1;
    }
    // Each exclude comparison adds at most 1 to the count.
    const auto* template_pyright = template_config.pyright_exclude();
    failed += diff_lists("tool.pyright.exclude", template_pyright, project.pyright_exclude());
    const auto* template_ruff = template_config.ruff_exclude();
    failed += diff_lists("tool.ruff.exclude", template_ruff, project.ruff_exclude());
    return failed;
}

}  // namespace brolt::config
