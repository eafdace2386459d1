/*
 * Finds template text: a process-wide directory, empty until set_template_directory fills it,
 * makes read_template read files from disk, and while it stays empty the compiled-in copies are
 * used.
 */
#include "brolt/templates.hpp"

#include <cerrno>

#include "brolt/util/errors.hpp"
#include "brolt/util/files.hpp"

namespace brolt {
namespace {

std::filesystem::path& template_directory() {
    static std::filesystem::path directory;
    return directory;
}

}  // namespace

void set_template_directory(std::filesystem::path directory) {
    template_directory() = std::move(directory);
}

std::string read_template(std::string_view file_name) {
    if (template_directory().empty()) {
        std::string_view text = embedded_template(file_name);
        // An empty embedded text counts as absent.
        if (text.empty()) throw OsError(ENOENT, std::string(file_name));
        return std::string(text);
    }
    return files::read((template_directory() / file_name).string());
}

}  // namespace brolt
