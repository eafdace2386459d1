#pragma once

#include <toml++/toml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "brolt/util/errors.hpp"

namespace brolt::config {

// AssertionError carrying a value of pyproject.toml that has the wrong kind.
class ValueKindError : public Error {
  public:
    explicit ValueKindError(const toml::node& value);
    const toml::node& value() const { return *value_; }
    std::string display() const override;

  private:
    std::shared_ptr<toml::node> value_;
};

// A read-only view of a project's pyproject.toml. Every property reads the
// parsed document anew; optional results are nullptr when absent.
class ProjectConfig {
  public:
    // Reads the pyproject.toml nearest to the working directory.
    ProjectConfig();
    // Reads the file at `file`.
    explicit ProjectConfig(const std::filesystem::path& file);
    // Parses an in-memory document.
    static ProjectConfig from_bytes(std::string_view bytes);

    // The absolute path of the pyproject.toml in the working directory or its
    // nearest ancestor that holds one; FileNotFoundError when none does.
    static std::filesystem::path find_pyproject();

    const std::string& name() const;
    const std::string& version() const;
    const toml::table* extras() const;
    const toml::array& build_system_requires() const;
    const std::string& build_backend() const;
    const toml::array* pyright_exclude() const;
    const toml::array* ruff_exclude() const;
    const std::string* requires_python() const;

  private:
    explicit ProjectConfig(toml::table data) : data_(std::move(data)) {}
    // The `exclude` list of [tool.<tool_name>].
    const toml::array* tool_exclude(const std::string& tool_name) const;
    toml::table data_;
};

// The entries of a requirement list, which must be an array of strings;
// TypeError for any other kind, as Python fails on them.
std::vector<std::string> string_entries(const toml::node& list);

// Compares the project's pyproject.toml against the shipped template, prints
// one line per finding and returns the failure count (0 to 3).
int diff();

// Prints "<name>: expected <expected>, got <actual>" and returns 1 when
// `expected` holds an entry that `actual` lacks; else returns 0.
int diff_lists(const std::string& name, const toml::array* expected, const toml::array* actual);

}  // namespace brolt::config
