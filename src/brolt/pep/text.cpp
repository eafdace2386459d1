/*
 * Implements Python-style whitespace detection and stripping over UTF-8 bytes, plus ASCII
 * lower-casing. The inline space_at handles ASCII bytes and passes bytes from 0x80 up to
 * non_ascii_space_at, which decodes a two- or three-byte sequence and checks the code point
 * against a fixed list. strip walks forward with space_at and backward with space_before, which
 * tries lengths 1 to 3 to find a whitespace character ending at a position.
 */
#include "brolt/pep/text.hpp"

namespace brolt::pep::text {
namespace {

bool is_space_code_point(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x20) || c == 0x85 || c == 0xa0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 ||
           c == 0x202f || c == 0x205f || c == 0x3000;
}

unsigned char byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Byte length of the whitespace character ending just before `end`, or 0.
std::size_t space_before(std::string_view s, std::size_t end) {
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        // The match must have exactly the tested length, so a trailing byte inside a longer
        // character never counts as a space.
        if (space_at(s, end - length) == length) return length;
    }
    return 0;
}

}  // namespace

std::size_t non_ascii_space_at(std::string_view s, std::size_t offset) {
    const unsigned char lead = byte(s, offset);
    // Every non-ASCII space is a two- or three-byte sequence.
    if ((lead & 0xe0) == 0xc0 && offset + 1 < s.size()) {
        const unsigned char next = byte(s, offset + 1);
        if ((next & 0xc0) != 0x80) return 0;
        return is_space_code_point(((lead & 0x1fu) << 6) | (next & 0x3fu)) ? 2 : 0;
    }
    if ((lead & 0xf0) == 0xe0 && offset + 2 < s.size()) {
        const unsigned char b1 = byte(s, offset + 1);
        const unsigned char b2 = byte(s, offset + 2);
        if ((b1 & 0xc0) != 0x80 || (b2 & 0xc0) != 0x80) return 0;
        const char32_t c = ((lead & 0x0fu) << 12) | ((b1 & 0x3fu) << 6) | (b2 & 0x3fu);
        return is_space_code_point(c) ? 3 : 0;
    }
    return 0;
}

std::string_view strip(std::string_view s) {
    std::size_t begin = 0;
    while (std::size_t n = space_at(s, begin)) begin += n;
    std::size_t end = s.size();
    while (end > begin) {
        const std::size_t n = space_before(s, end);
        if (n == 0) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool starts_with_nocase(std::string_view s, std::size_t offset, std::string_view word) {
    // The first test avoids unsigned underflow when offset is past the end. Only s is folded, so
    // word must already be lower case.
    if (offset > s.size() || s.size() - offset < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ascii_lower(s[offset + i]) != word[i]) return false;
    }
    return true;
}

}  // namespace brolt::pep::text
