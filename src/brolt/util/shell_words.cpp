/*
 * Escapes text for two places in a POSIX shell word. Each function copies the input byte by byte
 * into a string reserved at the input's size and adds a backslash where needed; is_plain decides
 * which bytes may stand bare in an unquoted word.
 */
#include "brolt/util/shell_words.hpp"

namespace brolt::shell_words {
namespace {

bool is_plain(unsigned char c) {
    // Bytes from 0x80 up pass bare, so backslashes never split a multi-byte character.
    if (c >= 0x80) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("_-.+,:@%/").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string escape_in_double_quotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '$' || c == '`' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string escape_unquoted(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            // Wraps the line break in single quotes between unquoted parts: "a\nb" becomes a'\n'b.
            out += "'\n'";
            continue;
        }
        if (!is_plain(static_cast<unsigned char>(c))) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace brolt::shell_words
