/*
 * Exercises Specifier and SpecifierSet. Parsing keeps each operator and version text as written,
 * trimmed of surrounding space, and rejects any operator and version pairing that is not allowed.
 * contains() is checked against both a parsed Version and raw text, with an optional prerelease
 * flag. Equality follows meaning rather than spelling, and a set keeps its members in written
 * order while str() sorts them. An empty set contains everything.
 */
#include "brolt/pep/specifier.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "brolt/util/errors.hpp"
#include "expect_error.hpp"

namespace brolt::pep {
namespace {

TEST(PepSpecifier, KeepsOperatorAndVersionAsWritten) {
    struct Case {
        std::string text;
        std::string op;
        std::string version;
    };
    // Space after the operator is dropped and a leading "v" is kept. "====1" reads as "==="
    // followed by the version "=1", because arbitrary equality takes everything after its three
    // characters.
    const Case cases[] = {
        {">=1.0", ">=", "1.0"},       {" == 1.4.* ", "==", "1.4.*"},
        {"~=v2.2.0", "~=", "v2.2.0"}, {"!=1.0+Local", "!=", "1.0+Local"},
        {"<1!2", "<", "1!2"},         {"===  foo-bar", "===", "foo-bar"},
        {"====1", "===", "=1"},       {">1.0-1", ">", "1.0-1"},
    };
    for (const auto& c : cases) {
        const Specifier s = Specifier::parse(c.text);
        EXPECT_EQ(s.op(), c.op) << c.text;
        EXPECT_EQ(s.version(), c.version) << c.text;
        EXPECT_EQ(s.str(), c.op + c.version) << c.text;
    }
}

TEST(PepSpecifier, RejectsWhatEachOperatorDoesNotAllow) {
    // Every input fails with the same message quoting it whole. "~=1" has too few components, ".*"
    // suits only == and !=, and ">= 1.0;" and "== 1.0 1" show that nothing may follow the version.
    for (const char* text : {"", "1.0", "=1.0", "=>1.0", ">=1.0.*", "<1.0+local", "~=1", "~=1.0.*",
                             "==1.0a1.*", "===", "=== ", "== 1.0 1", ">= 1.0;"}) {
        EXPECT_EQ(error_line([&] { Specifier::parse(text); }),
                  "InvalidSpecifier: Invalid specifier: '" + std::string(text) + "'");
    }
}

TEST(PepSpecifier, MatchesVersionsAsPep440Says) {
    struct Case {
        std::string specifier;
        std::string version;
        bool expected;
    };
    // Worked cases: "==1.0" matches "1.0+local" because a specifier without a local label ignores
    // one, but "==1.0+local" does not match "1.0". "~=1.4.5" needs at least 1.4.5 within 1.4.*, so
    // "1.5.0.dev0" fails. "<1.0" refuses the prerelease "1.0rc1", while "<1.0rc2" accepts it.
    // ">1.0" refuses post and local versions of 1.0 itself.
    const Case cases[] = {
        {"==1.0", "1.0.0", true},          {"==1.0", "1.0+local", true},
        {"==1.0+local", "1.0", false},     {"==1.0+local", "1.0+LOCAL", true},
        {"==1.0.*", "1.0.5a1", true},      {"==1.0.*", "1.1.dev0", false},
        {"==1.*", "1.0.dev0", true},       {"!=1.0.*", "1.0.post1", false},
        {"!=1.0", "1.0+x", false},         {"~=1.4.5", "1.4.9", true},
        {"~=1.4.5", "1.5.0.dev0", false},  {"~=1.4.5", "1.4.4", false},
        {"~=1.4", "1.99", true},           {"~=1.4", "2.0.dev0", false},
        {"<1.0", "1.0rc1", false},         {"<1.0", "0.9", true},
        {"<1.0rc2", "1.0rc1", true},       {"<1.0.post2", "1.0.post1", true},
        {"<0", "0.dev0", false},           {"<=1.0", "1.0+local", true},
        {"<=1.0", "1.0.post1", false},     {">1.0", "1.0.post1", false},
        {">1.0", "1.0+local", false},      {">1.0", "1.0.1.dev0", true},
        {">1.0a1", "1.0a1.post1", false},  {">1.0a1", "1.0a2.dev0", true},
        {">1.0.post1", "1.0.post2", true}, {">1.0.post1", "1.0.post1+x", false},
        {">1.0.dev1", "1.0.dev2", true},   {">=1.0", "1.0+x", true},
        {"===1.0", "1.0", true},           {"===1.0", "1.0.0", false},
    };
    for (const auto& c : cases) {
        const Specifier s = Specifier::parse(c.specifier);
        // Both overloads, one taking a parsed Version and one taking raw text, must give the same
        // answer for every case.
        EXPECT_EQ(s.contains(Version::parse(c.version)), c.expected)
            << c.specifier << " " << c.version;
        EXPECT_EQ(s.contains(std::string_view(c.version)), c.expected)
            << c.specifier << " " << c.version;
    }
}

TEST(PepSpecifier, PrereleasesAreRejectedOnlyWhenAskedTo) {
    // Without the flag the prerelease 2.0a1 is accepted. Passing false refuses it, even under
    // "===" with matching text.
    const Specifier s = Specifier::parse(">=1.0");
    const Version pre = Version::parse("2.0a1");
    EXPECT_TRUE(s.contains(pre));
    EXPECT_TRUE(s.contains(pre, true));
    EXPECT_FALSE(s.contains(pre, false));
    EXPECT_FALSE(Specifier::parse("===2.0a1").contains(std::string_view("2.0a1"), false));
}

TEST(PepSpecifier, TextThatIsNotAVersionMatchesOnlyArbitraryEquality) {
    // Text that is not a version fails every operator except "===". That operator ignores case
    // ("Foo" matches "fOO") but does not trim, so " 1.0" fails.
    EXPECT_FALSE(Specifier::parse(">=1").contains(std::string_view("not a version")));
    EXPECT_TRUE(Specifier::parse("===Foo").contains(std::string_view("fOO")));
    EXPECT_FALSE(Specifier::parse("===1.0").contains(std::string_view(" 1.0")));
}

TEST(PepSpecifier, EqualWhenTheyMeanTheSame) {
    // Ordinary operators compare parsed versions ("1.0" equals "1.0.0"). "~=", ".*" and "==="
    // depend on the written length, so the pairs that differ only in trailing zeros are not equal.
    EXPECT_EQ(Specifier::parse("==1.0"), Specifier::parse("== 1.0.0"));
    EXPECT_EQ(Specifier::parse(">=v1.0a"), Specifier::parse(">=1.0a0"));
    EXPECT_FALSE(Specifier::parse("~=1.0") == Specifier::parse("~=1.0.0"));
    EXPECT_FALSE(Specifier::parse("==1.0.*") == Specifier::parse("==1.0.0.*"));
    EXPECT_FALSE(Specifier::parse("===1.0") == Specifier::parse("===1.0.0"));
}

TEST(PepSpecifierSet, KeepsMembersInWrittenOrder) {
    // Empty pieces between commas are skipped. members() keeps order and both ">=1.0" and ">=1",
    // whereas str() keeps one of the equal pair (">=1") and sorts by text.
    const SpecifierSet set = SpecifierSet::parse(" >=1.0 , ,==2.0,<3,>=1 ,");
    std::vector<std::string> members;
    for (const Specifier& s : set.members()) members.push_back(s.str());
    EXPECT_EQ(members, (std::vector<std::string>{">=1.0", "==2.0", "<3", ">=1"}));
    EXPECT_EQ(set.str(), "<3,==2.0,>=1");
}

TEST(PepSpecifierSet, EmptyTextGivesTheEmptySet) {
    // Every spelling of nothing gives a set that accepts anything, prereleases included, unless
    // false is passed.
    for (const char* text : {"", " ", ",", " , ,"}) {
        const SpecifierSet set = SpecifierSet::parse(text);
        EXPECT_TRUE(set.empty()) << text;
        EXPECT_EQ(set.str(), "");
        EXPECT_TRUE(set.contains(Version::parse("1.0a1")));
        EXPECT_FALSE(set.contains(Version::parse("1.0a1"), false));
        EXPECT_TRUE(set.contains(std::string_view("anything")));
    }
}

TEST(PepSpecifierSet, ReportsTheInvalidMember) {
    EXPECT_EQ(error_line([] { SpecifierSet::parse(">=1.0, >=x"); }),
              "InvalidSpecifier: Invalid specifier: '>=x'");
}

TEST(PepSpecifierSet, ContainsWhatEveryMemberContains) {
    // "1.6rc1" passes because no flag is given. "garbage" fails because ">=1.0" cannot match text
    // that is not a version. In the second set "1.0" satisfies both members, but "1.0.0" fails the
    // "===" member.
    const SpecifierSet set = SpecifierSet::parse(">=1.0,!=1.5.*,<2");
    EXPECT_TRUE(set.contains(Version::parse("1.4")));
    EXPECT_FALSE(set.contains(Version::parse("1.5.1")));
    EXPECT_FALSE(set.contains(Version::parse("2.0")));
    EXPECT_TRUE(set.contains(Version::parse("1.6rc1")));
    EXPECT_FALSE(set.contains(Version::parse("1.6rc1"), false));
    EXPECT_FALSE(set.contains(std::string_view("garbage")));
    const SpecifierSet arbitrary = SpecifierSet::parse("===1.0,>=1");
    EXPECT_TRUE(arbitrary.contains(std::string_view("1.0")));
    EXPECT_FALSE(arbitrary.contains(std::string_view("1.0.0")));
}

}  // namespace
}  // namespace brolt::pep
