#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 as Python's strict codec reads and writes it.
namespace brolt::utf8 {

struct CodePoint {
    char32_t value;
    std::size_t length;  // bytes it takes
};

// The code point starting at byte `i`, if the bytes there are valid UTF-8
// (no overlong forms, no encoded surrogates, nothing above U+10FFFF).
std::optional<CodePoint> decode_at(std::string_view text, std::size_t i);

void append(std::string& out, char32_t code_point);

}  // namespace brolt::utf8
