/*
 * Implements two project commands. build_sdist refuses to run without an existing virtual
 * environment, creates dist, and runs the build front end in that environment, turning a non-zero
 * exit status into a RuntimeError. clean deletes fixed directories and matching names in the
 * working directory, then walks the tree removing __pycache__ directories and .pyc files.
 */
#include "brolt/build.hpp"

#include <fnmatch.h>

#include "brolt/util/errors.hpp"
#include "brolt/util/files.hpp"
#include "brolt/util/fs_tree.hpp"
#include "brolt/util/paths.hpp"
#include "brolt/util/terminal.hpp"

namespace brolt::build {

void build_sdist(const venv::VirtualEnvironment& venv) {
    if (!venv.exists()) {
        terminal::print_err(
            "Error: Virtual environment not found. Run 'brolt requirements' first.");
        // Status 1 rather than an exception, so the user sees only the hint line.
        throw ExitRequest(1);
    }
    files::make_directories("dist");
    terminal::print("Building sdist...");
    if (venv.run({"-um", "build", "--sdist"}).returncode != 0) {
        throw Error(ErrorKind::RuntimeError, "sdist build failed");
    }
    terminal::print("sdist built successfully");
}

void clean() {
    terminal::print("Cleaning build artifacts...");
    const char* const dirs_to_remove[] = {"build", "dist", ".venv", "wheelhouse"};
    for (const char* directory : dirs_to_remove) {
        if (exists(directory)) fs_tree::remove_tree(directory);
    }
    for (const char* pattern : {"*.egg-info", "*.build", "*.dist"}) {
        for (const auto& match : fs_tree::glob_here(pattern)) {
            if (exists(match)) fs_tree::remove_tree(match);
        }
    }
    fs_tree::walk(".", [](const fs_tree::WalkEntry& entry) {
        if (entry.name() != "__pycache__") return false;
        entry.remove_tree();
        return true;
    });
    fs_tree::walk(".", [](const fs_tree::WalkEntry& entry) {
        // fnmatch with no flags returns 0 only when the entry's name matches *.pyc.
        if (::fnmatch("*.pyc", entry.name().c_str(), 0) != 0) return false;
        entry.remove_file();
        return true;
    });
    terminal::print("Clean complete");
}

}  // namespace brolt::build
