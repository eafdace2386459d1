/*
 * Tests the shell scripts that build_script and test_script generate for building and testing
 * wheels, comparing each against a script assembled line by line from the expected pieces. Hostile
 * architecture, version and wheel-path values are checked to stay literal through the shell
 * escapers.
 */
#include "brolt/wheel_scripts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brolt::wheel {
namespace {

// Ends every entry with a newline, so an empty entry still leaves a blank line and the layout
// stays fixed.
std::string lines(const std::vector<std::string>& each) {
    std::string text;
    for (const auto& line : each) text += line + "\n";
    return text;
}

// Mirrors the build script's fixed order. The leading empty entry means the script begins with a
// newline, and empty arguments stand for lines that the case leaves blank.
std::string expected_build_script(const std::string& tag, const std::string& setup_lines,
                                  const std::string& flags, const std::string& repair,
                                  const std::string& remove, const std::string& move) {
    return lines({"", "set -e", "manylinux-interpreters ensure \"" + tag + "\"",
                  "PATH=\"/opt/python/" + tag + "/bin:$PATH\"", "cd /src", setup_lines,
                  "rm -rf build/", "python -m pip install --upgrade build",
                  "python -m build --wheel " + flags, repair, "owner=$(stat -c '%u:%g' .)",
                  "for path in dist/ *.egg-info/ build/; do if [ -d \"$path\" ]; then chown -R "
                  "\"$owner\" -- \"$path\"; fi; done",
                  remove, move, "rm -rf wheelhouse/"});
}

TEST(BuildScript, PureWheelHasTheConfigSettingAndNoRepairLines) {
    // A pure wheel (first argument false) gets only the build_with_nuitka=false config setting,
    // and its three repair lines are empty whatever the architecture.
    EXPECT_EQ(build_script(false, "aarch64", "cp311-cp311", std::nullopt),
              expected_build_script("cp311-cp311", "", "--config-setting=build_with_nuitka=false",
                                    "", "", ""));
}

TEST(BuildScript, NativeWheelIsRepairedForItsArchitecture) {
    EXPECT_EQ(build_script(true, "aarch64", "cp312-cp312", std::nullopt),
              expected_build_script("cp312-cp312", "", "", "auditwheel repair dist/*_aarch64.whl",
                                    "rm -f dist/*_aarch64.whl", "mv wheelhouse/* dist/"));
}

TEST(BuildScript, SetupSnippetFillsItsLineAsWritten) {
    // The snippet is inserted without escaping. Both std::nullopt and "" yield an empty line, and
    // a snippet ending in a newline yields an extra blank line after it.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"yum install -y libffi-devel", "yum install -y libffi-devel"},
        {"export A=\"$B\"\necho `date` $(id -u) {x}\n",
         "export A=\"$B\"\necho `date` $(id -u) {x}\n"},
    };
    for (const auto& [setup, line] : cases) {
        EXPECT_EQ(build_script(false, "x86_64", "cp311-cp311", setup),
                  expected_build_script("cp311-cp311", line,
                                        "--config-setting=build_with_nuitka=false", "", "", ""))
            << setup.value_or("<none>");
    }
}

TEST(BuildScript, HostileArchitectureAndVersionStayLiteral) {
    // The architecture lands in a bare glob word, so escape_unquoted backslashes its semicolon and
    // spaces. The version sits inside double quotes, so only its $ is backslashed.
    std::string script = build_script(true, "x; rm -rf /", "cp3$(id)-cp3$(id)", std::nullopt);
    EXPECT_NE(script.find("auditwheel repair dist/*_x\\;\\ rm\\ -rf\\ /.whl\n"), std::string::npos);
    EXPECT_NE(script.find("rm -f dist/*_x\\;\\ rm\\ -rf\\ /.whl\n"), std::string::npos);
    EXPECT_NE(script.find("manylinux-interpreters ensure \"cp3\\$(id)-cp3\\$(id)\"\n"),
              std::string::npos);
    EXPECT_NE(script.find("PATH=\"/opt/python/cp3\\$(id)-cp3\\$(id)/bin:$PATH\"\n"),
              std::string::npos);
}

// The first line carries the installer command or stays empty, and the wheel path is a
// double-quoted word with the [test] extra appended.
std::string expected_test_script(const std::string& first, const std::string& setup_lines,
                                 const std::string& wheel_word) {
    return lines({first, "set -e", "cd /src", setup_lines,
                  "pip install --root-user-action=ignore \"" + wheel_word + "[test]\"",
                  "git config --global user.email 'test-runner@example.com'",
                  "git config --global user.name \"Test Runner\"",
                  "git config --global init.defaultBranch trunk", "mkdir -p /tmp/test",
                  "cd /tmp/test;", "cp -r /src/tests .", "python -m pytest -vv tests"});
}

TEST(TestScript, InstallersOpenTheFirstLine) {
    EXPECT_EQ(test_script("", "dist/demo-0.1-py3-none-any.whl", std::nullopt),
              expected_test_script("", "", "dist/demo-0.1-py3-none-any.whl"));
    EXPECT_EQ(test_script("apk add --no-cache git;", "wheelhouse/a_i686.whl", ""),
              expected_test_script("apk add --no-cache git;", "", "wheelhouse/a_i686.whl"));
}

TEST(TestScript, SetupSnippetFillsItsLineAsWritten) {
    EXPECT_EQ(test_script("", "dist/a.whl", "apk add make\nmake deps"),
              expected_test_script("", "apk add make\nmake deps", "dist/a.whl"));
}

TEST(TestScript, WheelPathIsEscapedForItsDoubleQuotedWord) {
    EXPECT_EQ(test_script("", "dist/a\"b$c`d\\e.whl", std::nullopt),
              expected_test_script("", "", "dist/a\\\"b\\$c\\`d\\\\e.whl"));
}

}  // namespace
}  // namespace brolt::wheel
