#pragma once

#include <optional>
#include <string>
#include <vector>

#include "brolt/pep/marker.hpp"
#include "brolt/pep/specifier.hpp"

namespace brolt::config {

// Requirement coverage: the string forms of the entries of `expected` that no
// entry of `actual` covers, for a project supporting `requires_python`.
std::vector<std::string> requirements_not_satisfied_by(const std::vector<std::string>& expected,
                                                       const std::vector<std::string>& actual,
                                                       const std::string& requires_python);

// The pieces of the coverage rule: the minimum of a specifier set (its first
// ">=" or "==" version), whether `act_spec` covers `exp_spec`, the three
// marker test environments (linux, darwin, win32) for `requires_python`, and
// whether `act_marker` covers `exp_marker` in them (none: no marker).
std::optional<std::string> get_min_version(const pep::SpecifierSet& spec);
bool specifier_covers(const pep::SpecifierSet& exp_spec, const pep::SpecifierSet& act_spec);
std::vector<pep::Environment> generate_marker_environments(const std::string& requires_python);
bool marker_covers(const std::optional<pep::Marker>& exp_marker,
                   const std::optional<pep::Marker>& act_marker,
                   const std::string& requires_python);

}  // namespace brolt::config
