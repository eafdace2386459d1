#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The template files that ship with the package: read from the package
// directory when running inside Python, else from the copy compiled in.
namespace brolt {

void set_template_directory(std::filesystem::path directory);

// The whole text of the template `file_name`; FileNotFoundError when absent.
std::string read_template(std::string_view file_name);

std::string_view embedded_template(std::string_view file_name);

}  // namespace brolt
