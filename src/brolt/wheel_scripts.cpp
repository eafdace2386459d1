#include "brolt/wheel_scripts.hpp"

#include "brolt/util/shell_words.hpp"
#include "brolt/util/template_render.hpp"
#include "brolt/wheel.hpp"

namespace brolt::wheel {
namespace {

// Run by `bash -ec` in a manylinux or musllinux image.
//
// The ownership line hands back to the project's owner those of `dist/`, the
// `*.egg-info/` directories and `build/` that the back end left (hatchling
// leaves neither of the last two), and skips the pattern's own text when no
// egg-info directory matches. The test is an `if` because, under `set -e`, a
// loop ending in a failed `[ ... ] && ...` would end the script. `--` keeps
// an egg-info name starting with "-" from reading as an option.
constexpr std::string_view BUILD_SCRIPT_TEMPLATE = R"(
set -e
manylinux-interpreters ensure "{interpreter}"
PATH="/opt/python/{interpreter}/bin:$PATH"
cd /src
{setup}
rm -rf build/
python -m pip install --upgrade build
python -m build --wheel {build_flags}
{repair_wheel}
owner=$(stat -c '%u:%g' .)
for path in dist/ *.egg-info/ build/; do if [ -d "$path" ]; then chown -R "$owner" -- "$path"; fi; done
{remove_unrepaired_wheel}
{move_repaired_wheel}
rm -rf wheelhouse/
)";

// Run by `sh -ec` in a python:<version> image.
//
// The test extra shares the wheel path's double quotes: left outside them,
// "[test]" is a bracket pattern that a file named like the wheel plus one of
// "t", "e", "s" would match, and pip would install that file instead.
constexpr std::string_view TEST_SCRIPT_TEMPLATE = R"({installers}
set -e
cd /src
{setup}
pip install --root-user-action=ignore "{wheel_path}[test]"
git config --global user.email '{git_email}'
git config --global user.name "Test Runner"
git config --global init.defaultBranch trunk
mkdir -p /tmp/test
cd /tmp/test;
cp -r /src/tests .
python -m pytest -vv tests
)";

// A user's set-up snippet is theirs to run, so it goes in as written.
std::string setup_text(const std::optional<std::string>& setup) {
    return setup.value_or(std::string());
}

}  // namespace

std::string build_script(bool native, std::string_view arch, std::string_view interpreter,
                         const std::optional<std::string>& setup) {
    const std::string wheels_of_arch = "dist/*_" + shell_words::escape_unquoted(arch) + ".whl";
    return render_template(
        BUILD_SCRIPT_TEMPLATE,
        {
            {"interpreter", shell_words::escape_in_double_quotes(interpreter)},
            {"setup", setup_text(setup)},
            {"build_flags", native ? "" : "--config-setting=build_with_nuitka=false"},
            {"repair_wheel", native ? "auditwheel repair " + wheels_of_arch : ""},
            {"remove_unrepaired_wheel", native ? "rm -f " + wheels_of_arch : ""},
            {"move_repaired_wheel", native ? "mv wheelhouse/* dist/" : ""},
        });
}

std::string test_script(std::string_view installers, std::string_view wheel_path,
                        const std::optional<std::string>& setup) {
    return render_template(TEST_SCRIPT_TEMPLATE,
                           {
                               {"installers", std::string(installers)},
                               {"setup", setup_text(setup)},
                               {"wheel_path", shell_words::escape_in_double_quotes(wheel_path)},
                               {"git_email", std::string(TEST_GIT_EMAIL)},
                           });
}

}  // namespace brolt::wheel
