/*
 * Builds the PEP 503 normal form of a name in a single pass.
 */
#include "brolt/pep/names.hpp"

#include "brolt/pep/text.hpp"

namespace brolt::pep {

std::string canonicalize_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '-' || c == '_' || c == '.') {
            // Any run of separators collapses into one "-", e.g. "a._-b" gives "a-b".
            if (out.empty() || out.back() != '-') out += '-';
        } else {
            out += text::ascii_lower(c);
        }
    }
    return out;
}

}  // namespace brolt::pep
