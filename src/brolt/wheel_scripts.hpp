#pragma once

#include <optional>
#include <string>
#include <string_view>

// The shell scripts that run inside the build and test containers, each
// rendered from its template.
namespace brolt::wheel {

// The script the build container runs under bash: makes the wheel in
// /src/dist, repairing it with auditwheel when `native`.
std::string build_script(bool native, std::string_view arch, std::string_view interpreter,
                         const std::optional<std::string>& setup);

// The script the test container runs under sh: installs the wheel at
// `wheel_path` (relative to /src) with its test extra and runs /src/tests
// against it. `installers` opens the first line.
std::string test_script(std::string_view installers, std::string_view wheel_path,
                        const std::optional<std::string>& setup);

}  // namespace brolt::wheel
