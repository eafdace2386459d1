/*
 * Checks pep::Marker, which parses environment markers as used in Python requirement strings.
 * parse builds a normalised form that str prints and equality compares. Malformed text raises
 * InvalidMarker with a caret under the failing position. evaluate tests the marker against an
 * Environment that maps variable names to strings. kLinux is the shared environment, and cases
 * copy it to add or change variables.
 */
#include "brolt/pep/marker.hpp"

#include <gtest/gtest.h>

#include <string>

#include "brolt/util/errors.hpp"
#include "expect_error.hpp"

namespace brolt::pep {
namespace {

const Environment kLinux = {
    {"implementation_name", "cpython"},
    {"implementation_version", "3.11.4"},
    {"os_name", "posix"},
    {"platform_machine", "x86_64"},
    {"platform_release", "6.1.0"},
    {"platform_system", "Linux"},
    {"platform_version", "#1 SMP"},
    {"python_full_version", "3.11.4"},
    {"platform_python_implementation", "CPython"},
    {"python_version", "3.11"},
    {"sys_platform", "linux"},
};

TEST(PepMarker, NormalisesSpacingQuotesVariablesAndParentheses) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"python_version>='3.8'", "python_version >= \"3.8\""},
        {"os.name == 'nt'", "os_name == \"nt\""},
        {"platform.python_implementation=='PyPy'", "platform_python_implementation == \"PyPy\""},
        {"python_implementation=='PyPy'", "platform_python_implementation == \"PyPy\""},
        {"'a\"b' in platform_version", "'a\"b' in platform_version"},
        {"'x'not\t in extras", "\"x\" not in extras"},
        {"(os_name == 'a')", "os_name == \"a\""},
        {"((os_name == 'a' or os_name == 'b')) and (sys_platform == 'c')",
         "(os_name == \"a\" or os_name == \"b\") and sys_platform == \"c\""},
        {"os_name == 'a' and (sys_platform == 'b' or (extra == 'c'))",
         "os_name == \"a\" and (sys_platform == \"b\" or extra == \"c\")"},
        {"extra == 'Foo.Bar__baz'", "extra == \"foo-bar-baz\""},
        {"'Foo_Bar' in dependency_groups", "\"foo-bar\" in dependency_groups"},
        {"os_name == '\\x41\\n\\101\\u00e9\\q'", "os_name == \"A\n\x41\xc3\xa9\\q\""},
        {"os_name == 'a\\\nb'", "os_name == \"ab\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Marker::parse(c.text).str(), c.expected) << c.text;
}

TEST(PepMarker, EqualByNormalisedForm) {
    EXPECT_EQ(Marker::parse("os.name=='a'"), Marker::parse("(os_name == \"a\")"));
    EXPECT_FALSE(Marker::parse("os_name == 'a'") == Marker::parse("os_name == 'b'"));
}

TEST(PepMarker, RejectsMalformedMarkers) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "Expected a marker variable or quoted string"},
        {"os_name", "Expected marker operator"},
        {"os_name = 'a'", "Expected marker operator"},
        {"os_name == a", "Expected a marker variable or quoted string"},
        {"os_name == 'a", "Expected a marker variable or quoted string"},
        {"python_version2 == '1'", "Expected a marker variable or quoted string"},
        {"os_name == 'a' and", "Expected a marker variable or quoted string"},
        {"os_name == 'a' xor os_name == 'b'", "Expected end of marker expression"},
        {"(os_name == 'a'", "Expected matching RIGHT_PARENTHESIS for LEFT_PARENTHESIS"},
        {"os_name not'a'", "Expected whitespace after 'not'"},
        {"os_name not 'a'", "Expected 'in' after 'not'"},
        {"os_name not == 'a'", "Expected 'in' after 'not'"},
        {"os_name == 'a\nb'", "Invalid quoted string"},
        {"os_name == '\\x4'", "Invalid quoted string"},
        {"os_name == 'a\\'", "Invalid quoted string"},
    };
    for (const auto& c : cases) {
        const std::string line = error_line([&] { Marker::parse(c.text); });
        // Only the prefix is compared, since the full text adds the marker and a caret line.
        EXPECT_TRUE(line.starts_with("InvalidMarker: " + std::string(c.message))) << line;
    }
}

TEST(PepMarker, ErrorPointsAtTheProblem) {
    // The input is 17 characters long and is indented by 4, so the caret sits at column 21, just
    // past the trailing or where a term was expected.
    EXPECT_EQ(error_line([] { Marker::parse("os_name == 'a' or"); }),
              "InvalidMarker: Expected a marker variable or quoted string\n"
              "    os_name == 'a' or\n"
              "                     ^");
}

