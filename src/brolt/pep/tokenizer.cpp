/*
 * Implements the token readers of the PEP 508 requirement and marker grammar over a string_view
 * cursor, plus error reporting that marks a span of the source. Each take_* checks for its token
 * at pos_ and advances only on success, so a parser can try alternatives in turn. Names, variables
 * and keywords are bounded by word boundaries from text.hpp, and specifiers come from
 * syntax::scan_specifier. fail builds the message, the source and a marker line, then throws with
 * the error kind given at construction.
 */
#include "brolt/pep/tokenizer.hpp"

#include <array>

#include "brolt/pep/specifier_syntax.hpp"
#include "brolt/pep/text.hpp"

namespace brolt::pep {
namespace {

bool is_identifier_char(char c) { return text::is_alnum(c) || c == '.' || c == '_' || c == '-'; }

// Characters a specifier list may hold when read in one piece.
bool is_specifier_list_char(char c) {
    // ")" and ";" are excluded because they end a specifier list inside parentheses or before a
    // marker.
    return c == '\t' || (c >= 0x20 && c <= 0x7e && c != ')' && c != ';');
}

// Columns count characters, not bytes.
std::size_t column(std::string_view source, std::size_t offset) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < offset && i < source.size(); ++i) {
        // Every byte that is not a UTF-8 continuation byte is counted, so the marker lines up
        // under multi-byte characters: in "é>", offset 2 is column 1.
        if ((static_cast<unsigned char>(source[i]) & 0xc0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

std::size_t Tokenizer::identifier_length() const {
    // A name must start with a letter or digit at a word boundary, so "_x" gives 0.
    if (pos_ >= source_.size() || !text::is_alnum(source_[pos_]) ||
        !text::word_boundary_at(source_, pos_)) {
        return 0;
    }
    std::size_t end = pos_ + 1;
    while (end < source_.size() && is_identifier_char(source_[end])) ++end;
    // Give back trailing characters until the name ends at a word boundary.
    while (end > pos_ && !text::word_boundary_at(source_, end)) --end;
    return end - pos_;
}

std::optional<std::string_view> Tokenizer::take_identifier() {
    const std::size_t length = identifier_length();
    if (length == 0) return std::nullopt;
    const std::string_view out = source_.substr(pos_, length);
    pos_ += length;
    return out;
}

bool Tokenizer::peek_identifier() const { return identifier_length() != 0; }

std::optional<std::string_view> Tokenizer::take_variable() {
    // The boundary check after each name stops "extra" from matching the start of "extras", so
    // list order does not choose between them.
    static constexpr std::array<std::string_view, 20> kVariables = {
        "python_version",
        "python_full_version",
        "os.name",
        "os_name",
        "sys.platform",
        "sys_platform",
        "platform_release",
        "platform_system",
        "platform.version",
        "platform_version",
        "platform.machine",
        "platform_machine",
        "platform.python_implementation",
        "platform_python_implementation",
        "python_implementation",
        "implementation_name",
        "implementation_version",
        "extras",
        "extra",
        "dependency_groups",
    };
    if (!text::word_boundary_at(source_, pos_)) return std::nullopt;
    for (std::string_view name : kVariables) {
        if (peek(name) && text::word_boundary_at(source_, pos_ + name.size())) {
            pos_ += name.size();
            return name;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> Tokenizer::take_quoted_string() {
    if (!peek('\'') && !peek('"')) return std::nullopt;
    // The closing quote is the next occurrence of the opening character, with no escapes. An
    // unclosed string gives nothing.
    const std::size_t close = source_.find(source_[pos_], pos_ + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view out = source_.substr(pos_, close + 1 - pos_);
    pos_ = close + 1;
    return out;
}

std::optional<std::string_view> Tokenizer::take_comparison_operator() {
    // "===" comes before "==", and "<=" and ">=" come before "<" and ">", so the longest operator
    // wins.
    static constexpr std::array<std::string_view, 8> kOperators = {
        "===", "==", "~=", "!=", "<=", ">=", "<", ">"};
    for (std::string_view op : kOperators) {
        if (peek(op)) {
            pos_ += op.size();
            return op;
        }
    }
    return std::nullopt;
}

bool Tokenizer::take_keyword(std::string_view word) {
    if (!peek(word) || !text::word_boundary_at(source_, pos_) ||
        !text::word_boundary_at(source_, pos_ + word.size())) {
        return false;
    }
    pos_ += word.size();
    return true;
}

std::optional<std::string_view> Tokenizer::take_boolean_operator() {
    // Both sides need word boundaries, so "order" does not yield "or".
    for (std::string_view word : {std::string_view("or"), std::string_view("and")}) {
        if (take_keyword(word)) return word;
    }
    return std::nullopt;
}

std::optional<std::string_view> Tokenizer::take_url() {
    std::size_t end = pos_;
    while (end < source_.size() && text::space_at(source_, end) == 0) ++end;
    if (end == pos_) return std::nullopt;
    const std::string_view out = source_.substr(pos_, end - pos_);
    pos_ = end;
    return out;
}

std::optional<std::string_view> Tokenizer::take_specifier() {
    // The scanner may stop inside the text, and the cursor resumes from scanned->end.
    const auto scanned = syntax::scan_specifier(source_, pos_);
    if (!scanned) return std::nullopt;
    const std::string_view out = source_.substr(pos_, scanned->end - pos_);
    pos_ = scanned->end;
    return out;
}

std::optional<std::string_view> Tokenizer::peek_specifier_list() const {
    std::size_t end = pos_;
    while (end < source_.size() && is_specifier_list_char(source_[end])) ++end;
    if (end == pos_) return std::nullopt;
    // A run cut off by a tab-less control character or non-ASCII byte gives nothing rather than a
    // prefix.
    if (end < source_.size() && source_[end] != ';' && source_[end] != ')') return std::nullopt;
    return source_.substr(pos_, end - pos_);
}

bool Tokenizer::peek_local_label() const {
    // A character must follow "+", and only a digit or a lower-case letter starts a label here.
    if (!peek('+') || pos_ + 1 >= source_.size()) return false;
    const char c = source_[pos_ + 1];
    return text::is_digit(c) || (c >= 'a' && c <= 'z');
}

void Tokenizer::fail(const std::string& message, std::size_t span_start,
                     std::size_t span_end) const {
    const std::size_t start = column(source_, span_start);
    const std::size_t end = column(source_, span_end);
    std::string text = message + "\n    " + std::string(source_) + "\n    ";
    // The marker line is start spaces, one "~" per column in the span, then "^", and an empty span
    // gives only "^". For "a>b" with span 1..2, the line reads " ~^" after the indent.
    text += std::string(start, ' ') + std::string(end > start ? end - start : 0, '~') + "^";
    throw Error(error_kind_, text);
}

}  // namespace brolt::pep
