/*
 * Lists, globs, walks and removes directory trees through descriptors opened relative to their
 * parent, so no symbolic link on the way is followed. walk and remove_contents work the same way:
 * they keep a stack of Level records, each holding an open directory, a snapshot of its entries
 * and the index of the next entry. They take one entry from the top level at a time and pop the
 * level once it is exhausted. remove_tree_at checks its target, empties it with remove_contents,
 * and then removes it from its parent.
 */
#include "brolt/util/fs_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>

#include "brolt/util/errors.hpp"

namespace brolt::fs_tree {
namespace {

// A link to a directory counts as not a directory, so removals unlink the link itself and walks do
// not descend through it.
struct Entry {
    std::string name;
    bool is_directory;  // a real directory, never a link to one
};

// The entries of the open directory other than "." and "..".
std::vector<Entry> list_entries(const Fd& directory) {
    std::vector<Entry> entries;
    // The stream takes its own descriptor, so `directory` stays usable.
    const int stream_fd = ::dup(directory.get());
    // When dup or fdopendir fails, the listing is empty rather than an error, so callers treat an
    // unreadable directory as having no entries.
    DIR* stream = stream_fd < 0 ? nullptr : ::fdopendir(stream_fd);
    if (stream == nullptr) {
        if (stream_fd >= 0) ::close(stream_fd);
        return entries;
    }
    while (const dirent* entry = ::readdir(stream)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool is_directory = entry->d_type == DT_DIR;
        // Some filesystems leave d_type unset; fstatat without following links then decides, and
        // if it fails the entry counts as not a directory.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            is_directory =
                ::fstatat(directory.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(info.st_mode);
        }
        entries.push_back({std::move(name), is_directory});
    }
    ::closedir(stream);
    return entries;
}

Fd open_directory_at(int parent, const std::string& name) {
    // O_NOFOLLOW together with O_DIRECTORY makes the open fail on a symbolic link or on anything
    // that is not a directory; callers test is_open and read errno.
    return Fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// One open directory of a walk, with the entries still to go through.
struct Level {
    Level(Fd opened, std::string path_shown, std::string entry_name)
        : fd(std::move(opened)),
          path(std::move(path_shown)),
          name(std::move(entry_name)),
          entries(list_entries(fd)) {}

    Fd fd;
    std::string path;
    std::string name;  // in its parent
    std::vector<Entry> entries;
    // The index of the next entry to handle; the level is finished once it equals entries.size().
    std::size_t next = 0;
};

// Empties the directory open at `top` (shown as `path` in errors), deepest
// entries first.
void remove_contents(Fd top, const std::string& path) {
    std::vector<Level> stack;
    stack.emplace_back(std::move(top), path, "");
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.entries.size()) {
            // These are copies because pop_back destroys the level that `level` refers to.
            const std::string name = level.name;
            const std::string shown = level.path;
            stack.pop_back();
            // The bottom level has an empty name and is not removed here, since the stack is empty
            // once it is popped. Example: for "t" holding "a/f", f is unlinked inside a, a is
            // removed from t when its level pops, and t itself is left to remove_tree_at.
            if (!stack.empty() &&
                ::unlinkat(stack.back().fd.get(), name.c_str(), AT_REMOVEDIR) != 0)
                throw OsError(errno, shown);
            continue;
        }
        const Entry& entry = level.entries[level.next++];
        std::string child = level.path + "/" + entry.name;
        if (!entry.is_directory) {
            if (::unlinkat(level.fd.get(), entry.name.c_str(), 0) != 0) throw OsError(errno, child);
            continue;
        }
        Fd inner = open_directory_at(level.fd.get(), entry.name);
        if (!inner.is_open()) throw OsError(errno, child);
        // The name is copied before emplace_back, which may reallocate the stack and leave `entry`
        // and `level` dangling.
        std::string name = entry.name;
        stack.emplace_back(std::move(inner), std::move(child), std::move(name));
    }
}

// shutil.rmtree of `name` in the directory open at `parent`.
void remove_tree_at(int parent, const std::string& name, const std::string& path) {
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        throw OsError(errno, path);
    // The stat above did not follow links, so a link is reported with Python's rmtree message
    // rather than being followed.
    if (S_ISLNK(info.st_mode)) {
        throw Error(ErrorKind::OSError, "Cannot call rmtree on a symbolic link");
    }
    if (!S_ISDIR(info.st_mode)) throw OsError(ENOTDIR, path);
    Fd directory = open_directory_at(parent, name);
    if (!directory.is_open()) throw OsError(errno, path);
    remove_contents(std::move(directory), path);
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) throw OsError(errno, path);
}

void remove_file_at(int parent, const std::string& name, const std::string& path) {
    if (::unlinkat(parent, name.c_str(), 0) != 0) throw OsError(errno, path);
}

}  // namespace

std::vector<std::string> glob(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> matches;
    // If the directory cannot be opened, the Fd is not open, dup fails inside list_entries, and
    // the result is empty.
    for (const auto& entry :
         list_entries(Fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)))) {
        // FNM_PERIOD lets a leading dot match only a literal dot, so "*" passes over ".git" while
        // ".*" matches it.
        if (::fnmatch(pattern.c_str(), entry.name.c_str(), FNM_PERIOD) == 0) {
            matches.push_back(entry.name);
        }
    }
    return matches;
}

std::vector<std::string> glob_here(const std::string& pattern) { return glob(".", pattern); }

void remove_tree(const std::string& path) { remove_tree_at(AT_FDCWD, path, path); }

void remove_file(const std::string& path) { remove_file_at(AT_FDCWD, path, path); }

// parent_ is the descriptor of a Level still on the walk's stack, so these calls only work during
// the visit call that received the entry.
void WalkEntry::remove_tree() const { remove_tree_at(parent_, name_, path_); }

void WalkEntry::remove_file() const { remove_file_at(parent_, name_, path_); }

void walk(const std::string& root, const std::function<bool(const WalkEntry& entry)>& visit) {
    Fd top(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.is_open()) return;
    std::vector<Level> stack;
    stack.emplace_back(std::move(top), root, "");
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.entries.size()) {
            stack.pop_back();
            continue;
        }
        const Entry& entry = level.entries[level.next++];
        // With root "." the paths come out as "a/b" rather than "./a/b".
        std::string child = level.path == "." ? entry.name : level.path + "/" + entry.name;
        // The walk descends only into a real directory that visit did not report as removed.
        if (visit(WalkEntry(level.fd.get(), child, entry.name)) || !entry.is_directory) continue;
        Fd inner = open_directory_at(level.fd.get(), entry.name);
        std::string name = entry.name;
        // If the open fails because the entry vanished or was replaced by a link, that entry is
        // skipped.
        if (inner.is_open())
            stack.emplace_back(std::move(inner), std::move(child), std::move(name));
    }
}

}  // namespace brolt::fs_tree
