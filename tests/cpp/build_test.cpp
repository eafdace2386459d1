/*
 * Tests build::clean() inside the temporary directory from InTempDir, building trees with write()
 * and checking them with symlink_status so that links are judged as links. Fixed targets such as
 * build, dist and .venv are removed, along with __pycache__ directories and .pyc files at any
 * depth, while near-miss names stay. Links are removed, never followed. A failure throws and
 * leaves later targets in place. Trees deeper than the path length limit are still reached.
 */
#include "brolt/build.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "brolt/util/errors.hpp"
#include "brolt/util/fd.hpp"
#include "expect_error.hpp"
#include "temp_dir.hpp"

namespace brolt::build {
namespace {

namespace fs = std::filesystem;

class Clean : public InTempDir {
  protected:
    // Runs clean() with standard output captured.
    std::string run_clean() {
        ::testing::internal::CaptureStdout();
        // If clean() throws, the capture is ended before rethrowing, so a later capture does not
        // find one still open.
        try {
            clean();
        } catch (...) {
            ::testing::internal::GetCapturedStdout();
            throw;
        }
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(Clean, RemovesEveryTargetAndKeepsTheRest) {
    for (const char* path :
         {"build/x", "dist/a.tar.gz", ".venv/bin/python", "wheelhouse/w.whl",
          "pkg.egg-info/PKG-INFO", "main.build/x", "main.dist/x", "__pycache__/a.pyc",
          "pkg/__pycache__/m.cpython-313.pyc", ".hidden/__pycache__/x.pyc",
          "other-venv/lib/__pycache__/y.pyc", "stray.pyc", "pkg/deep/stray.pyc", ".dot.pyc"}) {
        write(path, "x");
    }
    // Near misses that must survive: egg-info names that are dot-prefixed, nested or upper case,
    // and a name with .pyc in the middle.
    for (const char* path : {"pkg/module.py", ".hidden.egg-info/keep", "pkg/sub.egg-info/keep",
                             "other-venv/lib/site.py", "EGG.EGG-INFO/keep", "notes.pyc.txt"}) {
        write(path, "keep");
    }

    EXPECT_EQ(run_clean(), "Cleaning build artifacts...\nClean complete\n");

    for (const char* path :
         {"build", "dist", ".venv", "wheelhouse", "pkg.egg-info", "main.build", "main.dist",
          "__pycache__", "pkg/__pycache__", ".hidden/__pycache__", "other-venv/lib/__pycache__",
          "stray.pyc", "pkg/deep/stray.pyc", ".dot.pyc"}) {
        // symlink_status is used so that a dangling link left behind would still count as present.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    }
    for (const char* path :
         {"pkg/module.py", ".hidden.egg-info/keep", "pkg/sub.egg-info/keep",
          "other-venv/lib/site.py", "EGG.EGG-INFO/keep", "notes.pyc.txt", ".hidden", "pkg/deep"}) {
        // .hidden and pkg/deep must remain after their caches and strays go: only matching entries
        // are removed, not their parents.
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    // A second run over the already cleaned tree succeeds with the same output.
    EXPECT_EQ(run_clean(), "Cleaning build artifacts...\nClean complete\n");
}

TEST_F(Clean, NeverFollowsSymbolicLinks) {
    write("outside/keep.pyc", "x");
    write("outside/__pycache__/keep.pyc", "x");
    fs::create_directories("work/tree");
    // Working from work/ puts outside/ beyond the cleaned tree, reachable only through tree/link
    // and linked.pyc.
    fs::current_path("work");
    fs::create_directory_symlink(root_ / "outside", "tree/link");
    fs::create_symlink("missing-target", "dist");
    fs::create_symlink(root_ / "outside/keep.pyc", "linked.pyc");

    run_clean();

    EXPECT_TRUE(fs::exists(root_ / "outside/keep.pyc"));
    EXPECT_TRUE(fs::exists(root_ / "outside/__pycache__/keep.pyc"));
    EXPECT_TRUE(fs::is_symlink("tree/link"));
    EXPECT_TRUE(fs::is_symlink("dist")) << "a dangling link counts as absent";
    EXPECT_FALSE(fs::exists(fs::symlink_status("linked.pyc"))) << "the link goes, not its target";
}

TEST_F(Clean, FailuresStopTheCleanWithoutCompleting) {
    struct Case {
        std::function<void()> make;
        ErrorKind kind;
        const char* survivor;  // a later target, left in place by the failure
    };
    // Each survivor names a target that clean() reaches after the broken one, so its presence
    // shows the failure stopped the run. Build and dist come before wheelhouse, a *.dist directory
    // before the top __pycache__, and a nested __pycache__ before stray .pyc files.
    const Case cases[] = {
        {[] { fs::create_directory_symlink(fs::current_path() / "target", "build"); },
         ErrorKind::OSError, "wheelhouse/x"},
        {[] { write("dist", "file"); }, ErrorKind::NotADirectoryError, "wheelhouse/x"},
        {[] { write("app.dist", "file"); }, ErrorKind::NotADirectoryError, "__pycache__/x.pyc"},
        {[] { write("pkg/__pycache__", "file"); }, ErrorKind::NotADirectoryError, "stray.pyc"},
        {[] { fs::create_directories("odd.pyc"); }, ErrorKind::IsADirectoryError, nullptr},
    };
    // Each case starts from a fresh case directory holding target/keep, the directory that the
    // first case's build link points at.
    for (const auto& c : cases) {
        fs::current_path(root_);
        fs::remove_all(root_ / "case");
        fs::create_directories(root_ / "case/target");
        fs::current_path(root_ / "case");
        write("target/keep", "x");
        c.make();
        if (c.survivor) write(c.survivor, "x");
        EXPECT_EQ(error_kind([&] { run_clean(); }), c.kind);
        // What lies behind the build link must never be touched, whichever error ends the run.
        EXPECT_TRUE(fs::exists("target/keep"));
        if (c.survivor) {
            EXPECT_TRUE(fs::exists(c.survivor)) << c.survivor;
        }
    }
}

// The directory `depth` levels of `name` below the working directory, made
// when `create`; not open when it is missing. Paths that deep are longer than
// the system takes, so each step goes from the open directory above.
Fd descend(int depth, const char* name, bool create) {
    Fd directory(::open(".", O_RDONLY | O_DIRECTORY));
    for (int level = 0; level < depth && directory.is_open(); ++level) {
        // mkdirat results are ignored, so descending through levels that already exist also works.
        if (create) ::mkdirat(directory.get(), name, 0777);
        directory = Fd(::openat(directory.get(), name, O_RDONLY | O_DIRECTORY));
    }
    return directory;
}

bool has_entry(const Fd& directory, const char* name) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW makes a link count as an entry whether or not its target exists.
    return ::fstatat(directory.get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

TEST_F(Clean, ReachesBelowThePathLengthLimit) {
    // 2,500 levels of "a/" make paths of more than 4,096 bytes.
    {
        // The bottom level holds a cache with a compiled file, a stray .pyc and a keep.py that
        // must survive. The inner scope ends the bottom and cache handles before clean() runs.
        Fd bottom = descend(2500, "a", true);
        ASSERT_TRUE(bottom.is_open());
        ASSERT_EQ(::mkdirat(bottom.get(), "__pycache__", 0777), 0);
        Fd cache(::openat(bottom.get(), "__pycache__", O_RDONLY | O_DIRECTORY));
        ::close(::openat(cache.get(), "m.cpython-313.pyc", O_CREAT | O_WRONLY, 0666));
        ::close(::openat(bottom.get(), "stray.pyc", O_CREAT | O_WRONLY, 0666));
        ::close(::openat(bottom.get(), "keep.py", O_CREAT | O_WRONLY, 0666));
    }
    fs::create_directory("build");
    fs::current_path("build");
    // build gets 10,000 nested b directories, far beyond the path limit, and clean() must still
    // remove the whole tree.
    descend(10000, "b", true);
    fs::current_path(root_);

    EXPECT_EQ(run_clean(), "Cleaning build artifacts...\nClean complete\n");

    EXPECT_FALSE(fs::exists("build"));
    // Opened again without creating, so a missing level would leave bottom closed and fail the
    // assertion.
    Fd bottom = descend(2500, "a", false);
    ASSERT_TRUE(bottom.is_open());
    EXPECT_FALSE(has_entry(bottom, "__pycache__"));
    EXPECT_FALSE(has_entry(bottom, "stray.pyc"));
    EXPECT_TRUE(has_entry(bottom, "keep.py"));
}

}  // namespace
}  // namespace brolt::build
