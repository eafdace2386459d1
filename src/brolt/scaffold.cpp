// `brolt init`: scaffolds a new project from the shipped templates.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

#include "brolt/cli.hpp"
#include "brolt/errors.hpp"
#include "brolt/paths.hpp"
#include "brolt/template_render.hpp"
#include "brolt/templates.hpp"
#include "brolt/terminal.hpp"

namespace brolt::cli {
namespace {

// A file opened for writing, closed whether or not writing succeeds.
class OutputFile {
  public:
    explicit OutputFile(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
        if (fd_ < 0) throw OsError(errno, path);
    }
    ~OutputFile() { ::close(fd_); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text) {
        while (!text.empty()) {
            ssize_t count = ::write(fd_, text.data(), text.size());
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) throw OsError(errno, path_);
            text.remove_prefix(static_cast<std::size_t>(count));
        }
    }

  private:
    std::string path_;
    int fd_;
};

// os.makedirs(path, exist_ok=True).
void make_directories(const std::string& path) {
    if (path.empty()) throw OsError(ENOENT, path);
    std::size_t position = 0;
    while (position != std::string::npos) {
        position = path.find('/', position + 1);
        std::string prefix = path.substr(0, position);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) throw OsError(errno, prefix);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) throw OsError(EEXIST, path);
}

// Renders `template_name` into `target` unless a path of that name exists.
// The template is read before the file is created; the file is created
// before rendering, so a template that fails to render leaves it empty.
void write_from_template(const std::string& target, std::string_view template_name,
                         const std::map<std::string, std::string>& values) {
    if (exists(target)) return;
    std::string text = read_template(template_name);
    OutputFile file(target);
    file.write(render_template(text, values));
}

}  // namespace

std::optional<std::string> get_arg(const std::string* value, std::string_view prompt) {
    if (value != nullptr && !value->empty()) return *value;
    if (!terminal::stdin_is_tty()) return std::nullopt;
    terminal::write_out(prompt);
    terminal::flush();
    auto answer = terminal::read_line();
    if (!answer) throw Error(ErrorKind::EOFError, "EOF when reading a line");
    return answer;
}

int cmd_init(const Namespace& args, const ArgumentParser& parser) {
    const std::array<std::pair<const char*, const char*>, 5> fields = {{
        {"name", "Project name: "},
        {"description", "Description: "},
        {"author_name", "Author name: "},
        {"author_email", "Author email: "},
        {"license_spdx", "License spdx identifier: "},
    }};
    std::map<std::string, std::string> values;
    bool missing = false;
    for (const auto& [key, prompt] : fields) {
        auto value = get_arg(args.optional_text(key), prompt);
        if (value) {
            values[key] = *value;
        } else {
            missing = true;
        }
    }
    if (missing) {
        parser.print_usage();
        return 1;
    }
    const std::string name = values["name"];
    values["python_version"] = ">=3.11";
    write_from_template("pyproject.toml", "pyproject.toml.tpl", values);
    make_directories(name);
    if (!exists(name + "/__init__.py")) OutputFile(name + "/__init__.py");
    make_directories(".github/workflows");
    write_from_template(".github/workflows/build.yml", "build.yml.tpl", {{"project_name", name}});
    return 0;
}

}  // namespace brolt::cli
