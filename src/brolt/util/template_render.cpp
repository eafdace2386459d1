/*
 * Renders a brace template in one left-to-right pass. Plain text is copied, doubled braces
 * collapse to one, and each named field is replaced by its value from the map. Malformed braces
 * raise ValueError and an unknown key raises KeyError.
 */
#include "brolt/util/template_render.hpp"

#include "brolt/util/errors.hpp"

namespace brolt {

std::string render_template(std::string_view text,
                            const std::map<std::string, std::string>& values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '}') {
            // A closing brace is valid only when doubled; "}}" emits one brace and the second is
            // skipped.
            if (i + 1 < text.size() && text[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw Error(ErrorKind::ValueError, "Single '}' encountered in format string");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // Looks for the next brace of either kind, so "{a{b}" stops at the inner '{' and fails
        // instead of taking "a{b" as a key.
        std::size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string_view::npos) {
            throw Error(ErrorKind::ValueError, "expected '}' before end of string");
        }
        if (text[close] == '{') throw Error(ErrorKind::ValueError, "unexpected '{' in field name");
        std::string key(text.substr(i + 1, close - i - 1));
        if (key.empty()) throw Error(ErrorKind::ValueError, "empty placeholder '{}' in template");
        auto value = values.find(key);
        if (value == values.end()) throw Error(ErrorKind::KeyError, key);
        out += value->second;
        // Jumps to the closing brace, and the loop's ++i resumes after it: "x{n}y" with n=1 gives
        // "x1y".
        i = close;
    }
    return out;
}

}  // namespace brolt
