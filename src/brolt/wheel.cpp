/*
 * Drives wheel builds and tests through the docker command line. The build and test functions
 * first require a working docker client, then pick an image and compose a shell script with
 * build_script or test_script. They register processor emulators for foreign architectures and run
 * one container with the working directory mounted at /src. A table of test platforms covers
 * architectures whose Docker platform name differs or that need a Rust tool chain; any other
 * architecture falls back to linux/<arch> without Rust.
 */
#include "brolt/wheel.hpp"

#include <array>
#include <vector>

#include "brolt/util/errors.hpp"
#include "brolt/util/fs_tree.hpp"
#include "brolt/util/paths.hpp"
#include "brolt/util/process.hpp"
#include "brolt/util/terminal.hpp"
#include "brolt/wheel_scripts.hpp"

namespace brolt::wheel {
namespace {

// Ends the process with status 1 unless the Docker client is usable.
void require_docker() {
    if (check_docker()) return;
    terminal::print_err("Error: Docker is not available");
    throw ExitRequest(1);
}

// Gives the host:container form that docker -v takes, such as "/work/proj:/src".
std::string mount_of_working_directory() { return absolute_path(".") + ":/src"; }

// Registers emulators for every architecture, so that containers of another
// processor run on this host.
void install_emulators(const std::string& arch) {
    // x86_64 registers no emulators. Any other arch registers emulators for all architectures on
    // each call.
    if (arch == "x86_64") return;
    process::run(
        {"docker", "run", "--privileged", "--rm", std::string(EMULATOR_IMAGE), "--install", "all"},
        {.check = true});
}

std::optional<std::string> find_wheel(const std::string& arch) {
    // wheelhouse is searched before dist. In each, a wheel tagged with the architecture wins,
    // otherwise any wheel is taken, and the first glob result is joined back onto its directory.
    for (const char* directory : {"wheelhouse", "dist"}) {
        if (!exists(directory)) continue;
        std::vector<std::string> wheels = fs_tree::glob(directory, "*_" + arch + ".whl");
        if (wheels.empty()) wheels = fs_tree::glob(directory, "*.whl");
        if (!wheels.empty()) return std::string(directory) + "/" + wheels.front();
    }
    return std::nullopt;
}

// Whether the test image must install a Rust tool chain: for every libc, only for musl, or never.
enum class RustInstaller { Always, MuslOnly, Never };

struct TestPlatform {
    std::string docker_platform;
    RustInstaller rust_installer;
};

// Kept as string_views so TEST_PLATFORMS can be constexpr; test_platform copies the fields into a
// TestPlatform.
struct TestPlatformRow {
    std::string_view arch;
    std::string_view docker_platform;
    RustInstaller rust_installer;
};

// Architectures whose Docker platform is not "linux/<arch>", or whose python
// image needs a Rust tool chain to build the test dependencies.
constexpr std::array<TestPlatformRow, 5> TEST_PLATFORMS = {{
    {"i686", "linux/386", RustInstaller::Always},
    {"s390x", "linux/s390x", RustInstaller::Always},
    {"riscv64", "linux/riscv64", RustInstaller::Always},
    {"ppc64le", "linux/ppc64le", RustInstaller::MuslOnly},
    {"armv7l", "linux/arm/v7", RustInstaller::MuslOnly},
}};

// "armv7l" gives linux/arm/v7 with Rust only for musl. "aarch64" has no row, so it gives
// linux/aarch64 with no Rust.
TestPlatform test_platform(const std::string& arch) {
    for (const TestPlatformRow& row : TEST_PLATFORMS) {
        if (row.arch == arch) return {std::string(row.docker_platform), row.rust_installer};
    }
    return {"linux/" + arch, RustInstaller::Never};
}

}  // namespace

bool check_docker() {
    try {
        // A missing program surfaces as FileNotFoundError and counts as no docker; any other error
        // propagates.
        return process::run({"docker", "--version"}, {.capture_output = true}).returncode == 0;
    } catch (const Error& error) {
        if (error.kind() == ErrorKind::FileNotFoundError) return false;
        throw;
    }
}

std::string get_python_interpreter(std::string_view python_version) {
    std::string digits(python_version);
    std::erase(digits, '.');
    return "cp" + digits + "-cp" + digits;
}

std::string get_manylinux_image(std::string_view arch, std::string_view libc) {
    // glibc images default to manylinux_2_34, while musl always uses musllinux_1_2 whatever the
    // arch. armv7l and riscv64 get newer glibc tags, so ("riscv64", "glibc") gives
    // manylinux_2_39_riscv64.
    std::string_view prefix = "manylinux_2_34_";
    if (libc == "musl") {
        prefix = "musllinux_1_2_";
    } else if (arch == "armv7l") {
        prefix = "manylinux_2_35_";
    } else if (arch == "riscv64") {
        prefix = "manylinux_2_39_";
    }
    return std::string(prefix) + std::string(arch);
}

void build_manylinux_wheel(bool native, const std::string& arch, const std::string& libc,
                           const std::string& python, const std::optional<std::string>& setup) {
    require_docker();
    const std::string image = get_manylinux_image(arch, libc);
    const std::string script = build_script(native, arch, get_python_interpreter(python), setup);
    terminal::print("Building manylinux wheel for " + arch + " (" + libc + ") with Python " +
                    python + "...");
    // Emulators are registered before the container runs, so that a foreign-architecture image can
    // start.
    install_emulators(arch);
    // -ec makes bash stop at the first failing command of the script.
    process::run(
        {"docker", "run", "--rm", "-v", mount_of_working_directory(),
         std::string(IMAGE_REGISTRY) + "/pypa/" + image + ":latest", "/bin/bash", "-ec", script},
        {.check = true});
    terminal::print("Manylinux wheel built for " + arch);
}

void test_manylinux_wheel(std::optional<std::string> wheel_path, const std::string& arch,
                          const std::string& libc, const std::string& python,
                          const std::optional<std::string>& setup) {
    require_docker();
    // An explicit path is used as given, and only a missing one triggers the search. Either way,
    // the file must exist.
    if (!wheel_path) wheel_path = find_wheel(arch);
    if (!wheel_path || !exists(*wheel_path)) {
        throw Error(ErrorKind::FileNotFoundError, "Error: No wheel found for architecture " + arch);
    }

    // The test image is python:<version>, or its -alpine variant for musl, where git is installed
    // with apk first.
    std::string image = "python:" + python;
    std::string installers;
    if (libc == "musl") {
        image += "-alpine";
        installers = "apk add --no-cache git;";
    }

    // Builds the Rust install commands for each libc. A libc other than musl or glibc raises
    // NotImplementedError, but only when a Rust install is actually needed.
    auto install_rust = [&libc]() -> std::string {
        if (libc == "musl") {
            return "apk add --no-cache gcc musl-dev python3-dev libffi-dev openssl-dev cargo "
                   "pkgconfig;";
        }
        if (libc == "glibc") {
            return R"(apt-get update;DEBIAN_FRONTEND="noninteractive" apt-get install -y rustc cargo;)";
        }
        throw Error(ErrorKind::NotImplementedError, "ERROR: Unknown libc " + libc);
    };

    const TestPlatform platform = test_platform(arch);
    // This combination returns early with only a warning, so the caller sees a normal return.
    if (arch == "riscv64" && python == "3.11" && libc == "glibc") {
        terminal::print_err(
            "WARNING: python image does not support cp311-manylinux_2_39_riscv64, exiting "
            "without error");
        return;
    }
    if (platform.rust_installer == RustInstaller::Always ||
        (platform.rust_installer == RustInstaller::MuslOnly && libc == "musl")) {
        // Rust goes before the other installers: for i686 on musl, the script starts with the apk
        // Rust line and then installs git.
        installers = install_rust() + installers;
    }
    const std::string script = test_script(installers, *wheel_path, setup);

    install_emulators(arch);
    terminal::print("Testing wheel " + *wheel_path + " on " + image + "...");
    // --platform selects the image variant for the target arch, which runs under the emulators
    // registered just before.
    process::run({"docker", "run", "--rm", "--volume", mount_of_working_directory(),
                  "--platform=" + platform.docker_platform, image, "/bin/sh", "-ec", script},
                 {.check = true});
    terminal::print("Wheel tests passed");
}

}  // namespace brolt::wheel
