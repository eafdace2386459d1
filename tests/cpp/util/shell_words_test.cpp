/*
 * Tests the two shell escapers both by exact output and by running the escaped text through a real
 * sh, checking that printf gives back the original bytes. escape_in_double_quotes serves text
 * placed inside "...", and escape_unquoted serves a bare word.
 */
#include "brolt/util/shell_words.hpp"

#include <gtest/gtest.h>

#include "brolt/util/process.hpp"

namespace brolt::shell_words {
namespace {

// What `sh -c <script>` prints.
std::string sh_output(const std::string& script) {
    auto result = process::run({"sh", "-c", script}, {.check = true, .capture_output = true});
    // Returns the captured standard output without trimming, so trailing newlines in the
    // round-trip texts are compared too.
    return *result.stdout_text;
}

// Each entry carries something sh would otherwise act on: quotes, expansions, backslashes,
// operators, globs, line breaks or multibyte UTF-8.
const char* const HOSTILE_TEXTS[] = {
    "plain-name_1.2+x",
    "with \"quote\"",
    "dollar $HOME and ${HOME} and $(echo no)",
    "back`echo tick`quote",
    "back\\slash\\",
    "trailing backslash\\",
    "single ' quote",
    "semi; rm -rf / && echo |pipe| >redirect <in",
    "glob * ? [a] {x,y} ~user !bang #hash",
    "line\nbreak\n",
    "tab\there",
    "\xc3\xa9t\xc3\xa9 \xe2\xa0\x8b",
};

TEST(EscapeInDoubleQuotes, OrdinaryTextIsUnchanged) {
    EXPECT_EQ(escape_in_double_quotes("dist/demo-0.1-py3-none-any.whl"),
              "dist/demo-0.1-py3-none-any.whl");
    EXPECT_EQ(escape_in_double_quotes("cp311-cp311"), "cp311-cp311");
    EXPECT_EQ(escape_in_double_quotes("a 'b' *c* ;d"), "a 'b' *c* ;d");
}

TEST(EscapeInDoubleQuotes, BackslashesTheFourSpecialCharacters) {
    EXPECT_EQ(escape_in_double_quotes("a\"b$c`d\\e"), "a\\\"b\\$c\\`d\\\\e");
}

TEST(EscapeInDoubleQuotes, TheShellReadsTheTextBack) {
    for (const char* text : HOSTILE_TEXTS) {
        EXPECT_EQ(sh_output("printf '%s' \"" + escape_in_double_quotes(text) + "\""), text) << text;
    }
}

TEST(EscapeUnquoted, OrdinaryTextIsUnchanged) {
    for (const char* text : {"x86_64", "aarch64", "armv7l", "i686", "linux/arm/v7", "a.b-c+d"}) {
        EXPECT_EQ(escape_unquoted(text), text);
    }
}

TEST(EscapeUnquoted, BackslashesShellCharactersAndQuotesLineBreaks) {
    EXPECT_EQ(escape_unquoted("a b;c*"), "a\\ b\\;c\\*");
    // A newline is quoted instead of backslashed, because in sh a backslash followed by a newline
    // is a line continuation and the newline would vanish.
    EXPECT_EQ(escape_unquoted("a\nb"), "a'\n'b");
}

TEST(EscapeUnquoted, TheShellReadsTheTextBackAsOneWord) {
    for (const char* text : HOSTILE_TEXTS) {
        // printf repeats the '<%s>' format for each argument, so a text split into several words
        // would print several bracketed pieces.
        EXPECT_EQ(sh_output("printf '<%s>' " + escape_unquoted(text)),
                  "<" + std::string(text) + ">")
            << text;
    }
}

TEST(EscapeUnquoted, KeepsANeighbouringGlobWorking) {
    // In /, the bare glob e* followed by the escaped c must still match etc, so escaping has to
    // leave plain letters unquoted.
    EXPECT_EQ(sh_output("cd / && printf '%s' e*" + escape_unquoted("c")), "etc");
}

}  // namespace
}  // namespace brolt::shell_words
