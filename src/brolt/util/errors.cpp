#include "brolt/util/errors.hpp"

#include <cerrno>
#include <cstring>

#include "brolt/util/pyrepr.hpp"

namespace brolt {
namespace {

ErrorKind kind_for_errno(int error_number) {
    switch (error_number) {
        case ENOENT:
            return ErrorKind::FileNotFoundError;
        case EEXIST:
            return ErrorKind::FileExistsError;
        case EISDIR:
            return ErrorKind::IsADirectoryError;
        case ENOTDIR:
            return ErrorKind::NotADirectoryError;
        case EACCES:
        case EPERM:
            return ErrorKind::PermissionError;
        default:
            return ErrorKind::OSError;
    }
}

}  // namespace

const char* kind_name(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::KeyError:
            return "KeyError";
        case ErrorKind::ValueError:
            return "ValueError";
        case ErrorKind::AssertionError:
            return "AssertionError";
        case ErrorKind::OSError:
            return "OSError";
        case ErrorKind::FileNotFoundError:
            return "FileNotFoundError";
        case ErrorKind::FileExistsError:
            return "FileExistsError";
        case ErrorKind::IsADirectoryError:
            return "IsADirectoryError";
        case ErrorKind::NotADirectoryError:
            return "NotADirectoryError";
        case ErrorKind::PermissionError:
            return "PermissionError";
        case ErrorKind::RuntimeError:
            return "RuntimeError";
        case ErrorKind::NotImplementedError:
            return "NotImplementedError";
        case ErrorKind::TypeError:
            return "TypeError";
        case ErrorKind::AttributeError:
            return "AttributeError";
        case ErrorKind::EOFError:
            return "EOFError";
        case ErrorKind::TOMLDecodeError:
            return "TOMLDecodeError";
        case ErrorKind::InvalidRequirement:
            return "InvalidRequirement";
        case ErrorKind::InvalidVersion:
            return "InvalidVersion";
        case ErrorKind::InvalidSpecifier:
            return "InvalidSpecifier";
        case ErrorKind::InvalidMarker:
            return "InvalidMarker";
    }
    return "Error";
}

std::string Error::display() const {
    return kind_ == ErrorKind::KeyError ? python_repr(argument_) : argument_;
}

OsError::OsError(int error_number, std::string path)
    : Error(kind_for_errno(error_number), std::strerror(error_number)),
      errno_(error_number),
      path_(std::move(path)) {}

std::string OsError::display() const {
    return "[Errno " + std::to_string(errno_) + "] " + argument() + ": " + python_repr(path_);
}

}  // namespace brolt
