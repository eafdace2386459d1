#include "brolt/util/paths.hpp"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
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

namespace {

// The non-empty names between the slashes of `path`, in order.
std::vector<std::string_view> components_of(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// The kernel's limit on symbolic links followed while resolving one path.
constexpr int max_links_followed = 40;

// What the symbolic link at `path` points to; none when `path` is not a link
// or cannot be examined (missing, not searchable, not a directory on the way).
std::optional<std::string> link_target(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
    // Not st_size: links under /proc report a size of 0.
    std::string target(PATH_MAX, '\0');
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) == target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// Puts the components of `path` on the stack `pending`, the first on top.
void push_components(std::string_view path, std::vector<std::string>& pending) {
    auto components = components_of(path);
    pending.insert(pending.end(), components.rbegin(), components.rend());
}

}  // namespace

std::string real_path(const std::string& absolute) {
    std::vector<std::string> pending;
    push_components(absolute, pending);
    std::string resolved;  // empty for the root, otherwise "/a/b" without links
    int followed = 0;
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            if (!resolved.empty()) resolved.erase(resolved.rfind('/'));
            continue;
        }
        std::string candidate = resolved + "/" + name;
        auto target = link_target(candidate);
        if (!target) {
            resolved = std::move(candidate);
            continue;
        }
        if (++followed > max_links_followed) throw OsError(ELOOP, absolute);
        if (target->starts_with('/')) resolved.clear();
        push_components(*target, pending);
    }
    return resolved.empty() ? "/" : resolved;
}

std::string normalize_path(std::string_view path) {
    if (path.empty()) return ".";
    std::size_t leading = 0;
    while (leading < path.size() && path[leading] == '/') ++leading;
    // POSIX keeps exactly two leading slashes; one or three and more become one.
    std::string prefix = leading == 2 ? "//" : leading > 0 ? "/" : "";
    std::vector<std::string_view> parts;
    for (std::string_view part : components_of(path)) {
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (prefix.empty()) {
                parts.push_back(part);
            }
        } else if (part != ".") {
            parts.push_back(part);
        }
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
