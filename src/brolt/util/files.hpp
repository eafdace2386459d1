#pragma once

#include <string>
#include <string_view>

// Files and directories, failing with the OS error Python's open() and
// os.makedirs() would raise.
namespace brolt::files {

// The whole content of the file at `path`, read as bytes.
std::string read(const std::string& path);

// A file descriptor opened on `path`, closed when it goes out of scope.
class Descriptor {
  public:
    Descriptor(const std::string& path, int flags);
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

  private:
    int fd_;
};

// A file created (or truncated) for writing, closed whether or not writing
// it succeeds.
class OutputFile {
  public:
    explicit OutputFile(const std::string& path);

    void write(std::string_view text);

  private:
    std::string path_;
    Descriptor file_;
};

// os.makedirs(path, exist_ok=True): the directory and any missing parents.
void make_directories(const std::string& path);

}  // namespace brolt::files
