/*
 * Parses dependency specifiers into a Requirement and prints them back. Parsing walks one
 * Tokenizer through the name and the extras, then either "@ URL" or a version specifier, then an
 * optional ";" marker. The specifier is first tried as a whole list through SpecifierSet::parse.
 * If that fails, it is read one specifier at a time for positioned errors, and the gathered text
 * is parsed as a set only at the end. As a result, syntax errors anywhere in the text are raised
 * before any error from that set.
 */
#include "brolt/pep/requirement.hpp"

#include <algorithm>
#include <variant>

#include "brolt/pep/marker_tree.hpp"
#include "brolt/pep/tokenizer.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/text.hpp"

namespace brolt::pep {
namespace {

// What the specifier part yields: a set read in one piece, or the text of
// the specifiers read one by one, to be parsed as a set afterwards.
using ParsedSpecifier = std::variant<SpecifierSet, std::string>;

bool is_empty(const ParsedSpecifier& parsed) {
    // Empty means no specifier was written; this selects the wording of the error raised before a
    // marker.
    if (const auto* set = std::get_if<SpecifierSet>(&parsed)) return set->empty();
    return std::get<std::string>(parsed).empty();
}

std::vector<std::string> parse_extras(Tokenizer& in) {
    std::vector<std::string> extras;
    const std::size_t open = in.position();
    // No "[" means no extras, and "[]" also gives an empty list.
    if (!in.take('[')) return extras;
    in.skip_whitespace();
    if (auto first = in.take_identifier()) {
        extras.emplace_back(*first);
        while (true) {
            in.skip_whitespace();
            // Two names with no comma between them get their own message instead of a missing "]".
            if (in.peek_identifier()) in.fail("Expected comma between extra names");
            if (!in.take(',')) break;
            in.skip_whitespace();
            auto extra = in.take_identifier();
            if (!extra) in.fail("Expected extra name after comma");
            extras.emplace_back(*extra);
        }
    }
    in.skip_whitespace();
    if (!in.take(']'))
        in.fail("Expected matching RIGHT_BRACKET for LEFT_BRACKET, after extras", open);
    in.skip_whitespace();
    // Extras are sorted and deduplicated, so "[b,a,a]" is stored as a, b and prints as "[a,b]".
    std::sort(extras.begin(), extras.end());
    extras.erase(std::unique(extras.begin(), extras.end()), extras.end());
    return extras;
}

// The specifiers up to ";", ")" or the end, read in one piece when they are
// plain ASCII with one comma between each two (a trailing comma allowed).
std::optional<SpecifierSet> parse_specifier_list(Tokenizer& in) {
    const auto list = in.peek_specifier_list();
    if (!list) return std::nullopt;
    SpecifierSet set;
    try {
        set = SpecifierSet::parse(*list);
    } catch (const Error&) {
        return std::nullopt;
    }
    const auto commas = static_cast<std::size_t>(std::count(list->begin(), list->end(), ','));
    const std::size_t members = set.members().size();
    const std::size_t last = list->find_last_not_of(" \t");
    const bool trailing_comma = last != std::string_view::npos && (*list)[last] == ',';
    // The member count must match the commas. ">=1,<2" has 1 comma and 2 members. ">=1,<2," has 2
    // commas, 2 members and a trailing comma. Any other combination falls back to the piecewise
    // path.
    if (members != commas + 1 && !(members > 0 && members == commas && trailing_comma)) {
        return std::nullopt;
    }
    // Only after the list is accepted is exactly the peeked text consumed.
    in.skip(list->size());
    return set;
}

ParsedSpecifier parse_version_many(Tokenizer& in) {
    if (in.at_end()) return std::string();
    if (auto set = parse_specifier_list(in)) return std::move(*set);
    std::string text;
    while (true) {
        const std::size_t start = in.position();
        const auto specifier = in.take_specifier();
        if (!specifier) break;
        text += *specifier;
        // A leftover ".*" is an error. "==" and "!=" (but not "===") get the message about version
        // suffixes; other operators get the one about which operators allow ".*".
        if (in.peek(".*")) {
            const bool equality = specifier->starts_with("!=") ||
                                  (specifier->starts_with("==") && !specifier->starts_with("==="));
            in.fail(equality ? ".* suffix cannot be used with pre-release, post-release, dev or "
                               "local versions"
                             : ".* suffix can only be used with `==` or `!=` operators",
                    start, in.position() + 1);
        }
        // A local label left unread after a specifier is rejected the same way, reported from the
        // specifier's start.
        if (in.peek_local_label()) {
            in.fail("Local version label can only be used with `==` or `!=` operators", start);
        }
        in.skip_whitespace();
        // Reading stops at the first specifier with no comma after it. The pieces are joined with
        // bare commas, dropping the whitespace.
        if (!in.take(',')) break;
        text += ',';
        in.skip_whitespace();
    }
    return text;
}

ParsedSpecifier parse_specifier(Tokenizer& in) {
    const std::size_t open = in.position();
    // Parentheses around the specifiers are optional: "name (>=1)" and "name >=1" read the same.
    if (!in.take('(')) return parse_version_many(in);
    in.skip_whitespace();
    ParsedSpecifier parsed = parse_version_many(in);
    if (!in.take(')')) {
        in.fail("Expected matching RIGHT_PARENTHESIS for LEFT_PARENTHESIS, after version specifier",
                open);
    }
    in.skip_whitespace();
    return parsed;
}

Marker parse_marker_after(Tokenizer& in, std::size_t span_start, const std::string& expected) {
    // Anything after the URL or specifier other than ";" is an error, reported from where that
    // part began.
    if (!in.take(';')) in.fail("Expected " + expected + " or end", span_start);
    return Marker(parse_marker_expression(in));
}

SpecifierSet to_specifier_set(ParsedSpecifier parsed) {
    if (auto* set = std::get_if<SpecifierSet>(&parsed)) return std::move(*set);
    try {
        return SpecifierSet::parse(std::get<std::string>(parsed));
    } catch (const Error& error) {
        // Set errors are re-raised with the InvalidRequirement kind, keeping their argument.
        throw Error(ErrorKind::InvalidRequirement, error.argument());
    }
}

}  // namespace

Requirement Requirement::parse(std::string_view text) {
    Tokenizer in(text, ErrorKind::InvalidRequirement);
    Requirement out;
    in.skip_whitespace();
    const auto name = in.take_identifier();
    if (!name) in.fail("Expected package name at the start of dependency specifier");
    out.name = *name;
    in.skip_whitespace();
    out.extras = parse_extras(in);

    // Stays empty on the URL branch, so a URL requirement gets an empty set.
    ParsedSpecifier specifier = std::string();
    if (in.take('@')) {
        in.skip_whitespace();
        const std::size_t url_start = in.position();
        const auto url = in.take_url();
        if (!url) in.fail("Expected URL after @");
        out.url = std::string(*url);
        if (!in.at_end()) {
            // A URL must be followed by whitespace before anything else, so "@ URL ;" parses but
            // "@ URL;" does not.
            if (!in.skip_whitespace()) in.fail("Expected whitespace after URL");
            if (!in.at_end()) {
                out.marker =
                    parse_marker_after(in, url_start, "semicolon (after URL and whitespace)");
            }
        }
    } else {
        const std::size_t specifier_start = in.position();
        specifier = parse_specifier(in);
        if (!in.at_end()) {
            out.marker = parse_marker_after(
                in, specifier_start,
                is_empty(specifier) ? "semicolon (after name with no version specifier)"
                                    : "comma (within version specifier), semicolon (after "
                                      "version specifier)");
        }
    }
    // The marker parser stops at the first token it cannot use, so leftovers after the marker land
    // here.
    if (!in.at_end()) in.fail("Expected end of dependency specifier");
    // Built last, so set errors surface only once the whole text has passed the syntax checks
    // above.
    out.specifier = to_specifier_set(std::move(specifier));
    return out;
}

std::string Requirement::str() const {
    std::string out = name;
    // Extras print in their stored sorted order, comma-separated without spaces.
    if (!extras.empty()) out += "[" + join(extras, ",") + "]";
    // The specifier set's text follows the name, or the closing "]", directly.
    out += specifier.str();
    if (url) {
        out += " @ ";
        out += *url;
        // The space before "; " after a URL supplies the whitespace the parser requires there, so
        // the output parses back.
        if (marker) out += ' ';
    }
    if (marker) {
        out += "; ";
        out += marker->str();
    }
    return out;
}

}  // namespace brolt::pep
