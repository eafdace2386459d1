// The TOML reader compiled in toml_impl.cpp: every form of nesting stops at
// the same depth with a parse error, and documents at that depth survive
// parsing, copying, conversion and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "brolt/util/toml_values.hpp"

namespace {

constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kHuge = 1'000'000;

std::string repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// "a.a.a": a key of `parts` segments.
std::string dotted_key(std::size_t parts) { return "a" + repeat(".a", parts - 1); }

// Documents whose deepest node sits exactly `depth` levels below the root.
struct Form {
    const char* name;
    std::function<std::string(std::size_t depth)> document;
};

const Form kForms[] = {
    {"dotted key", [](std::size_t d) { return dotted_key(d) + " = 1\n"; }},
    {"table header", [](std::size_t d) { return "[" + dotted_key(d) + "]\n"; }},
    {"table header and key", [](std::size_t d) { return "[" + dotted_key(d - 1) + "]\nx = 1\n"; }},
    // Each table-array element is one level more than its header's parts.
    {"array-of-tables header", [](std::size_t d) { return "[[" + dotted_key(d - 1) + "]]\n"; }},
    {"header through a table array",
     [](std::size_t d) { return "[[a]]\n[" + dotted_key(d - 1) + "]\n"; }},
    {"arrays",
     [](std::size_t d) { return "x = " + repeat("[", d - 1) + "1" + repeat("]", d - 1); }},
    {"inline tables",
     [](std::size_t d) { return "x = " + repeat("{a = ", d - 1) + "1" + repeat("}", d - 1); }},
    {"dotted key in an inline table",
     [](std::size_t d) { return "x = {" + dotted_key(d - 1) + " = 1}\n"; }},
    // Three levels a step: array, inline table, dotted key's table.
    {"dotted keys in inline tables in arrays",
     [](std::size_t d) {
         std::size_t steps = (d - 1) / 3, rest = (d - 1) % 3;
         return "x = " + repeat("[{a.a = ", steps) + repeat("[", rest) + "1" + repeat("]", rest) +
                repeat("}]", steps);
     }},
    // A header, then a key and inline tables, all with keys of many parts.
    {"long header, long keys, inline tables",
     [](std::size_t d) {
         std::size_t parts = std::clamp<std::size_t>(d / 16, 1, 1000);
         std::size_t header = parts + d % parts, steps = (d - header) / parts - 1;
         std::string key = dotted_key(parts);
         return "[" + dotted_key(header) + "]\n" + key + " = " + repeat("{" + key + " = ", steps) +
                "1" + repeat("}", steps) + "\n";
     }},
    // [[a]], [[a.a]], ...: two levels a header (up to the key length limit).
    {"headers deepening through table arrays",
     [](std::size_t d) {
         std::string document;
         std::size_t parts = 1;
         for (; parts <= d / 2 && parts <= 1024; ++parts)
             document += "[[" + dotted_key(parts) + "]]\n";
         if (d % 2 == 1) document += "[" + dotted_key(parts) + "]\n";
         return document;
     }},
};

std::size_t depth_of(const toml::node& node) {
    std::size_t deepest = 0;
    if (const auto* table = node.as_table()) {
        for (const auto& [key, child] : *table) deepest = std::max(deepest, depth_of(child) + 1);
    } else if (const auto* array = node.as_array()) {
        for (const auto& child : *array) deepest = std::max(deepest, depth_of(child) + 1);
    }
    return deepest;
}

void expect_too_deep(const std::string& document, const std::string& what) {
    try {
        static_cast<void>(toml::parse(document));
        ADD_FAILURE() << what << ": parsed";
    } catch (const toml::parse_error& error) {
        EXPECT_NE(std::string(error.description()).find("exceeded maximum"), std::string::npos)
            << what << ": " << error.description();
    }
}

TEST(TomlReader, EachFormParsesAtTheDepthLimitAndFailsBeyondIt) {
    for (const auto& form : kForms) {
        toml::table document = toml::parse(form.document(kMaxDepth));
        EXPECT_EQ(depth_of(document), kMaxDepth) << form.name;
        toml::table copy = document;
        EXPECT_FALSE(brolt::python_repr(copy).empty()) << form.name;

        expect_too_deep(form.document(kMaxDepth + 1), form.name);
    }
}

TEST(TomlReader, MillionLevelDocumentsFailInsteadOfOverflowingTheStack) {
    for (const auto& form : kForms) expect_too_deep(form.document(kHuge), form.name);
}

}  // namespace
