#pragma once

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <toml++/toml.hpp>
#include <vector>

// What the extension's binding files share: value conversion, the call into
// the core, and the submodules of the package.
namespace brolt::python {

namespace nb = nanobind;

// The Python object Python's TOML reader makes of the value.
nb::object to_python(const toml::node& node);
// None for an absent value, else to_python().
nb::object optional_to_python(const toml::node* node);
// The TOML array a Python list of TOML values stands for; none for None.
std::optional<toml::array> optional_array_from_python(nb::handle list);

// OS bytes (paths, arguments) as os.fsdecode() gives them, and back: str,
// bytes or os.PathLike as os.fsencode() gives them.
nb::str fs_decoded(const std::string& bytes);
nb::list fs_decoded(const std::vector<std::string>& items);
std::string fs_encoded(nb::handle value);
std::vector<std::string> fs_encoded_list(nb::handle items);

// Bytes a child wrote, or text shown, decoded as UTF-8 with replacement
// characters; optional_text() gives None for a stream that was not captured.
nb::str decoded_text(std::string_view bytes);
nb::object optional_text(const std::optional<std::string>& bytes);

// The core's UTF-8 text as a str, undecodable bytes as lone surrogates.
nb::str text_to_python(std::string_view text);
// A str as the core's text: UTF-8, lone surrogates back to their bytes.
std::string text_from_python(nb::handle text);

// Turns the core's errors, and any other C++ exception, into the matching
// Python exceptions.
void translate_exception(const std::exception_ptr& pointer, void*);

// Sends the tool's output through sys.stdout and sys.stderr and its prompts
// through input().
void install_console();

// Makes `import brolt.<name>` find a submodule defined here.
nb::module_ register_submodule(nb::module_& package, const char* name);

// Lets Python's signal handlers run while the core waits for a child (called
// once, on the thread that imports the package).
void check_signals_in_waits();

// Tells the core where the package directory is (the directory of this
// extension's file): its templates, and the lint run's MODULE_PATH. Called
// once, on import.
void locate_package();

void bind_config(nb::module_& package);
void bind_venv(nb::module_& package);
void bind_build(nb::module_& package);
void bind_lint(nb::module_& package);
void bind_wheel(nb::module_& package);
void bind_cli(nb::module_& package);

}  // namespace brolt::python
