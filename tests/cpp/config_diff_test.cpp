/*
 * Checks diff_lists. It returns 0 when every entry of the expected list appears in the actual
 * list. Otherwise it returns 1 and prints one line with the key and both lists in Python's repr
 * form. An absent expected list counts as nothing expected, and an absent actual list prints as
 * None. compare passes the pyright exclude list as expected and the ruff list as actual, and
 * captures what is printed.
 */
#include <gtest/gtest.h>

#include "brolt/config.hpp"
#include "expect_error.hpp"

namespace brolt::config {
namespace {

// diff_lists over the exclude lists of a document: (result, printed line).
std::pair<int, std::string> compare(const std::string& document) {
    auto config = ProjectConfig::from_bytes(document);
    testing::internal::CaptureStdout();
    int result = diff_lists("tool.ruff.exclude", config.pyright_exclude(), config.ruff_exclude());
    return {result, testing::internal::GetCapturedStdout()};
}

TEST(DiffLists, ExpectedEntriesMustAllBePresent) {
    struct Case {
        const char* document;  // [tool.pyright] stands for expected, [tool.ruff] for actual
        int result;
        const char* printed;
    };
    // Only membership counts: in the first case the extra and repeated 'x' and the different order
    // still give 0.
    const Case cases[] = {
        {"[tool.pyright]\nexclude = ['build', 'dist']\n[tool.ruff]\nexclude = ['dist', 'x', "
         "'build', 'x']",
         0, ""},
        {"[tool]", 0, ""},
        {"[tool.pyright]\nexclude = []\n[tool.ruff]", 0, ""},
        {"[tool.ruff]\nexclude = ['anything']", 0, ""},
        {"[tool.pyright]\nexclude = ['build', 'dist']\n[tool.ruff]", 1,
         "tool.ruff.exclude: expected ['build', 'dist'], got None\n"},
        {"[tool.pyright]\nexclude = ['build', 'dist']\n[tool.ruff]\nexclude = ['dist']", 1,
         "tool.ruff.exclude: expected ['build', 'dist'], got ['dist']\n"},
        {"[tool.pyright]\nexclude = [\"it's\"]\n[tool.ruff]\nexclude = []", 1,
         "tool.ruff.exclude: expected [\"it's\"], got []\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare(c.document), std::make_pair(c.result, std::string(c.printed)))
            << c.document;
    }
}

TEST(DiffLists, EntriesThatCannotBeSetMembersAreTypeErrors) {
    // The nested list cannot be a set member, so the call raises even though there is no ruff
    // list.
    auto config = ProjectConfig::from_bytes("[tool.pyright]\nexclude = [['a']]\n[tool.ruff]");
    EXPECT_EQ(error_line([&] {
                  diff_lists("tool.pyright.exclude", config.pyright_exclude(),
                             config.ruff_exclude());
              }),
              "TypeError: unhashable type: 'list'");
}

}  // namespace
}  // namespace brolt::config
