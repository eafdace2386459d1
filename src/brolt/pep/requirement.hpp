#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brolt/pep/marker.hpp"
#include "brolt/pep/specifier.hpp"

namespace brolt::pep {

// A PEP 508 dependency specifier such as
// `requests[security,socks] >= 2.8.1, == 2.8.* ; python_version < "2.7"`.
struct Requirement {
    // Throws brolt::Error(InvalidRequirement).
    static Requirement parse(std::string_view text);

    std::string name;                 // as written
    std::vector<std::string> extras;  // as written, sorted, each once
    SpecifierSet specifier;           // members in written order
    std::optional<std::string> url;
    std::optional<Marker> marker;

    // The normalised form: "name[extras]specifiers @ url ; marker", e.g.
    // `requests[security,socks]==2.8.*,>=2.8.1; python_version < "2.7"`.
    std::string str() const;
};

}  // namespace brolt::pep
