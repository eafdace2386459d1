/*
 * Turns failures into Python's exception names and messages: kind_name gives the class name, each
 * error's display gives the message and traceback_line joins them. OsError picks its kind from
 * errno, CalledProcessError builds its message from the return code and command, and error_for
 * maps a caught standard exception onto these.
 */
#include "brolt/util/errors.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <typeinfo>

#include "brolt/util/pyrepr.hpp"

namespace brolt {
namespace {

// EACCES and EPERM both become PermissionError; an errno not listed is a plain OSError.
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

// Python's repr of signal.Signals(number), or none for a number it has no
// member for.
std::optional<std::string> signal_repr(int number) {
    static const char* const names[] = {
        "SIGHUP",  "SIGINT",    "SIGQUIT", "SIGILL",   "SIGTRAP", "SIGABRT", "SIGBUS",  "SIGFPE",
        "SIGKILL", "SIGUSR1",   "SIGSEGV", "SIGUSR2",  "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT",
        "SIGCHLD", "SIGCONT",   "SIGSTOP", "SIGTSTP",  "SIGTTIN", "SIGTTOU", "SIGURG",  "SIGXCPU",
        "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGWINCH", "SIGIO",   "SIGPWR",  "SIGSYS"};
    const char* name = nullptr;
    // The table is indexed by number minus one, e.g. 9 gives "SIGKILL" and so "<Signals.SIGKILL:
    // 9>".
    if (number >= 1 && number <= static_cast<int>(std::size(names))) name = names[number - 1];
    // Checked after the table so SIGRTMIN and SIGRTMAX win over a table entry with the same
    // number.
    if (number == SIGRTMIN) name = "SIGRTMIN";
    if (number == SIGRTMAX) name = "SIGRTMAX";
    if (name == nullptr) return std::nullopt;
    return "<Signals." + std::string(name) + ": " + std::to_string(number) + ">";
}

std::string called_process_message(int returncode, const std::vector<std::string>& cmd) {
    std::string command = "Command '" + python_repr(cmd) + "'";
    // A negative code is a negated signal number; e.g. -9 for ["make"] gives "Command '['make']'
    // died with <Signals.SIGKILL: 9>.".
    if (returncode < 0) {
        if (auto signal = signal_repr(-returncode)) return command + " died with " + *signal + ".";
        return command + " died with unknown signal " + std::to_string(-returncode) + ".";
    }
    return command + " returned non-zero exit status " + std::to_string(returncode) + ".";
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
        case ErrorKind::CalledProcessError:
            return "CalledProcessError";
        case ErrorKind::EOFError:
            return "EOFError";
        case ErrorKind::MemoryError:
            return "MemoryError";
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
    // Reached only for a value outside the listed enumerators, since each of them returns above.
    return "Error";
}

std::string Error::display() const {
    // KeyError shows the repr of its key, so a key abc appears as 'abc'; other kinds show the
    // argument as it is.
    return kind_ == ErrorKind::KeyError ? python_repr(argument_) : argument_;
}

OsError::OsError(int error_number, std::string path)
    : Error(kind_for_errno(error_number), std::strerror(error_number)),
      errno_(error_number),
      path_(std::move(path)) {}

OsError::OsError(int error_number)
    : Error(kind_for_errno(error_number), std::strerror(error_number)), errno_(error_number) {}

std::string OsError::display() const {
    // The message is the strerror text passed to the base class; the path is quoted with
    // python_repr only when one was given.
    std::string shown = "[Errno " + std::to_string(errno_) + "] " + argument();
    if (path_) shown += ": " + python_repr(*path_);
    return shown;
}

std::unique_ptr<Error> error_for(const std::exception& exception) {
    if (dynamic_cast<const std::bad_alloc*>(&exception)) {
        // The empty argument makes traceback_line print just "MemoryError".
        return std::make_unique<Error>(ErrorKind::MemoryError, "");
    }
    // Tried before std::system_error, its base class, so that the path is kept.
    if (const auto* failure = dynamic_cast<const std::filesystem::filesystem_error*>(&exception)) {
        // Without a first path the OsError carries none, so display adds no path suffix.
        if (failure->path1().empty()) return std::make_unique<OsError>(failure->code().value());
        return std::make_unique<OsError>(failure->code().value(), failure->path1().string());
    }
    if (const auto* failure = dynamic_cast<const std::system_error*>(&exception)) {
        return std::make_unique<OsError>(failure->code().value());
    }
    // logic_error is the base of invalid_argument, out_of_range, length_error and domain_error, so
    // all of them become ValueError with their description.
    if (dynamic_cast<const std::logic_error*>(&exception)) {
        return std::make_unique<Error>(ErrorKind::ValueError, exception.what());
    }
    if (dynamic_cast<const std::bad_cast*>(&exception)) {
        return std::make_unique<Error>(ErrorKind::TypeError,
                                       "a value of the wrong type was passed");
    }
    return std::make_unique<Error>(ErrorKind::RuntimeError, exception.what());
}

std::string traceback_line(const Error& error) {
    std::string message = error.display();
    std::string line = kind_name(error.kind());
    return message.empty() ? line : line + ": " + message;
}

// The base is built before the members, so called_process_message still sees cmd before it is
// moved into cmd_.
CalledProcessError::CalledProcessError(int returncode, std::vector<std::string> cmd,
                                       std::optional<std::string> output,
                                       std::optional<std::string> stderr_text)
    : Error(ErrorKind::CalledProcessError, called_process_message(returncode, cmd)),
      returncode_(returncode),
      cmd_(std::move(cmd)),
      output_(std::move(output)),
      stderr_(std::move(stderr_text)) {}

}  // namespace brolt
