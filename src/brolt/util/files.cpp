/*
 * Wraps POSIX open, read, write and mkdir so that each failure becomes an OsError carrying errno
 * and the path it concerns. read and OutputFile both go through open, so a failed open is reported
 * the same way for both.
 */
#include "brolt/util/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "brolt/util/errors.hpp"

namespace brolt::files {

// The mode 0666 only matters with O_CREAT, and the process umask still trims it.
Fd open(const std::string& path, int flags) {
    Fd file(::open(path.c_str(), flags, 0666));
    if (!file.is_open()) throw OsError(errno, path);
    return file;
}

std::string read(const std::string& path) {
    Fd file = open(path, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // open(2) succeeds on a directory opened for reading, so EISDIR is reported here before any
    // read is tried.
    if (::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode)) throw OsError(EISDIR, path);
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        // A signal that arrives before any data moves is retried; a read of 0 bytes marks the end
        // of the file.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw OsError(errno, path);
        if (count == 0) return content;
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

OutputFile::OutputFile(const std::string& path)
    : path_(path), file_(open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC)) {}

void OutputFile::write(std::string_view text) {
    // A write may take only part of the text, so the loop drops what was written and tries again
    // with the rest.
    while (!text.empty()) {
        ssize_t count = ::write(file_.get(), text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw OsError(errno, path_);
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void make_directories(const std::string& path) {
    if (path.empty()) throw OsError(ENOENT, path);
    std::size_t position = 0;
    while (position != std::string::npos) {
        // Searching from position + 1 skips a leading slash, so "/a/b" makes "/a" and then "/a/b",
        // never an empty prefix; the last pass, with npos, takes the whole path.
        position = path.find('/', position + 1);
        std::string prefix = path.substr(0, position);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) throw OsError(errno, prefix);
    }
    struct stat info {};
    // Because mkdir's EEXIST is accepted for every prefix, this check catches a final component
    // that exists but is not a directory.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) throw OsError(EEXIST, path);
}

}  // namespace brolt::files
