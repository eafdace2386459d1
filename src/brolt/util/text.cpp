/*
 * Measures, pads and joins strings the Python way. python_len walks the text with utf8::decode_at,
 * counting one per valid sequence and one per invalid byte.
 */
#include "brolt/util/text.hpp"

#include <algorithm>

#include "brolt/util/utf8.hpp"

namespace brolt {

int python_len(std::string_view text) {
    int length = 0;
    for (std::size_t i = 0; i < text.size(); ++length) {
        auto code = utf8::decode_at(text, i);
        // An invalid byte advances one position: the 4 bytes "a\xFFé" give 3.
        i += code ? code->length : 1;
    }
    return length;
}

std::string spaces(int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

std::string join(const std::vector<std::string>& items, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += separator;
        joined += items[i];
    }
    return joined;
}

}  // namespace brolt
