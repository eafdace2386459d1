#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text measured and put together the way Python does it.
namespace brolt {

// Python's len() of the str the text stands for: one per code point, and one
// per byte that is not UTF-8 (Python holds it as a lone surrogate).
int python_len(std::string_view text);

// `count` spaces (none for a count below one).
std::string spaces(int count);

// separator.join(items)
std::string join(const std::vector<std::string>& items, std::string_view separator);

}  // namespace brolt
