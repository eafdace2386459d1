/*
 * Publishes the wheel submodule: three string constants from brolt::wheel, plus functions that
 * forward straight to check_docker, the interpreter and image lookups, and the manylinux build and
 * test routines.
 */
#include <nanobind/stl/optional.h>
#include <nanobind/stl/string_view.h>

#include "brolt/wheel.hpp"
#include "python/bindings.hpp"

namespace brolt::python {

void bind_wheel(nb::module_& package) {
    nb::module_ wheel = register_submodule(package, "wheel");
    // Each constant is copied into a std::string, so Python sees a plain str.
    wheel.attr("IMAGE_REGISTRY") = std::string(brolt::wheel::IMAGE_REGISTRY);
    wheel.attr("EMULATOR_IMAGE") = std::string(brolt::wheel::EMULATOR_IMAGE);
    wheel.attr("TEST_GIT_EMAIL") = std::string(brolt::wheel::TEST_GIT_EMAIL);

    wheel.def("check_docker", [] { return brolt::wheel::check_docker(); });
    wheel.def("get_python_interpreter", &brolt::wheel::get_python_interpreter,
              nb::arg("python_version"));
    wheel.def("get_manylinux_image", &brolt::wheel::get_manylinux_image, nb::arg("arch"),
              nb::arg("libc"));
    wheel.def(
        "build_manylinux_wheel",
        [](bool native, const std::string& arch, const std::string& libc, const std::string& python,
           const std::optional<std::string>& setup) {
            // setup is declared .none(), so a Python None arrives as an empty optional instead of
            // failing conversion.
            brolt::wheel::build_manylinux_wheel(native, arch, libc, python, setup);
        },
        nb::arg("native"), nb::arg("arch"), nb::arg("libc"), nb::arg("python"),
        nb::arg("setup").none());
    wheel.def(
        "test_manylinux_wheel",
        [](nb::handle wheel_path, const std::string& arch, const std::string& libc,
           const std::string& python, const std::optional<std::string>& setup) {
            std::optional<std::string> path;
            // None leaves path empty; any other value goes through fs_encoded, as paths do in the
            // venv bindings.
            if (!wheel_path.is_none()) path = fs_encoded(wheel_path);
            brolt::wheel::test_manylinux_wheel(path, arch, libc, python, setup);
        },
        nb::arg("wheel_path").none(), nb::arg("arch"), nb::arg("libc"), nb::arg("python"),
        nb::arg("setup").none());
}

}  // namespace brolt::python
