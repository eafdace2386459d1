#pragma once

#include <string>
#include <string_view>

namespace brolt::pep {

// The PEP 503 normal form of a project (or extra) name: lower case, with
// every run of "-", "_" and "." turned into one "-". Only ASCII letters are
// lowered; valid names are ASCII.
std::string canonicalize_name(std::string_view name);

}  // namespace brolt::pep
