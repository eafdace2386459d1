#include "brolt/util/paths.hpp"

#include <gtest/gtest.h>

namespace brolt {
namespace {

TEST(NormalizePath, MatchesPythonsNormpath) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "."},
        {".", "."},
        {"/", "/"},
        {"//", "//"},
        {"///", "/"},
        {"/w/sub", "/w/sub"},
        {"/w//sub/./", "/w/sub"},
        {"/w/link/..", "/w"},
        {"/..", "/"},
        {"/../a", "/a"},
        {"a/../..", ".."},
        {"../a/./b/", "../a/b"},
        {"a/b/../../c", "c"},
        {"~/x", "~/x"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(normalize_path(path), expected) << path;
}

TEST(AbsolutePath, JoinsToTheWorkingDirectory) {
    std::string cwd = current_directory().string();
    EXPECT_EQ(absolute_path(""), cwd);
    EXPECT_EQ(absolute_path("."), cwd);
    EXPECT_EQ(absolute_path("sub/../x"), cwd + "/x");
    EXPECT_EQ(absolute_path("/tmp//y/"), "/tmp/y");
}

}  // namespace
}  // namespace brolt
