#include "brolt/util/paths.hpp"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "brolt/util/errors.hpp"

namespace brolt {

std::filesystem::path current_directory() {
    std::error_code error;
    auto directory = std::filesystem::current_path(error);
    if (error) throw Error(ErrorKind::FileNotFoundError, "[Errno 2] " + error.message());
    return directory;
}

std::filesystem::path executable_path() { return std::filesystem::canonical("/proc/self/exe"); }

std::filesystem::path file_holding(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        throw Error(ErrorKind::RuntimeError, "no loaded file holds the running code");
    }
    return info.dli_fname;
}

bool exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string real_path(const std::string& absolute) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute : resolved.string();
}

std::string normalize_path(std::string_view path) {
    if (path.empty()) return ".";
    std::size_t leading = 0;
    while (leading < path.size() && path[leading] == '/') ++leading;
    // POSIX keeps exactly two leading slashes; one or three and more become one.
    std::string prefix = leading == 2 ? "//" : leading > 0 ? "/" : "";
    std::vector<std::string_view> parts;
    std::size_t start = leading;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (prefix.empty()) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result = prefix;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += '/';
        result += parts[i];
    }
    return result.empty() ? "." : result;
}

std::string absolute_path(std::string_view path) {
    if (!path.empty() && path[0] == '/') return normalize_path(path);
    std::string joined = current_directory().string();
    if (!path.empty()) joined += "/" + std::string(path);
    return normalize_path(joined);
}

void change_directory(const std::string& path) {
    if (::chdir(path.c_str()) != 0) throw OsError(errno, path);
}

}  // namespace brolt
