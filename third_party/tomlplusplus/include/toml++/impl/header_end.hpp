//# {{
#ifdef __INTELLISENSE__
#include "preprocessor.hpp"
#endif
//# }}
#ifdef _MSC_VER
#pragma pop_macro("min")
#pragma pop_macro("max")
#ifndef __clang__
#pragma inline_recursion(off)
#endif
#endif
// Restores the warning settings saved by TOML_PUSH_WARNINGS in header_start.hpp.
TOML_POP_WARNINGS;
