/*
 * Checks render_template's placeholder filling, brace escaping and error kinds, and that the
 * templates built into the program equal the files in the template directory.
 */
#include "brolt/util/template_render.hpp"

#include <gtest/gtest.h>

#include "brolt/templates.hpp"
#include "brolt/util/errors.hpp"
#include "expect_error.hpp"

namespace brolt {
namespace {

TEST(RenderTemplate, FillsPlaceholdersAndUndoublesBraces) {
    const std::map<std::string, std::string> values = {
        {"name", "demo"}, {"unused", "?"}, {"e", ""}};
    // Doubled braces stand for one literal brace, so "{{{name}}}" reads as "{{", "{name}", "}}"
    // and gives "{demo}". Unused values are ignored, and an empty value leaves nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"name = \"{name}\"", "name = \"demo\""},
        {"{name}{name}", "demodemo"},
        {"[{e}]", "[]"},
        {"{{ name }}", "{ name }"},
        {"${{{{ matrix }}}}", "${{ matrix }}"},
        {"{{{name}}}", "{demo}"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(render_template(text, values), expected) << text;
}

TEST(RenderTemplate, UnknownKeyIsKeyErrorAndLoneBraceValueError) {
    // An unknown key raises KeyError, while a lone brace, a brace inside a placeholder or an empty
    // placeholder raises ValueError.
    const std::pair<const char*, ErrorKind> cases[] = {
        {"{missing}", ErrorKind::KeyError}, {"a { b", ErrorKind::ValueError},
        {"a } b", ErrorKind::ValueError},   {"{", ErrorKind::ValueError},
        {"}", ErrorKind::ValueError},       {"{a{b}", ErrorKind::ValueError},
        {"{}", ErrorKind::ValueError},
    };
    for (const auto& [text, kind] : cases) {
        EXPECT_EQ(error_kind([&] { render_template(text, {{"a", "1"}}); }), kind) << text;
    }
    EXPECT_EQ(error_line([] { render_template("x {author}", {}); }), "KeyError: 'author'");
}

TEST(EmbeddedTemplates, MatchTheShippedFiles) {
    for (const char* name : {"pyproject.toml.tpl", "build.yml.tpl"}) {
        // Reads the shipped file from disk, then clears the directory so that the second
        // read_template returns the embedded copy for comparison.
        set_template_directory(BROLT_TEMPLATE_DIR);
        std::string shipped = read_template(name);
        set_template_directory({});
        EXPECT_EQ(read_template(name), shipped) << name;
    }
    EXPECT_THROW(read_template("missing.tpl"), OsError);
}

}  // namespace
}  // namespace brolt
