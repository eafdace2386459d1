/*
 * Checks python_repr against what Python's repr gives for strings and string lists: the quote is
 * chosen from the content, controls and backslashes are escaped, valid UTF-8 passes through.
 */
#include "brolt/util/pyrepr.hpp"

#include <gtest/gtest.h>

namespace brolt {
namespace {

TEST(PythonRepr, QuotesAndEscapesAsPythonDoes) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"project", "'project'"},
        {"", "''"},
        {"it's", "\"it's\""},
        {"it's \"x\"", "'it\\'s \"x\"'"},
        {"a\\b", "'a\\\\b'"},
        {"line\nnext\ttab\r", "'line\\nnext\\ttab\\r'"},
        {std::string("nul\0", 4), "'nul\\x00'"},
        {"\x7f", "'\\x7f'"},
        {"caf\xc3\xa9 \xe2\xa0\x8b", "'caf\xc3\xa9 \xe2\xa0\x8b'"},
        {"bad\xff", "'bad\\udcff'"},
        {"\xc2\x85", "'\\x85'"},
    };
    for (const auto& c : cases) EXPECT_EQ(python_repr(c.text), c.expected) << c.text;
}

TEST(PythonRepr, ListsShowEachEntryQuoted) {
    EXPECT_EQ(python_repr(std::vector<std::string>{}), "[]");
    EXPECT_EQ(python_repr(std::vector<std::string>{"build", "dist"}), "['build', 'dist']");
}

}  // namespace
}  // namespace brolt
