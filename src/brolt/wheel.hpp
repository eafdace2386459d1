#pragma once

#include <optional>
#include <string>
#include <string_view>

// Wheels built and tested inside manylinux, musllinux and python containers
// of a target platform, through the Docker client.
namespace brolt::wheel {

// The registry serving the pypa manylinux and musllinux build images.
inline constexpr std::string_view IMAGE_REGISTRY = "quay.io";
// Run privileged with "--install all", registers processor emulators for all
// architectures with the host's kernel.
inline constexpr std::string_view EMULATOR_IMAGE = "tonistiigi/binfmt";
// The e-mail address git gets inside the test container.
inline constexpr std::string_view TEST_GIT_EMAIL = "test-runner@example.com";

// True when `docker --version` runs and succeeds; false when it fails or the
// program is missing.
bool check_docker();

// "3.11" gives "cp311-cp311".
std::string get_python_interpreter(std::string_view python_version);

// The manylinux or musllinux build image name for `arch` and `libc`.
std::string get_manylinux_image(std::string_view arch, std::string_view libc);

// Builds the project's wheel into dist/ in a build container: a pure wheel,
// or a platform-specific one repaired by auditwheel when `native`.
void build_manylinux_wheel(bool native, const std::string& arch, const std::string& libc,
                           const std::string& python, const std::optional<std::string>& setup);

// Installs a built wheel with its test extra in a python container of the
// target platform and runs the project's tests against it. With no
// `wheel_path` the wheel is searched for in wheelhouse/, then dist/.
void test_manylinux_wheel(std::optional<std::string> wheel_path, const std::string& arch,
                          const std::string& libc, const std::string& python,
                          const std::optional<std::string>& setup);

}  // namespace brolt::wheel
