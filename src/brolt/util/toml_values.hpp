#pragma once

#include <toml++/toml.hpp>

#include <string>
#include <vector>

// How TOML values look when shown the way Python shows the objects that
// Python's TOML reader makes of them.
namespace brolt {

// The keys of a table in the order the document wrote them (toml++ keeps
// tables sorted; Python's reader keeps them in file order).
std::vector<const toml::key*> keys_in_file_order(const toml::table& table);

// The Python type name: 'str', 'int', 'float', 'bool', 'list', 'dict', ...
std::string python_type_name(const toml::node& node);

// repr() of the value: 'text', 3, 1.5, True, ['a'], {'k': 1}.
std::string python_repr(const toml::node& node);

// str() of the value: a string shows bare, everything else as its repr().
std::string python_str(const toml::node& node);

}  // namespace brolt
