#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brolt {

// The kinds of failure the tool reports. Each maps onto the Python exception
// of the same name; the native front door prints "<Kind>: <message>".
enum class ErrorKind {
    KeyError,
    ValueError,
    AssertionError,
    OSError,
    FileNotFoundError,
    FileExistsError,
    IsADirectoryError,
    NotADirectoryError,
    PermissionError,
    RuntimeError,
    NotImplementedError,
    TypeError,
    AttributeError,
    CalledProcessError,
    EOFError,
    MemoryError,
    TOMLDecodeError,
    InvalidRequirement,
    InvalidVersion,
    InvalidSpecifier,
    InvalidMarker,
};

const char* kind_name(ErrorKind kind);

// Base of every error the core raises. `argument` is the single argument the
// matching Python exception carries (for KeyError: the key itself).
class Error : public std::runtime_error {
  public:
    Error(ErrorKind kind, std::string argument)
        : std::runtime_error(argument), kind_(kind), argument_(std::move(argument)) {}

    ErrorKind kind() const { return kind_; }
    const std::string& argument() const { return argument_; }

    // The text after "<Kind>: " on the last line of a Python traceback.
    virtual std::string display() const;

  private:
    ErrorKind kind_;
    std::string argument_;
};

// An OS-level failure carrying errno and the path concerned, if any, shown
// the way Python shows OSError: "[Errno 2] No such file or directory: 'x'".
// The kind follows errno as Python's OSError subclasses do.
class OsError : public Error {
  public:
    OsError(int error_number, std::string path);
    explicit OsError(int error_number);

    int error_number() const { return errno_; }
    const std::optional<std::string>& path() const { return path_; }
    std::string display() const override;

  private:
    int errno_;
    std::optional<std::string> path_;
};

// A child process that failed: its return code (-N for signal N), argument
// list and captured streams (none when not captured), shown the way Python's
// subprocess.CalledProcessError shows itself.
class CalledProcessError : public Error {
  public:
    CalledProcessError(int returncode, std::vector<std::string> cmd,
                       std::optional<std::string> output, std::optional<std::string> stderr_text);

    int returncode() const { return returncode_; }
    const std::vector<std::string>& cmd() const { return cmd_; }
    const std::optional<std::string>& output() const { return output_; }
    const std::optional<std::string>& stderr_text() const { return stderr_; }

  private:
    int returncode_;
    std::vector<std::string> cmd_;
    std::optional<std::string> output_;
    std::optional<std::string> stderr_;
};

// A request to end the process with `status` (usage errors, --help,
// --version, fatal "Error: " lines). Only the front doors act on it.
class ExitRequest : public std::exception {
  public:
    explicit ExitRequest(int status) : status_(status) {}
    int status() const { return status_; }
    const char* what() const noexcept override { return "exit requested"; }

  private:
    int status_;
};

// The error a C++ standard exception stands for, named as Python names it:
// std::bad_alloc is a MemoryError; std::system_error (filesystem_error
// included) the OSError of its errno and path; std::invalid_argument,
// std::out_of_range and the other argument errors a ValueError; std::bad_cast
// a TypeError; anything else a RuntimeError with its description.
std::unique_ptr<Error> error_for(const std::exception& exception);

// The last line of a Python traceback for `error`: "<Kind>: <message>", or
// the kind alone when the message is empty.
std::string traceback_line(const Error& error);

}  // namespace brolt
