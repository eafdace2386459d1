/*
 * Loads a pyproject.toml document into a toml++ table and answers typed queries about it. Each
 * accessor walks the table through `required` or `optional`, then checks the kind of the value it
 * reaches. Failures are raised as Python-style errors whose messages mirror what Python would
 * report for the same access. Accessors read the stored table on every call, and the references
 * they return stay valid only while the ProjectConfig lives.
 */
#include "brolt/config.hpp"

#include "brolt/util/files.hpp"
#include "brolt/util/paths.hpp"
#include "brolt/util/toml_values.hpp"

namespace brolt::config {
namespace {

// `container[key]`: KeyError when missing, TypeError when `container` is no table.
const toml::node& required(const toml::node& container, const std::string& key) {
    // A non-table container is reported with the message Python gives when indexing that type with
    // a string key. Strings and lists have their own wording, and every other type reads "not
    // subscriptable".
    const auto* table = container.as_table();
    if (table == nullptr) {
        std::string type = python_type_name(container);
        if (type == "str")
            throw Error(ErrorKind::TypeError, "string indices must be integers, not 'str'");
        if (type == "list")
            throw Error(ErrorKind::TypeError, "list indices must be integers or slices, not str");
        throw Error(ErrorKind::TypeError, "'" + type + "' object is not subscriptable");
    }
    const auto* value = table->get(key);
    // The KeyError message is the bare key, as Python's is.
    if (value == nullptr) throw Error(ErrorKind::KeyError, key);
    return *value;
}

// `container.get(key)`: nullptr when missing, AttributeError when `container` is no table.
const toml::node* optional(const toml::node& container, const std::string& key) {
    // Unlike `required`, a missing key yields nullptr. A non-table container still throws, because
    // Python has no `get` on those types.
    const auto* table = container.as_table();
    if (table == nullptr) {
        throw Error(ErrorKind::AttributeError,
                    "'" + python_type_name(container) + "' object has no attribute 'get'");
    }
    return table->get(key);
}

const std::string& expect_string(const toml::node& node) {
    // A value of the wrong kind raises AssertionError carrying that value.
    if (!node.is_string()) throw ValueKindError(node);
    return node.as_string()->get();
}

const toml::table& expect_table(const toml::node& node) {
    if (!node.is_table()) throw ValueKindError(node);
    return *node.as_table();
}

const toml::array& expect_array(const toml::node& node) {
    if (!node.is_array()) throw ValueKindError(node);
    return *node.as_array();
}

toml::table parse_document(std::string_view bytes) {
    try {
        // A toml++ parse failure is rethrown as TOMLDecodeError, with the position taken from the
        // start of the failing source region.
        return toml::parse(bytes);
    } catch (const toml::parse_error& error) {
        const auto& where = error.source().begin;
        throw Error(ErrorKind::TOMLDecodeError, std::string(error.description()) + " (at line " +
                                                    std::to_string(where.line) + ", column " +
                                                    std::to_string(where.column) + ")");
    }
}

}  // namespace

ValueKindError::ValueKindError(const toml::node& value)
    : Error(ErrorKind::AssertionError, python_str(value)),
      value_(value.visit([](const auto& node) -> std::shared_ptr<toml::node> {
          return std::make_shared<std::remove_cvref_t<decltype(node)>>(node);
      })) {}

std::string ValueKindError::display() const { return python_str(*value_); }

// Delegates to the file constructor with the path found by searching upward.
ProjectConfig::ProjectConfig() : ProjectConfig(find_pyproject()) {}

ProjectConfig::ProjectConfig(const std::filesystem::path& file)
    : data_(parse_document(files::read(file.string()))) {}

ProjectConfig ProjectConfig::from_bytes(std::string_view bytes) {
    return ProjectConfig(parse_document(bytes));
}

std::filesystem::path ProjectConfig::find_pyproject() {
    // The search tries the working directory, then each parent in turn. From /a/b it checks
    // /a/b/pyproject.toml, /a/pyproject.toml and /pyproject.toml, then throws.
    std::filesystem::path directory = current_directory();
    for (;;) {
        auto candidate = directory / "pyproject.toml";
        if (brolt::exists(candidate)) return candidate;
        // The root's parent is the root itself, so this comparison is the only thing that ends the
        // loop.
        if (directory == directory.root_path()) break;
        directory = directory.parent_path();
    }
    throw Error(ErrorKind::FileNotFoundError, "pyproject.toml not found");
}

const std::string& ProjectConfig::name() const {
    // A missing [project] table or name raises KeyError, and a non-string name raises
    // AssertionError.
    return expect_string(required(required(data_, "project"), "name"));
}

const std::string& ProjectConfig::version() const {
    return expect_string(required(required(data_, "project"), "version"));
}

const toml::table* ProjectConfig::extras() const {
    // [project] must exist, but optional-dependencies may be absent. When present, it must be a
    // table.
    const auto* groups = optional(required(data_, "project"), "optional-dependencies");
    return groups == nullptr ? nullptr : &expect_table(*groups);
}

const toml::array& ProjectConfig::build_system_requires() const {
    return expect_array(required(required(data_, "build-system"), "requires"));
}

const std::string& ProjectConfig::build_backend() const {
    return expect_string(required(required(data_, "build-system"), "build-backend"));
}

const toml::array* ProjectConfig::pyright_exclude() const { return tool_exclude("pyright"); }

const toml::array* ProjectConfig::ruff_exclude() const { return tool_exclude("ruff"); }

const toml::array* ProjectConfig::tool_exclude(const std::string& tool_name) const {
    // The [tool] table itself is required and raises KeyError when absent. Only the per-tool table
    // and its exclude key are optional.
    const auto* tool = optional(required(data_, "tool"), tool_name);
    if (tool == nullptr) return nullptr;
    const auto* exclude = optional(expect_table(*tool), "exclude");
    return exclude == nullptr ? nullptr : &expect_array(*exclude);
}

const std::string* ProjectConfig::requires_python() const {
    // Unlike name and version, a document without [project] yields nullptr here rather than an
    // error.
    const auto* project = optional(data_, "project");
    if (project == nullptr) return nullptr;
    const auto* value = optional(expect_table(*project), "requires-python");
    return value == nullptr ? nullptr : &expect_string(*value);
}

std::vector<std::string> string_entries(const toml::node& list) {
    // The requirement list must be an array, and each element must be a string. The first element
    // that is not a string stops the conversion with TypeError.
    if (!list.is_array()) {
        throw Error(ErrorKind::TypeError,
                    "'" + python_type_name(list) + "' object is not a list of requirements");
    }
    std::vector<std::string> entries;
    for (const auto& element : *list.as_array()) {
        if (!element.is_string()) {
            throw Error(ErrorKind::TypeError, "expected string or bytes-like object, got '" +
                                                  python_type_name(element) + "'");
        }
        entries.push_back(element.as_string()->get());
    }
    return entries;
}

}  // namespace brolt::config
