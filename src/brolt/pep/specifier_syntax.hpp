#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "brolt/pep/version_syntax.hpp"

namespace brolt::pep::syntax {

struct ScannedSpecifier {
    std::size_t end;  // offset just past the specifier
    std::string_view op;
    std::optional<ScannedVersion> version;  // absent for "==="
};

// Reads one specifier ("op version", whitespace allowed after the operator)
// from `offset` as far as the grammar reaches; nothing when no operator's
// grammar matches there. Each operator has its own version grammar: "==" and
// "!=" take ".*" or a local version, "~=" needs two release numbers, and
// "===" takes any run of characters other than whitespace, ";" and ")".
std::optional<ScannedSpecifier> scan_specifier(std::string_view s, std::size_t offset);

}  // namespace brolt::pep::syntax
