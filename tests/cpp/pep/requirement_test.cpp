/*
 * Checks what Requirement::parse reads from a dependency specifier: the name, extras, specifier
 * set, URL and marker. It also checks the normalised text that str() writes back, the
 * InvalidRequirement message for each kind of malformed input, and that very long input either
 * parses or throws Error. The last test checks canonicalize_name on its own. The helper
 * member_texts lists a set's members in stored order, so tests can tell written order apart from
 * the sorted order that str() produces.
 */
#include "brolt/pep/requirement.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "brolt/pep/names.hpp"
#include "brolt/util/errors.hpp"
#include "expect_error.hpp"

namespace brolt::pep {
namespace {

// Collects the text of each member in the order members() yields it, which is the order written;
// SpecifierSet::str() sorts instead.
std::vector<std::string> member_texts(const SpecifierSet& set) {
    std::vector<std::string> out;
    for (const Specifier& s : set.members()) out.push_back(s.str());
    return out;
}

TEST(PepRequirement, ReadsEveryPart) {
    const Requirement r = Requirement::parse(
        " requests [ socks , security,socks ] >= 2.8.1 , == 2.8.* ; python_version < '2.7'");
    EXPECT_EQ(r.name, "requests");
    // Extras are deduplicated and sorted, so " socks , security,socks " gives security then socks.
    EXPECT_EQ(r.extras, (std::vector<std::string>{"security", "socks"}));
    EXPECT_EQ(member_texts(r.specifier), (std::vector<std::string>{">=2.8.1", "==2.8.*"}));
    EXPECT_FALSE(r.url);
    ASSERT_TRUE(r.marker);
    EXPECT_EQ(r.marker->str(), "python_version < \"2.7\"");
    // str() sorts the specifiers ("==2.8.*" before ">=2.8.1"), writes "; " before the marker when
    // there is no URL, and rewrites the marker's single quotes as double quotes.
    EXPECT_EQ(r.str(), "requests[security,socks]==2.8.*,>=2.8.1; python_version < \"2.7\"");
}

TEST(PepRequirement, WritesTheNormalisedForm) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // "name>=1.0,>=1" keeps one member because the two compare equal. Extras keep their case, so
    // "B" stays while the repeated "a" goes. After a URL, a semicolon counts only when whitespace
    // comes before it; otherwise ";os_name=='a'" stays part of the URL. An extra's marker value is
    // normalised ("Test_X" to "test-x"). The no-break space before "1" is treated as whitespace,
    // while "===café" is kept exactly as written.
    const Case cases[] = {
        {"Foo_Bar", "Foo_Bar"},
        {"name (>=1, <2)", "name<2,>=1"},
        {"name()", "name"},
        {"name>=1,", "name>=1"},
        {"name>=1.0,>=1", "name>=1"},
        {"name[B,a,a]", "name[B,a]"},
        {"name[]", "name"},
        {"name@https://x.org/a.whl", "name @ https://x.org/a.whl"},
        {"name @ https://x.org/a.whl ; os_name=='a'",
         "name @ https://x.org/a.whl ; os_name == \"a\""},
        {"name @ https://x.org/a.whl;os_name=='a'", "name @ https://x.org/a.whl;os_name=='a'"},
        {"name>=\xc2\xa0"
         "1",
         "name>=1"},
        {"name===caf\xc3\xa9,>=1", "name===caf\xc3\xa9,>=1"},
        {"name ; extra == 'Test_X'", "name; extra == \"test-x\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Requirement::parse(c.text).str(), c.expected) << c.text;
}

TEST(PepRequirement, RejectsMalformedRequirements) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Each message is matched as a prefix of the error line after "InvalidRequirement: ", so any
    // text that follows it is not checked.
    const Case cases[] = {
        {"", "Expected package name at the start of dependency specifier"},
        {"-name", "Expected package name at the start of dependency specifier"},
        {"name-", "Expected semicolon (after name with no version specifier) or end"},
        {"name[a b]", "Expected comma between extra names"},
        {"name[a,]", "Expected extra name after comma"},
        {"name[a", "Expected matching RIGHT_BRACKET for LEFT_BRACKET, after extras"},
        {"name (>=1", "Expected matching RIGHT_PARENTHESIS for LEFT_PARENTHESIS"},
        {"name>=1,,<2",
         "Expected comma (within version specifier), semicolon (after version "
         "specifier) or end"},
        {"name>=1.0.*", ".* suffix can only be used with `==` or `!=` operators"},
        {"name==1.0a1.*", ".* suffix cannot be used with pre-release"},
        {"name<1.0+local", "Local version label can only be used with `==` or `!=` operators"},
        {"name @", "Expected URL after @"},
        {"name @ https://x\xc2\xa0;", "Expected whitespace after URL"},
        {"name @ https://x os_name", "Expected semicolon (after URL and whitespace) or end"},
        {"name; os_name == 'a' )", "Expected end of dependency specifier"},
        {"name; os_name", "Expected marker operator"},
        {"name===a,,b", "Invalid specifier: 'b'"},
    };
    for (const auto& c : cases) {
        // Runs the parse and keeps the one-line text of whatever error it raised.
        const std::string line = error_line([&] { Requirement::parse(c.text); });
        EXPECT_TRUE(line.starts_with("InvalidRequirement: " + std::string(c.message))) << line;
    }
}

// Ten thousand members and ten thousand "and" clauses must parse in full. A hundred thousand
// opening parentheses, and a hundred-thousand-letter name ending in '-', must both end in a thrown
// Error.
TEST(PepRequirement, LongInputParsesOrFailsWithoutCrashing) {
    std::string many = "name";
    // The first pass appends ">=1" with no comma and each later pass ",>=1", giving exactly 10,000
    // members.
    for (int i = 0; i < 10'000; ++i) many += i ? ",>=1" : ">=1";
    EXPECT_EQ(Requirement::parse(many).specifier.members().size(), 10'000u);
    std::string marker = "name; os_name == 'a'";
    for (int i = 0; i < 10'000; ++i) marker += " and os_name == 'a'";
    EXPECT_TRUE(Requirement::parse(marker).marker);
    EXPECT_THROW(Requirement::parse("name;" + std::string(100'000, '(')), Error);
    EXPECT_THROW(Requirement::parse(std::string(100'000, 'a') + "-"), Error);
}

// Names are lowercased and each run of '-', '_' or '.' becomes a single '-' ("Foo__Bar-.-baz"
// gives "foo-bar-baz"). Separators at either end are kept ("-a_" gives "-a-"), and the empty name
// stays empty.
TEST(PepNames, CanonicalizesAsPep503) {
    const std::pair<const char*, const char*> cases[] = {
        {"Django", "django"},
        {"oslo.concurrency", "oslo-concurrency"},
        {"Foo__Bar-.-baz", "foo-bar-baz"},
        {"-a_", "-a-"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(canonicalize_name(name), expected) << name;
}

}  // namespace
}  // namespace brolt::pep