TEST(PepMarker, LimitsNesting) {
    const std::string inner = "os_name == 'a'";
    const std::string deepest = std::string(200, '(') + inner + std::string(200, ')');
    // 200 levels are accepted and all collapse away; one more level is over the limit.
    EXPECT_EQ(Marker::parse(deepest).str(), "os_name == \"a\"");
    const std::string too_deep = "(" + deepest + ")";
    EXPECT_THROW(Marker::parse(too_deep), Error);
    // Far deeper input fails the same way instead of exhausting the stack.
    EXPECT_THROW(Marker::parse(std::string(1'000'000, '(')), Error);
}

TEST(PepMarker, EvaluatesAgainstTheGivenEnvironment) {
    struct Case {
        std::string text;
        bool expected;
    };
    // When the left side is a variable, the right side is taken as text even if it names a
    // variable, so os_name == sys_platform is false. When the left side is quoted, the right
    // side's text is looked up as a variable, so 'linux' == 'sys_platform' is true. extra reads as
    // empty when kLinux lacks it. For values that do not parse as versions, <, <=, > and > only
    // held here when both sides were equal.
    const Case cases[] = {
        {"python_version >= '3.8'", true},
        {"python_version < '3.10'", false},
        {"python_version == '3.*'", true},
        {"python_full_version ~= '3.11.0'", true},
        {"'3.12' > python_version", true},
        {"python_version === '3.11'", true},
        {"python_version < 'abc'", false},
        {"python_version <= 'abc'", false},
        {"sys_platform == 'linux' and os_name == 'posix'", true},
        {"sys_platform == 'win32' or os_name == 'posix' and platform_system == 'Linux'", true},
        {"(sys_platform == 'win32' or os_name == 'posix') and platform_system == 'Darwin'", false},
        {"'lin' in sys_platform", true},
        {"'win' not in sys_platform", true},
        {"os_name <= 'posix'", true},
        {"os_name < 'zzz'", false},
        {"extra == ''", true},
        {"'linux' == 'sys_platform'", true},
        {"os_name == sys_platform", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Marker::parse(c.text).evaluate(kLinux), c.expected) << c.text;
}

TEST(PepMarker, NormalisesTheExtraItCompares) {
    Environment environment = kLinux;
    // Both sides are normalised as names, so Foo.Bar and foo_bar both become foo-bar.
    environment["extra"] = "Foo.Bar";
    EXPECT_TRUE(Marker::parse("extra == 'foo_bar'").evaluate(environment));
    EXPECT_FALSE(Marker::parse("extra == 'foo'").evaluate(environment));
}

TEST(PepMarker, RepairsAnUntaggedPythonVersion) {
    Environment environment = kLinux;
    // 3.13.1+ does not parse as a version on its own, yet the comparison still succeeds.
    environment["python_full_version"] = "3.13.1+";
    EXPECT_TRUE(Marker::parse("python_full_version >= '3.13.1'").evaluate(environment));
}

TEST(PepMarker, ReportsUndefinedComparisonsAndMissingVariables) {
    struct Case {
        std::string text;
        ErrorKind kind;
    };
    // ~= and === have no meaning for os_name. extras is not given a default the way extra is, and
    // in 'a' == 'b' the quoted b is looked up as a variable name.
    const Case cases[] = {
        {"os_name ~= 'posix'", ErrorKind::ValueError},
        {"os_name === 'posix'", ErrorKind::ValueError},
        {"'a' in extras", ErrorKind::KeyError},
        {"'a' == 'b'", ErrorKind::KeyError},
        // Every comparison is evaluated, even when the result is known.
        {"os_name == 'nt' and os_name ~= 'x'", ErrorKind::ValueError},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_kind([&] { Marker::parse(c.text).evaluate(kLinux); }), c.kind) << c.text;
    }
    EXPECT_EQ(error_line([] { Marker::parse("os_name == 'posix'").evaluate({}); }),
              "KeyError: 'os_name'");
    Environment with_extras = kLinux;
    // extras given as a plain string still raises.
    with_extras["extras"] = "a";
    EXPECT_THROW(Marker::parse("'a' in extras").evaluate(with_extras), Error);
}

TEST(PepMarker, CannotWriteAValueHoldingBothQuotes) {
    // The value holds both quote characters, so parse accepts it but str finds no quote to wrap it
    // in.
    const Marker marker = Marker::parse("os_name == '\\x27\"'");
    EXPECT_EQ(error_kind([&] { (void)marker.str(); }), ErrorKind::ValueError);
}

}  // namespace
}  // namespace brolt::pep
