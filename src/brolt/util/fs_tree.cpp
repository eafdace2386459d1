#include "brolt/util/fs_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "brolt/util/errors.hpp"

namespace brolt::fs_tree {
namespace {

// An open directory stream, closed when it goes out of scope.
class Directory {
  public:
    explicit Directory(int fd) : stream_(fd >= 0 ? ::fdopendir(fd) : nullptr) {
        if (fd >= 0 && stream_ == nullptr) ::close(fd);
    }
    ~Directory() {
        if (stream_ != nullptr) ::closedir(stream_);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    bool is_open() const { return stream_ != nullptr; }
    int fd() const { return ::dirfd(stream_); }

    // The entry names other than "." and "..", with whether each is a real
    // directory (never a link to one).
    std::vector<std::pair<std::string, bool>> entries() const {
        std::vector<std::pair<std::string, bool>> result;
        while (const dirent* entry = ::readdir(stream_)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            bool directory = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                directory = ::fstatat(fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISDIR(info.st_mode);
            }
            result.emplace_back(std::move(name), directory);
        }
        return result;
    }

  private:
    DIR* stream_;
};

int open_directory_at(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Empties the directory open at `directory` (shown as `path` in errors).
void remove_contents(const Directory& directory, const std::string& path) {
    for (const auto& [name, is_directory] : directory.entries()) {
        std::string child = path + "/" + name;
        if (is_directory) {
            Directory inner(open_directory_at(directory.fd(), name.c_str()));
            if (!inner.is_open()) throw OsError(errno, child);
            remove_contents(inner, child);
            if (::unlinkat(directory.fd(), name.c_str(), AT_REMOVEDIR) != 0)
                throw OsError(errno, child);
        } else if (::unlinkat(directory.fd(), name.c_str(), 0) != 0) {
            throw OsError(errno, child);
        }
    }
}

void walk_directory(const Directory& directory, const std::string& path,
                    const std::function<bool(const std::string&, const std::string&)>& visit) {
    for (const auto& [name, is_directory] : directory.entries()) {
        std::string child = path == "." ? name : path + "/" + name;
        if (visit(child, name) || !is_directory) continue;
        Directory inner(open_directory_at(directory.fd(), name.c_str()));
        // A directory that vanished or may not be listed is passed over.
        if (inner.is_open()) walk_directory(inner, child, visit);
    }
}

}  // namespace

std::vector<std::string> glob(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> matches;
    Directory listed(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed.is_open()) return matches;
    for (const auto& entry : listed.entries()) {
        if (::fnmatch(pattern.c_str(), entry.first.c_str(), FNM_PERIOD) == 0) {
            matches.push_back(entry.first);
        }
    }
    return matches;
}

std::vector<std::string> glob_here(const std::string& pattern) { return glob(".", pattern); }

void remove_tree(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) throw OsError(errno, path);
    if (S_ISLNK(info.st_mode)) {
        throw Error(ErrorKind::OSError, "Cannot call rmtree on a symbolic link");
    }
    if (!S_ISDIR(info.st_mode)) throw OsError(ENOTDIR, path);
    Directory directory(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory.is_open()) throw OsError(errno, path);
    remove_contents(directory, path);
    if (::rmdir(path.c_str()) != 0) throw OsError(errno, path);
}

void remove_file(const std::string& path) {
    if (::unlink(path.c_str()) != 0) throw OsError(errno, path);
}

void walk(const std::string& root,
          const std::function<bool(const std::string&, const std::string&)>& visit) {
    Directory directory(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.is_open()) walk_directory(directory, root, visit);
}

}  // namespace brolt::fs_tree
