/*
 * Scans one PEP 440 specifier from an offset in a larger string and returns where it ends, the
 * operator text and any scanned version. "===" is tried first with its own free-form grammar. If
 * nothing follows it, scanning falls back to the ordinary operators. Each other operator picks a
 * version grammar through grammar_for and hands the rest to scan_version.
 */
#include "brolt/pep/specifier_syntax.hpp"

#include "brolt/pep/text.hpp"

namespace brolt::pep::syntax {
namespace {

std::size_t skip_spaces(std::string_view s, std::size_t pos) {
    while (std::size_t n = text::space_at(s, pos)) pos += n;
    return pos;
}

std::optional<ScannedSpecifier> scan_arbitrary(std::string_view s, std::size_t offset) {
    // Adding 3 skips "===". An empty argument returns nothing, which lets scan_specifier try the
    // other operators.
    const std::size_t begin = skip_spaces(s, offset + 3);
    std::size_t end = begin;
    while (end < s.size() && s[end] != ';' && s[end] != ')' && text::space_at(s, end) == 0) ++end;
    if (end == begin) return std::nullopt;
    return ScannedSpecifier{end, s.substr(offset, 3), std::nullopt};
}

VersionGrammar grammar_for(std::string_view op) {
    // Only "==" and "!=" accept ".*" and a local label. "~=" needs two release numbers, so "~=1"
    // is rejected.
    if (op == "==" || op == "!=") return {.local = true, .wildcard = true};
    if (op == "~=") return {.local = false, .min_release_parts = 2};
    return {.local = false};
}

// The operator (other than "===") that `rest` starts with: the first of
// "==", "!=", "~=", "<=", ">=", "<" and ">" that matches, or nothing.
std::optional<std::string_view> comparison_operator_at(std::string_view rest) {
    if (rest.empty()) return std::nullopt;
    const bool equals_second = rest.size() > 1 && rest[1] == '=';
    switch (rest[0]) {
        case '=':
        case '!':
        case '~':
            if (equals_second) return rest.substr(0, 2);
            return std::nullopt;
        case '<':
        case '>':
            return rest.substr(0, equals_second ? 2 : 1);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<ScannedSpecifier> scan_specifier(std::string_view s, std::size_t offset) {
    // Clamping the offset keeps substr from throwing when the offset is past the end.
    const std::string_view rest = s.substr(std::min(offset, s.size()));
    if (rest.starts_with("===")) {
        if (auto arbitrary = scan_arbitrary(s, offset)) return arbitrary;
    }
    const auto op = comparison_operator_at(rest);
    if (!op) return std::nullopt;
    const std::size_t version_start = skip_spaces(s, offset + op->size());
    auto version = scan_version(s, version_start, grammar_for(*op));
    if (!version) return std::nullopt;
    const std::size_t end = version->end;
    return ScannedSpecifier{end, *op, std::move(version)};
}

}  // namespace brolt::pep::syntax
