#include "brolt/build.hpp"

#include <fnmatch.h>

#include "brolt/util/fs_tree.hpp"
#include "brolt/util/paths.hpp"
#include "brolt/util/terminal.hpp"

namespace brolt::build {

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
    fs_tree::walk(".", [](const std::string& path, const std::string& name) {
        if (name != "__pycache__") return false;
        fs_tree::remove_tree(path);
        return true;
    });
    fs_tree::walk(".", [](const std::string& path, const std::string& name) {
        if (::fnmatch("*.pyc", name.c_str(), 0) != 0) return false;
        fs_tree::remove_file(path);
        return true;
    });
    terminal::print("Clean complete");
}

}  // namespace brolt::build
