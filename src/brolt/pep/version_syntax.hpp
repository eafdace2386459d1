#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "brolt/pep/version.hpp"

// The PEP 440 version grammar as a scanner that reads as far as it can from
// a position, taking every optional part that is there (the way the
// possessive regular expressions of Python's packaging do).
namespace brolt::pep::syntax {

struct VersionGrammar {
    bool local = true;                  // "+local" may follow
    bool wildcard = false;              // ".*" may follow the release, instead of the rest
    std::size_t min_release_parts = 1;  // "~=" asks for two
};

struct ScannedVersion {
    std::size_t end;  // offset just past the version
    VersionParts parts;
    bool wildcard = false;
};

// Nothing when the text at `offset` does not start with a release.
std::optional<ScannedVersion> scan_version(std::string_view s, std::size_t offset,
                                           const VersionGrammar& grammar);

}  // namespace brolt::pep::syntax
