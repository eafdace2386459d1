#pragma once

#include <map>
#include <string>
#include <string_view>

namespace brolt {

// Fills a template's named brace placeholders: each "{key}" becomes the value
// of that key, "{{" and "}}" stand for one literal brace, unused values are
// ignored. An unknown key raises KeyError, a lone brace ValueError.
std::string render_template(std::string_view text,
                            const std::map<std::string, std::string>& values);

}  // namespace brolt
