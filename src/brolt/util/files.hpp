#pragma once

#include <string>
#include <string_view>

#include "brolt/util/fd.hpp"

// Files and directories, failing with the OS error Python's open() and
// os.makedirs() would raise.
namespace brolt::files {

// The whole content of the file at `path`, read as bytes.
std::string read(const std::string& path);

// open(2) of `path` with `flags`; the OS error for `path` when it fails.
Fd open(const std::string& path, int flags);

// A file created (or truncated) for writing, closed whether or not writing
// it succeeds.
class OutputFile {
  public:
    explicit OutputFile(const std::string& path);

    void write(std::string_view text);

  private:
    std::string path_;
    Fd file_;
};

// os.makedirs(path, exist_ok=True): the directory and any missing parents.
void make_directories(const std::string& path);

}  // namespace brolt::files
