/*
 * Checks requirements_not_satisfied_by, which returns the expected requirement strings that no
 * actual requirement covers, grouped by name. An actual entry covers when canonical names match
 * and the expected extras are a subset. Its minimum (a >= bound or an == pin) must also be at
 * least the expected minimum or pin, and its marker must hold wherever the expected one does.
 * Markers that differ are evaluated in the environments from generate_marker_environments, one per
 * platform, at a test version taken from requires-python.
 */
#include "brolt/coverage.hpp"

#include <gtest/gtest.h>

#include "brolt/util/errors.hpp"
#include "expect_error.hpp"

namespace brolt::config {
namespace {

using Strings = std::vector<std::string>;

// why is a short note printed when the case fails. not_covered is the exact expected result, order
// included.
struct CoverageCase {
    Strings expected;
    Strings actual;
    std::string requires_python;
    Strings not_covered;
    const char* why;
};

TEST(RequirementsNotSatisfiedBy, WorkedExamples) {
    const std::string py = ">=3.11";
    // Two traces. For expected sys_platform != 'darwin' against actual == 'linux', the win32
    // environment makes the expected marker true and the actual false, so the entry is reported
    // with its marker reprinted in double quotes. With ~=3.11, an empty requires-python or a
    // variable such as os_name that no environment defines, those environments are skipped and
    // nothing is reported. Two == pins compare by text, so 1.0 and 1.0.0 differ, while >= bounds
    // compare as versions, so 7 equals 7.0.
    const CoverageCase cases[] = {
        {{"pytest"}, {"pytest>=7"}, py, {}, "nothing expected of the specifier"},
        {{"pytest>=7"}, {"pytest"}, py, {"pytest>=7"}, "the actual set has no minimum"},
        {{"pytest>=7"}, {"pytest>=8"}, py, {}, "8 >= 7"},
        {{"pytest>=7"}, {"pytest>=6.5"}, py, {"pytest>=7"}, "6.5 is below 7"},
        {{"pytest>=7.0"}, {"pytest>=7"}, py, {}, "7 and 7.0 are equal versions"},
        {{"pkg==1.0"}, {"pkg==1.0"}, py, {}, "same pin text"},
        {{"pkg==1.0"}, {"pkg==1.0.0"}, py, {"pkg==1.0"}, "pin texts differ"},
        {{"pkg==1.0"}, {"pkg>=2"}, py, {}, "actual minimum at least the pin"},
        {{"pkg==1.0"}, {"pkg>=0.9"}, py, {"pkg==1.0"}, "actual minimum below the pin"},
        {{"pkg==1.0"}, {"pkg<2"}, py, {"pkg==1.0"}, "no actual minimum"},
        {{"pkg>=1"}, {"pkg==2"}, py, {}, "an actual pin serves as minimum"},
        {{"pkg>=1"}, {"pkg!=1.5"}, py, {"pkg>=1"}, "!= is ignored"},
        {{"pkg~=1.4"}, {"pkg"}, py, {}, "~= is ignored"},
        {{"pkg===1.0"}, {"pkg"}, py, {}, "=== is no exact pin"},
        {{"pkg<2"}, {"pkg>=3"}, py, {}, "< is ignored"},
        {{"pkg[a]"}, {"pkg[a,b]>=1"}, py, {}, "expected extras are a subset"},
        {{"pkg[a,b]"}, {"pkg[a]"}, py, {"pkg[a,b]"}, "expected extras not a subset"},
        {{"pkg"}, {"pkg[a]"}, py, {}, "no expected extras"},
        {{"Foo_Bar>=1"}, {"foo-bar>=1"}, py, {}, "same canonical name"},
        {{"foo; sys_platform == 'win32'"}, {"foo"}, py, {}, "actual has no marker"},
        {{"foo"}, {"foo; sys_platform == 'win32'"}, py, {"foo"}, "linux: expected applies only"},
        {{"foo; sys_platform == 'win32'"},
         {"foo; sys_platform == 'win32'"},
         py,
         {},
         "equal markers"},
        {{"foo; sys_platform == 'win32'"},
         {"foo; sys_platform != 'linux'"},
         py,
         {},
         "holds where needed"},
        {{"foo; sys_platform != 'darwin'"},
         {"foo; sys_platform == 'linux'"},
         py,
         {"foo; sys_platform != \"darwin\""},
         "win32: expected holds, actual does not"},
        {{"foo; python_version >= '3.11'"},
         {"foo; python_version >= '3.12'"},
         py,
         {"foo; python_version >= \"3.11\""},
         "test version 3.11"},
        {{"foo; python_version < '3.11'"},
         {"foo; python_version >= '3.12'"},
         py,
         {},
         "expected never holds"},
        // Further cases.
        {{}, {"anything>=1"}, py, {}, "nothing expected"},
        {{"foo; python_version < '3'"}, {}, py, {"foo; python_version < \"3\""}, "name absent"},
        {{"a>=2", "b", "a>=3"}, {}, py, {"a>=2", "a>=3", "b"}, "grouped by name"},
        {{"pkg>=2"}, {"pkg>=1", "pkg>=2"}, py, {}, "the second actual entry covers"},
        {{"pkg>=2"}, {"pkg>=3", "pkg==1.*"}, py, {}, "a covering entry stands first"},
        {{"pytest"}, {"pytest; python_version >= '3.12'"}, py, {"pytest"}, "pytest only from 3.12"},
        {{"foo; platform_system == 'Windows'"},
         {"foo; sys_platform == 'linux'"},
         py,
         {},
         "Windows holds nowhere"},
        {{"foo; python_version == '3.11.2'"},
         {"foo; python_version != '3.11.2'"},
         ">=3.11.2",
         {"foo; python_version == \"3.11.2\""},
         "test version 3.11.2"},
        {{"foo; python_full_version == '3.11.2.0'"},
         {"foo; sys_platform == 'linux'"},
         ">=3.11.2",
         {"foo; python_full_version == \"3.11.2.0\""},
         "full version gets .0"},
        {{"foo; python_version >= '3.11'"},
         {"foo; python_version >= '3.12'"},
         "~=3.11",
         {},
         "no >= member: every environment is skipped"},
        {{"foo; python_version >= '3.11'"},
         {"foo; python_version >= '3.12'"},
         "",
         {},
         "empty requires-python: skipped environments"},
        {{"foo; os_name == 'nt'"},
         {"foo; sys_platform == 'linux'"},
         py,
         {},
         "a variable no environment has: skipped"},
        {{"foo; python_version == '3.11'"},
         {"foo; python_version == '3.11'"},
         "3.11",
         {},
         "equal markers never parse requires-python"},
        {{"foo"}, {"foo"}, "not a specifier", {}, "no marker test reaches requires-python"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requirements_not_satisfied_by(c.expected, c.actual, c.requires_python),
                  c.not_covered)
            << c.why;
    }
}

TEST(RequirementsNotSatisfiedBy, ErrorsPropagate) {
    struct ErrorCase {
        Strings expected;
        Strings actual;
        std::string requires_python;
        ErrorKind kind;
    };
    // The invalid actual text raises even with nothing expected, so every actual entry's syntax is
    // checked. The bad pin 1.* raises only here, where it is reached before the covering pkg>=3;
    // in the worked example with the order reversed it is never read. A bare 3.11 fails as a
    // specifier only once differing markers need evaluating.
    const ErrorCase cases[] = {
        {{}, {"not valid ;;"}, ">=3.11", ErrorKind::InvalidRequirement},
        {{"pkg>=2"}, {"pkg==1.*", "pkg>=3"}, ">=3.11", ErrorKind::InvalidVersion},
        {{"foo; python_version >= '3'"},
         {"foo; sys_platform == 'linux'"},
         "3.11",
         ErrorKind::InvalidSpecifier},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_kind([&] {
                      requirements_not_satisfied_by(c.expected, c.actual, c.requires_python);
                  }),
                  c.kind)
            << (c.actual.empty() ? "" : c.actual[0]);
    }
}

TEST(MarkerEnvironments, OnePerPlatformWithTheTestVersion) {
    // The environments come in the order linux, darwin, win32. python_full_version is the test
    // version with .0 appended, so 3.11.2 becomes 3.11.2.0.
    auto envs = generate_marker_environments(">=3.11.2,<4");
    ASSERT_EQ(envs.size(), 3u);
    const char* platforms[][2] = {{"linux", "Linux"}, {"darwin", "Darwin"}, {"win32", "Win32"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(envs[i].at("python_version"), "3.11.2");
        EXPECT_EQ(envs[i].at("python_full_version"), "3.11.2.0");
        EXPECT_EQ(envs[i].at("sys_platform"), platforms[i][0]);
        EXPECT_EQ(envs[i].at("platform_system"), platforms[i][1]);
    }
    // Without a >= member the specifier text is used unchanged: ==3.11 appears as the version, and
    // an empty specifier leaves python_full_version as just .0.
    EXPECT_EQ(generate_marker_environments("==3.11")[0].at("python_version"), "==3.11");
    EXPECT_EQ(generate_marker_environments("")[0].at("python_full_version"), ".0");
}

}  // namespace
}  // namespace brolt::config
