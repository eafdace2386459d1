#pragma once

#include <functional>
#include <string>
#include <vector>

// Directory walks and removals that never follow symbolic links and stay
// safe while entries are removed during the walk.
namespace brolt::fs_tree {

// The names of the entries of `directory` matching the fnmatch(3) `pattern`,
// where "*" does not match a leading dot, in the order the listing gives
// them; none when the directory cannot be listed.
std::vector<std::string> glob(const std::string& directory, const std::string& pattern);

// glob() of the working directory.
std::vector<std::string> glob_here(const std::string& pattern);

// shutil.rmtree: removes a directory and everything in it. Refuses a
// symbolic link and anything that is not a directory.
void remove_tree(const std::string& path);

// Removes a file or a symbolic link (not its target); fails on a directory.
void remove_file(const std::string& path);

// Visits every entry below `root` (relative path, e.g. "./a/b"), hidden ones
// included, without descending through symbolic links. `visit` returns true
// when it has removed the entry, so the walk does not descend into it.
void walk(const std::string& root,
          const std::function<bool(const std::string& path, const std::string& name)>& visit);

}  // namespace brolt::fs_tree
