// `brolt init`: scaffolds a new project from the shipped templates.
#include <array>
#include <optional>

#include "brolt/commands.hpp"
#include "brolt/templates.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/files.hpp"
#include "brolt/util/paths.hpp"
#include "brolt/util/template_render.hpp"
#include "brolt/util/terminal.hpp"

namespace brolt::cli {
namespace {

// Renders `template_name` into `target` unless a path of that name exists.
// The template is read before the file is created; the file is created
// before rendering, so a template that fails to render leaves it empty.
void write_from_template(const std::string& target, std::string_view template_name,
                         const std::map<std::string, std::string>& values) {
    if (exists(target)) return;
    std::string text = read_template(template_name);
    files::OutputFile file(target);
    file.write(render_template(text, values));
}

}  // namespace

std::optional<std::string> get_arg(const std::string* value, std::string_view prompt) {
    if (value != nullptr && !value->empty()) return *value;
    if (!terminal::stdin_is_tty()) return std::nullopt;
    auto answer = terminal::prompt(prompt);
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
    files::make_directories(name);
    if (!exists(name + "/__init__.py")) files::OutputFile(name + "/__init__.py");
    files::make_directories(".github/workflows");
    write_from_template(".github/workflows/build.yml", "build.yml.tpl", {{"project_name", name}});
    return 0;
}

}  // namespace brolt::cli
