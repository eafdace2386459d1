// The one translation unit that holds toml++'s compiled implementation.
//
// The reader checks its own invariants with assertions that release builds
// turn into no-ops or optimiser assumptions; some inputs (such as "[[[")
// break them. Here they stay on, in every build, and end the parse with an
// error instead of aborting or running on.
#undef NDEBUG
#include "brolt/errors.hpp"

namespace brolt {

[[noreturn]] void toml_reader_fault() {
    throw Error(ErrorKind::TOMLDecodeError, "Invalid TOML document");
}

}  // namespace brolt

#define TOML_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::brolt::toml_reader_fault())
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
