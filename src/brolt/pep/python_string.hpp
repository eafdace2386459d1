#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brolt::pep {

// The value of a quoted marker string ('...' or "...", without the same
// quote inside) read as a Python string literal, escapes included. Nothing
// when Python would reject it (a bare line break or NUL, a malformed
// escape), and also for "\N{...}" names and lone surrogates, which have no
// UTF-8 form here.
std::optional<std::string> decode_python_string(std::string_view literal);

}  // namespace brolt::pep
