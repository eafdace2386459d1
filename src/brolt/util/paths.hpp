#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Filesystem paths the way Python's os.path treats them.
namespace brolt {

std::filesystem::path current_directory();

// os.path.exists: follows symbolic links; any kind of entry counts.
bool exists(const std::filesystem::path& path);

// os.path.normpath: drops repeated separators and "." components, lets each
// ".." remove the component before it, without touching the filesystem.
std::string normalize_path(std::string_view path);

// os.path.abspath: `path` joined to the working directory, then normalised.
std::string absolute_path(std::string_view path);

// os.path.realpath of an absolute path: every symbolic link followed, the
// last component's too, also when its target does not exist yet; ".." taken
// against the directory reached so far; components that are missing or
// cannot be examined kept as written. Following more than 40 links (a loop,
// or too long a chain) raises the OS error ELOOP for `absolute`.
std::string real_path(const std::string& absolute);

// The real path of the running program (/proc/self/exe).
std::filesystem::path executable_path();

// The file whose loaded code holds `address`: the program or a shared library
// (an extension module), as the loader named it.
std::filesystem::path file_holding(const void* address);

// os.chdir, failing with the OS error for `path`.
void change_directory(const std::string& path);

}  // namespace brolt
