/*
 * Checks how Version::parse normalises each accepted spelling and which text it refuses. It also
 * checks the total order and equality between versions, and the prerelease, dev and post flags.
 */
#include "brolt/pep/version.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brolt/util/errors.hpp"
#include "expect_error.hpp"

namespace brolt::pep {
namespace {

TEST(PepVersion, NormalisesEverySpellingPythonPackagingAccepts) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Shown spellings: a leading v is dropped, zero padding is stripped and a zero epoch is
    // removed. alpha, beta, c, pre and preview become a, b, rc, rc and rc. A missing number
    // becomes 0, and "-1", "rev" and "r" mark post releases. Local labels are lowercased, with '-'
    // and '_' turned into '.' and zeros stripped from numeric parts. A 23-digit component must
    // come back with every digit.
    const Case cases[] = {
        {"1.0", "1.0"},
        {" \t1.0\n", "1.0"},
        {"\xc2\xa0"
         "1.0\xe3\x80\x80",
         "1.0"},  // no-break and ideographic spaces
        {"v1.0", "1.0"},
        {"V1.0", "1.0"},
        {"01.002.0", "1.2.0"},
        {"0!1.0", "1.0"},
        {"2!1.0", "2!1.0"},
        {"1.0alpha1", "1.0a1"},
        {"1.0-BETA.2", "1.0b2"},
        {"1.0c3", "1.0rc3"},
        {"1.0pre", "1.0rc0"},
        {"1.0preview_4", "1.0rc4"},
        {"1.0a.", "1.0a0"},
        {"1.0-1", "1.0.post1"},
        {"1.0rev", "1.0.post0"},
        {"1.0.r-5", "1.0.post5"},
        {"1.0-dev", "1.0.dev0"},
        {"1.0dev7", "1.0.dev7"},
        {"1.0+AbC.01-x_2", "1.0+abc.1.x.2"},
        {"1!2.3rc4.post5.dev6+local.7", "1!2.3rc4.post5.dev6+local.7"},
        {"99999999999999999999999.1", "99999999999999999999999.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Version::parse(c.text).str(), c.expected) << c.text;
}

TEST(PepVersion, RejectsWhatIsNotAVersion) {
    // Refused forms include trailing separators, an empty local part, two prerelease tags, dev
    // before post, and a wildcard.
    for (const char* text : {"", " ", "1..0", ".1", "1.", "1.0-", "a1", "1.0+", "1.0+a..b", "1.0ab",
                             "1.0.dev1.post1", "1!", "!1", "1.0 1", "v", "1.0.*"}) {
        EXPECT_EQ(error_line([&] { Version::parse(text); }),
                  "InvalidVersion: Invalid version: '" + std::string(text) + "'");
    }
    // try_parse gives an empty result where parse would throw.
    EXPECT_FALSE(Version::try_parse("1.0-"));
    EXPECT_TRUE(Version::try_parse("1.0-1"));
}

TEST(PepVersion, OrdersAsPep440) {
    // Each strictly below the next.
    const std::vector<std::string> ascending = {
        "0.dev0",         "0",         "1.0.dev1",    "1.0a1.dev1", "1.0a1",
        "1.0a1.post1",    "1.0a2",     "1.0b1",       "1.0rc1",     "1.0",
        "1.0+abc",        "1.0+abc.1", "1.0+1",       "1.0+2",      "1.0+10",
        "1.0.post1.dev1", "1.0.post1", "1.0.post1+x", "1.0.1",      "1.1.dev0",
        "10.0",           "1!0.1",
    };
    // Each neighbouring pair is checked with both < and >. In the list, dev comes below a
    // prerelease, which comes below the release, then local, then post. Numeric local parts rank
    // above words ("1.0+abc.1" below "1.0+1") and compare as numbers (2 below 10). Epoch 1
    // outranks all of epoch 0.
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        const Version lower = Version::parse(ascending[i]);
        const Version higher = Version::parse(ascending[i + 1]);
        EXPECT_LT(lower, higher) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(higher, lower) << ascending[i + 1] << " > " << ascending[i];
    }
}

TEST(PepVersion, EqualityIgnoresSpellingAndTrailingZeros) {
    const std::pair<const char*, const char*> equal[] = {
        {"1", "1.0.0"},         {"0", "0.0"},        {"1.0a", "1.0alpha0"}, {"1.0-1", "1.0.post1"},
        {"1.0+ABC", "1.0+abc"}, {"1.0+01", "1.0+1"}, {"0!1", "1"},
    };
    for (const auto& [a, b] : equal) EXPECT_EQ(Version::parse(a), Version::parse(b)) << a;
    // A local label of "0" still differs from having no local label.
    EXPECT_NE(Version::parse("1.0"), Version::parse("1.0+0"));
}

TEST(PepVersion, KnowsItsKind) {
    EXPECT_TRUE(Version::parse("1.0a1").is_prerelease());
    EXPECT_TRUE(Version::parse("1.0.dev1").is_prerelease());
    // A dev build of a post release counts as a dev release, while a plain post release is not a
    // prerelease.
    EXPECT_TRUE(Version::parse("1.0.post1.dev1").is_devrelease());
    EXPECT_FALSE(Version::parse("1.0.post1").is_prerelease());
    EXPECT_TRUE(Version::parse("1.0.post1").is_postrelease());
}

}  // namespace
}  // namespace brolt::pep
