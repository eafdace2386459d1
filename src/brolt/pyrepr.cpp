/*
 * Builds the quoted form Python's repr gives a string or a list of strings. The quote character is
 * picked first, and that quote and backslash are escaped. Newline, return and tab get their short
 * escapes. Every other UTF-8 sequence is copied as is, or escaped when it is malformed or its code
 * point is unprintable.
 */
#include "brolt/pyrepr.hpp"

#include <cstdint>
#include <cstdio>

namespace brolt {
namespace {

// Decodes one UTF-8 sequence at `i`; returns the code point, or -1 for a
// malformed byte (which is then shown as an escaped byte).
long decode_utf8(std::string_view text, std::size_t& i) {
    auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80         ? 1
                 : (byte >> 5) == 6  ? 2
                 : (byte >> 4) == 14 ? 3
                 : (byte >> 3) == 30 ? 4
                                     : 0;
    if (length == 0 || i + length > text.size()) return -1;
    // The mask keeps the payload bits of the lead byte; e.g. "é" is C3 A9, and 0x03 shifted left
    // by 6 and or'd with 0x29 gives 0xE9.
    long code = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    // Leaves i on the sequence's last byte because the caller's loop adds one more.
    i += length - 1;
    return code;
}

bool printable(long code) {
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
    // Single quotes unless the text has a single quote and no double one; text with both keeps
    // single quotes and escapes each single one below.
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
            std::size_t start = i;
            long code = decode_utf8(text, i);
            if (code < 0) {
                // Only the bad lead byte is escaped, e.g. 0xFF as \xff; i was not advanced, so the
                // following byte is examined on its own.
                std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
                out += buffer;
            } else if (!printable(code)) {
                std::snprintf(buffer, sizeof buffer, code < 0x100 ? "\\x%02lx" : "\\u%04lx", code);
                out += buffer;
            } else {
                out.append(text.substr(start, i - start + 1));
            }
        }
    }
    out += quote;
    return out;
}

std::string python_repr(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += python_repr(items[i]);
    }
    return out + "]";
}

}  // namespace brolt
