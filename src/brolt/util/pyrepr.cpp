/*
 * Renders bytes as Python's repr() of the str that UTF-8 decoding with surrogateescape would give,
 * and a vector of them as a list repr. Each character is either copied, escaped by name, or
 * written as a numeric escape.
 */
#include "brolt/util/pyrepr.hpp"

#include <cstdint>
#include <cstdio>

#include "brolt/util/utf8.hpp"

namespace brolt {
namespace {

bool printable(char32_t code) {
    // Python treats C0/C1 controls, DEL and the Unicode separators other than
    // space as unprintable; this covers what occurs in practice.
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
    if (code == 0xAD || code == 0x2028 || code == 0x2029) return false;
    return true;
}

}  // namespace

std::string python_repr(std::string_view text) {
    bool has_single = text.find('\'') != std::string_view::npos;
    bool has_double = text.find('"') != std::string_view::npos;
    // Double quotes are used only when the text has a single quote and no double one: it's becomes
    // "it's", while text with both kinds keeps single quotes and escapes its single ones.
    char quote = has_single && !has_double ? '"' : '\'';
    std::string out(1, quote);
    char buffer[16];
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == quote || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // decode_at reads one UTF-8 sequence starting at byte i; its length is used below to
            // step over the rest of that sequence.
            auto code = utf8::decode_at(text, i);
            if (!code) {
                // A byte that is not UTF-8, held as Python holds it: a lone
                // surrogate (surrogateescape).
                std::snprintf(buffer, sizeof buffer, "\\udc%02x", static_cast<unsigned char>(c));
                out += buffer;
            } else if (!printable(code->value)) {
                std::snprintf(buffer, sizeof buffer, code->value < 0x100 ? "\\x%02x" : "\\u%04x",
                              static_cast<unsigned>(code->value));
                out += buffer;
                i += code->length - 1;
            } else {
                out.append(text.substr(i, code->length));
                i += code->length - 1;
            }
        }
    }
    out += quote;
    return out;
}

// Example: {"a", "it's"} gives ['a', "it's"].
std::string python_repr(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += python_repr(items[i]);
    }
    return out + "]";
}

}  // namespace brolt
