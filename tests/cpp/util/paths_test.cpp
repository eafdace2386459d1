/*
 * Checks normalize_path, absolute_path and real_path against how Python's os.path functions
 * behave. The RealPath fixture builds the tree of links described below inside the temporary
 * directory and resolves root_ first. Every expected result is therefore built on the resolved
 * root.
 */
#include "brolt/util/paths.hpp"

#include <gtest/gtest.h>

#include <string>

#include "expect_error.hpp"
#include "temp_dir.hpp"

namespace brolt {
namespace {

TEST(NormalizePath, MatchesPythonsNormpath) {
    // Empty becomes ".". Exactly two leading slashes are kept, while three collapse to one. ".."
    // at the root is dropped but kept above a relative start, and "~" is left unexpanded.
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
    // Relative input is joined to the working directory and normalised, while absolute input is
    // only normalised.
    EXPECT_EQ(absolute_path(""), cwd);
    EXPECT_EQ(absolute_path("."), cwd);
    EXPECT_EQ(absolute_path("sub/../x"), cwd + "/x");
    EXPECT_EQ(absolute_path("/tmp//y/"), "/tmp/y");
}

// A tree of links, resolved the way os.path.realpath resolves it:
//   dir/sub/            file
//   to_dir -> dir       abs_dir -> <root>/dir     chain -> to_dir
//   to_sub -> dir/sub   dir/sub/up -> ../..       store/  (no env inside)
//   .venv -> store/env  to_store -> store         proc -> /proc/self/cwd
class RealPath : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        // The temporary directory may itself be reached through a link, so expectations start from
        // its resolved form.
        real_root_ = std::filesystem::canonical(root_).string();
        std::filesystem::create_directories("dir/sub");
        std::filesystem::create_directory("store");
        write("file");
        link("dir", "to_dir");
        link(real_root_ + "/dir", "abs_dir");
        link("to_dir", "chain");
        link("dir/sub", "to_sub");
        // From dir/sub, "../.." points back at the root.
        link("../..", "dir/sub/up");
        // store/env does not exist, so .venv is a dangling link.
        link("store/env", ".venv");
        link("store", "to_store");
        // /proc/self/cwd resolves to this process's working directory, which is the root.
        link("/proc/self/cwd", "proc");
    }

    static void link(const std::string& target, const std::string& name) {
        std::filesystem::create_symlink(target, name);
    }

    std::string real_root_;
};

TEST_F(RealPath, FollowsEveryLinkAsPythonDoes) {
    // Each expected value is appended to real_root_, so "" means the root itself. Parts that do
    // not exist are kept as written, even past a plain file. "/to_sub/.." resolves the link before
    // stepping up, giving "/dir" and not the root.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"/dir/sub", "/dir/sub"},
        {"/missing/x", "/missing/x"},
        {"/file/x", "/file/x"},
        {"/to_dir/sub", "/dir/sub"},
        {"/to_dir", "/dir"},
        {"/abs_dir/sub", "/dir/sub"},
        {"/chain/sub", "/dir/sub"},
        {"/.venv", "/store/env"},
        {"/.venv/bin/python", "/store/env/bin/python"},
        {"/to_store/env", "/store/env"},
        {"/to_sub/..", "/dir"},
        {"/to_sub/../..", ""},
        {"/dir/sub/up/to_dir", "/dir"},
        {"/proc", ""},
        {"/./dir//sub/.", "/dir/sub"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(real_path(real_root_ + path), real_root_ + expected) << path;
    }
}

TEST_F(RealPath, RootAndItsParentAreTheRoot) {
    // ".." above "/" stays "/".
    EXPECT_EQ(real_path("/"), "/");
    EXPECT_EQ(real_path("/.."), "/");
}

TEST_F(RealPath, FollowsAChainOfFortyLinks) {
    // Following link39 back to dir takes forty hops, and this must still resolve.
    link("dir", "link0");
    for (int i = 1; i < 40; ++i) link("link" + std::to_string(i - 1), "link" + std::to_string(i));
    EXPECT_EQ(real_path(real_root_ + "/link39"), real_root_ + "/dir");
}

TEST_F(RealPath, LoopsAndLongerChainsRaiseTheOsErrorForTooManyLinks) {
    // A link to itself, a two-link loop (also reached with a trailing part) and a chain of 41 hops
    // each raise errno 40 naming the full path given.
    link("self", "self");
    link("loop_b", "loop_a");
    link("loop_a", "loop_b");
    link("dir", "link0");
    for (int i = 1; i <= 40; ++i) link("link" + std::to_string(i - 1), "link" + std::to_string(i));
    for (const char* name : {"/self", "/loop_a", "/loop_b/x", "/link40"}) {
        std::string path = real_root_ + name;
        EXPECT_EQ(error_line([&] { real_path(path); }),
                  "OSError: [Errno 40] Too many levels of symbolic links: '" + path + "'");
    }
}

}  // namespace
}  // namespace brolt
