#pragma once

#include <functional>
#include <string>
#include <vector>

#include "brolt/util/fd.hpp"

// Directory walks and removals that never follow symbolic links and stay
// safe while entries are removed during the walk. They work through open
// directories all the way down, with their own stack, so neither the length
// of a path nor the depth of a tree limits them; paths are kept only to name
// entries in error messages, as Python's would.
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

// An entry met by walk(), reachable however deep it lies.
class WalkEntry {
  public:
    WalkEntry(int parent, std::string path, std::string name)
        : parent_(parent), path_(std::move(path)), name_(std::move(name)) {}

    // The path from the walk's root, e.g. "a/b/__pycache__".
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

    // remove_tree() and remove_file() of this entry.
    void remove_tree() const;
    void remove_file() const;

  private:
    int parent_;
    std::string path_;
    std::string name_;
};

// Visits every entry below `root`, hidden ones included, without descending
// through symbolic links. `visit` returns true when it has removed the entry,
// so the walk does not descend into it. A directory that vanishes or may not
// be listed is passed over.
void walk(const std::string& root, const std::function<bool(const WalkEntry& entry)>& visit);

}  // namespace brolt::fs_tree
