// The tool's own output inside Python goes through sys.stdout and
// sys.stderr, so redirect_stdout, pytest's capsys and any caller that
// captures output see it; prompts read like input().
#include "brolt/util/terminal.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

using terminal::Stream;

nb::object sys_stream(const char* name) { return nb::module_::import_("sys").attr(name); }

bool is_tty(const char* name) {
    nb::object stream = sys_stream(name);
    return !stream.is_none() && nb::cast<bool>(stream.attr("isatty")());
}

class PythonConsole : public terminal::Console {
  public:
    void write(Stream stream, std::string_view text) override {
        nb::gil_scoped_acquire gil;
        nb::object file = sys_stream(stream == Stream::out ? "stdout" : "stderr");
        if (file.is_none()) return;
        // Shown text that is not UTF-8 (a child's output, say) is shown with
        // replacement characters rather than failing in the stream's encoder.
        file.attr("write")(decoded_text(text));
        file.attr("flush")();
    }

    void flush() override {
        nb::gil_scoped_acquire gil;
        for (const char* name : {"stdout", "stderr"}) {
            nb::object stream = sys_stream(name);
            if (!stream.is_none()) stream.attr("flush")();
        }
    }

    bool stdin_is_tty() override {
        nb::gil_scoped_acquire gil;
        return is_tty("stdin");
    }

    bool stdout_is_tty() override {
        nb::gil_scoped_acquire gil;
        return is_tty("stdout");
    }

    std::optional<std::string> prompt(std::string_view prompt) override {
        nb::gil_scoped_acquire gil;
        try {
            nb::object answer =
                nb::module_::import_("builtins").attr("input")(text_to_python(prompt));
            return text_from_python(answer);
        } catch (nb::python_error& error) {
            if (!error.matches(PyExc_EOFError)) throw;
            return std::nullopt;
        }
    }
};

}  // namespace

void install_console() { terminal::set_console(std::make_unique<PythonConsole>()); }

}  // namespace brolt::python
