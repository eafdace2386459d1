#pragma once

#include <unistd.h>

#include <utility>

namespace brolt {

// An owned file descriptor, closed when it goes out of scope; -1 holds none.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    bool is_open() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // Closes it now; it holds none afterwards.
    void reset() {
        close();
        fd_ = -1;
    }

  private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
    }

    int fd_ = -1;
};

}  // namespace brolt
