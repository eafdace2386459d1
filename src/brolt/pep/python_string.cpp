/*
 * Decodes the body of a quoted marker string as a Python literal, producing UTF-8. Plain bytes are
 * copied through. Each backslash escape is handled as a simple escape, a line continuation, an
 * octal escape or a hex/Unicode escape, and unknown escapes are kept verbatim. hex_escape and
 * utf8::append turn code points into bytes.
 */
#include "brolt/pep/python_string.hpp"

#include "brolt/pep/text.hpp"
#include "brolt/util/utf8.hpp"

namespace brolt::pep {
namespace {

int hex_value(char c) {
    if (text::is_digit(c)) return c - '0';
    const char lower = text::ascii_lower(c);
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// `count` hex digits at `pos` as a code point that UTF-8 can carry.
std::optional<char32_t> hex_escape(std::string_view s, std::size_t pos, std::size_t count) {
    // Too few characters left makes the escape malformed. pos never exceeds the size here, so the
    // subtraction cannot wrap.
    if (s.size() - pos < count) return std::nullopt;
    char32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = hex_value(s[pos + i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return std::nullopt;
    return value;
}

char simple_escape(char c) {
    switch (c) {
        case '\\':
        case '\'':
        case '"':
            return c;
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        default:
            // 0 marks "not a simple escape". No escape in this table decodes to NUL, so the caller
            // can test the result as false.
            return 0;
    }
}

bool is_octal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::optional<std::string> decode_python_string(std::string_view literal) {
    // Requires the literal to hold both quotes; only the text between them is decoded.
    const std::string_view body = literal.substr(1, literal.size() - 2);
    std::string out;
    out.reserve(body.size());
    std::size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        // A raw line break or NUL is rejected inside a single-line literal.
        if (c == '\n' || c == '\r' || c == '\0') return std::nullopt;
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A backslash just before the closing quote escapes it.
        if (i + 1 == body.size()) return std::nullopt;
        const char e = body[i + 1];
        i += 2;
        // Backslash followed by a newline, or by "\r\n", is a line continuation and adds nothing.
        if (e == '\n') continue;
        if (e == '\r') {
            if (i < body.size() && body[i] == '\n') ++i;
            continue;
        }
        if (const char simple = simple_escape(e)) {
            out += simple;
        } else if (is_octal(e)) {
            char32_t value = static_cast<char32_t>(e - '0');
            // Up to three octal digits in total: "\101" gives "A", and "\777" gives code point
            // 511, encoded as two UTF-8 bytes.
            for (int n = 1; n < 3 && i < body.size() && is_octal(body[i]); ++n, ++i) {
                value = value * 8 + static_cast<char32_t>(body[i] - '0');
            }
            utf8::append(out, value);
        } else if (e == 'x' || e == 'u' || e == 'U') {
            const std::size_t count = e == 'x' ? 2 : e == 'u' ? 4 : 8;
            const auto value = hex_escape(body, i, count);
            if (!value) return std::nullopt;
            utf8::append(out, *value);
            i += count;
        } else if (e == 'N') {
            // Named escapes are not decoded, so the whole literal is rejected.
            return std::nullopt;
        } else {
            // An unknown escape keeps its backslash, so "\d" stays two characters.
            out += '\\';
            out += e;
        }
    }
    return out;
}

}  // namespace brolt::pep
