#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brolt {

// Text as Python's repr() shows a str: quoted, with escapes. Bytes that are
// not UTF-8 show as the lone surrogates Python decodes them to.
std::string python_repr(std::string_view text);

// A list of str as Python's repr() shows it: ['a', 'b'].
std::string python_repr(const std::vector<std::string>& items);

}  // namespace brolt
