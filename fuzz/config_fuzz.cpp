// Feeds arbitrary bytes to the pyproject.toml reader and reads every property.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brolt/config.hpp"

namespace {

// Runs one property reader and swallows brolt::Error, so a property that fails to read does not
// stop the later properties from being read. Any other exception escapes to the fuzzer as a
// finding.
template <typename Read>
void read_property(Read&& read) {
    try {
        read();
    } catch (const brolt::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // If the bytes do not form a config at all, from_bytes throws brolt::Error, and the outer
        // catch ends the run without reading any property.
        auto config = brolt::config::ProjectConfig::from_bytes(bytes);
        read_property([&] { return config.name(); });
        read_property([&] { return config.version(); });
        read_property([&] { return config.extras(); });
        read_property([&] { return config.build_system_requires(); });
        read_property([&] { return config.build_backend(); });
        read_property([&] { return config.pyright_exclude(); });
        read_property([&] { return config.ruff_exclude(); });
        read_property([&] { return config.requires_python(); });
    } catch (const brolt::Error&) {
    }
    return 0;
}
