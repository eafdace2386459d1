/*
 * Checks ProjectConfig, which parses a TOML document, looks up typed properties in it and finds
 * pyproject.toml by searching upwards from the working directory. Each property is read through a
 * lambda in a name-keyed table and turned into a string. One case table can then compare values
 * and raised errors alike by their Python-style text. The search tests run in a temporary
 * directory and change the current path, so parent lookup, links, directories and permissions each
 * decide which file is read.
 */
#include "brolt/config.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "brolt/util/toml_values.hpp"
#include "expect_error.hpp"
#include "temp_dir.hpp"

namespace brolt::config {
namespace {

// What reading a property gave: its value shown as Python shows it, "None",
// or "<Kind>: <message>".
using Property = std::function<std::string(const ProjectConfig&)>;

std::string shown(const toml::node* node) { return node == nullptr ? "None" : python_repr(*node); }

// Readers that return pointers can yield None. build_system_requires returns a reference, so its
// absence can only show up as an error.
const std::map<std::string, Property> properties = {
    {"name", [](const ProjectConfig& c) { return c.name(); }},
    {"version", [](const ProjectConfig& c) { return c.version(); }},
    {"extras", [](const ProjectConfig& c) { return shown(c.extras()); }},
    {"build_system_requires",
     [](const ProjectConfig& c) { return shown(&c.build_system_requires()); }},
    {"build_backend", [](const ProjectConfig& c) { return c.build_backend(); }},
    {"pyright_exclude", [](const ProjectConfig& c) { return shown(c.pyright_exclude()); }},
    {"ruff_exclude", [](const ProjectConfig& c) { return shown(c.ruff_exclude()); }},
    {"requires_python",
     [](const ProjectConfig& c) {
         // requires_python yields a plain string rather than a node, so it prints unquoted:
         // '>=3.11' reads back as >=3.11.
         const std::string* value = c.requires_python();
         return value == nullptr ? std::string("None") : *value;
     }},
};

std::string read_property(const ProjectConfig& config, const std::string& property) {
    std::string value;
    // Only brolt::Error is caught. An unknown property name makes std::map::at throw
    // std::out_of_range, which escapes the test instead of becoming a line.
    const std::string line = error_line([&] { value = properties.at(property)(config); });
    return line == "nothing raised" ? value : line;
}

struct PropertyCase {
    const char* document;
    const char* property;
    const char* expected;
};

TEST(ProjectConfig, PropertiesFollowTheirLookupRules) {
    // name, version and the build-system keys are subscripted, so a missing key is a KeyError and
    // a non-table parent gives Python's subscript TypeError. requires_python treats a missing
    // project as None but asserts types, so project = 'x' gives AssertionError: x. extras and the
    // tool lists subscript their parent table but use .get below it: a missing key gives None, and
    // a non-table gives AttributeError on 'get'.
    const PropertyCase cases[] = {
        // An empty document.
        {"", "name", "KeyError: 'project'"},
        {"", "version", "KeyError: 'project'"},
        {"", "extras", "KeyError: 'project'"},
        {"", "build_system_requires", "KeyError: 'build-system'"},
        {"", "build_backend", "KeyError: 'build-system'"},
        {"", "pyright_exclude", "KeyError: 'tool'"},
        {"", "ruff_exclude", "KeyError: 'tool'"},
        {"", "requires_python", "None"},
        // Values present.
        {"[project]\nname = 'demo'\nversion = '1.0'", "name", "demo"},
        {"[project]\nname = 'demo'", "version", "KeyError: 'version'"},
        {"[project]\nversion = '1.0'", "name", "KeyError: 'name'"},
        {"[project]\nname = 3", "name", "AssertionError: 3"},
        {"[project]\nrequires-python = '>=3.11'", "requires_python", ">=3.11"},
        {"[project]\nrequires-python = 3", "requires_python", "AssertionError: 3"},
        {"[project]\nrequires-python = ['>=3']", "requires_python", "AssertionError: ['>=3']"},
        {"project = 'x'", "requires_python", "AssertionError: x"},
        {"[other]", "requires_python", "None"},
        // Optional dependencies keep file order.
        {"[project]", "extras", "None"},
        {"[project.optional-dependencies]", "extras", "{}"},
        {"[project.optional-dependencies]\ntest = ['pytest']\ndev = ['ruff', 'mypy']\nall = []",
         "extras", "{'test': ['pytest'], 'dev': ['ruff', 'mypy'], 'all': []}"},
        {"[project]\noptional-dependencies = {z = [], a = ['x']}", "extras",
         "{'z': [], 'a': ['x']}"},
        {"[project]\noptional-dependencies = 'x'", "extras", "AssertionError: x"},
        // The build system.
        {"[build-system]\nrequires = ['hatchling']\nbuild-backend = 'hatchling.build'",
         "build_system_requires", "['hatchling']"},
        {"[build-system]\nrequires = 'hatchling'", "build_system_requires",
         "AssertionError: hatchling"},
        {"[build-system]\nrequires = []", "build_backend", "KeyError: 'build-backend'"},
        {"[build-system]", "build_system_requires", "KeyError: 'requires'"},
        // Tool exclude lists.
        {"[tool]", "pyright_exclude", "None"},
        {"[tool.pyright]", "pyright_exclude", "None"},
        {"[tool.pyright]\nexclude = []", "pyright_exclude", "[]"},
        {"[tool.pyright]\nexclude = 'build'", "pyright_exclude", "AssertionError: build"},
        {"[[tool.ruff]]\nexclude = ['a']", "ruff_exclude", "AssertionError: [{'exclude': ['a']}]"},
        {"[tool.ruff]\nexclude = ['build', 'dist']", "ruff_exclude", "['build', 'dist']"},
        {"tool = 1", "ruff_exclude", "AttributeError: 'int' object has no attribute 'get'"},
        // Values that are not tables where the lookup goes on.
        {"project = 'x'", "name", "TypeError: string indices must be integers, not 'str'"},
        {"project = [1]", "version", "TypeError: list indices must be integers or slices, not str"},
        {"project = 1", "extras", "AttributeError: 'int' object has no attribute 'get'"},
        {"build-system = true", "build_backend", "TypeError: 'bool' object is not subscriptable"},
    };
    for (const auto& c : cases) {
        auto config = ProjectConfig::from_bytes(c.document);
        EXPECT_EQ(read_property(config, c.property), c.expected)
            << c.document << " / " << c.property;
        // A second read of the same config, even after a read that raised, must give the same
        // text.
        EXPECT_EQ(read_property(config, c.property), c.expected) << "second read differs";
    }
}

TEST(ProjectConfig, MalformedDocumentsRaiseTheReadersError) {
    // The cases include a duplicate key, an embedded NUL kept by the explicit length 10, and
    // 100000 brackets both unmatched and matched. All of them must end in a decode error.
    const std::string documents[] = {
        "[project",
        "name = ",
        "a = 1\na = 2",
        "bad = \"\xff\xfe\"",
        std::string("x = 'nul\0'", 10),
        std::string(100000, '['),
        "[[[",
        "\xc3\xa9 = 1",
        "x = 1\xc3\xa9",
        "[a \xc3\xa9]",
        "x = [1, \xc3\xa9]",
        "x = " + std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const auto& document : documents) {
        // substr keeps the failure message short for the 100000-character documents.
        EXPECT_EQ(error_kind([&] { ProjectConfig::from_bytes(document); }),
                  ErrorKind::TOMLDecodeError)
            << document.substr(0, 40);
    }
}

class ProjectConfigSearch : public InTempDir {};

// root_ is the starting directory, as the find_pyproject check shows. With no file in a/b the
// search climbs two levels to the parent's file. Once a/b has its own file, a freshly built
// ProjectConfig reads that nearer one, so the search happens at construction.
TEST_F(ProjectConfigSearch, NearestFileWinsAndParentsAreSearched) {
    write("pyproject.toml", "[project]\nname = 'parent'\n");
    std::filesystem::create_directories("a/b");
    std::filesystem::current_path("a/b");
    EXPECT_EQ(ProjectConfig().name(), "parent");
    EXPECT_EQ(ProjectConfig::find_pyproject(), root_ / "pyproject.toml");
    write(root_ / "a/b/pyproject.toml", "[project]\nname = 'child'\n");
    EXPECT_EQ(ProjectConfig().name(), "child");
}

// A symlink named pyproject.toml whose target is missing is passed over and the parent's file is
// used. A directory with that name stops the search, and reading it raises IsADirectoryError with
// its full path.
TEST_F(ProjectConfigSearch, DanglingLinkIsSkippedAndDirectoryStopsTheSearch) {
    write("pyproject.toml", "[project]\nname = 'parent'\n");
    std::filesystem::create_directories("link/dir");
    std::filesystem::create_symlink("missing", "link/pyproject.toml");
    std::filesystem::current_path("link");
    EXPECT_EQ(ProjectConfig().name(), "parent");

    std::filesystem::create_directories(root_ / "link/dir/pyproject.toml");
    std::filesystem::current_path(root_ / "link/dir");
    EXPECT_EQ(error_line([] { ProjectConfig config; }),
              "IsADirectoryError: [Errno 21] Is a directory: '" +
                  (root_ / "link/dir/pyproject.toml").string() + "'");
}

TEST_F(ProjectConfigSearch, MissingEverywhereIsFileNotFound) {
    // The search climbs all the way to the filesystem root, so a file there would be found.
    if (std::filesystem::exists("/pyproject.toml"))
        GTEST_SKIP() << "the root holds a pyproject.toml";
    EXPECT_EQ(error_line([] { ProjectConfig config; }),
              "FileNotFoundError: pyproject.toml not found");
}

TEST_F(ProjectConfigSearch, UnreadableFileRaisesTheOsError) {
    // Permission bits do not stop root, so the test only means something for other users; for
    // them, perms::none makes reading fail with OsError.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write("pyproject.toml", "[project]\n");
    std::filesystem::permissions("pyproject.toml", std::filesystem::perms::none);
    EXPECT_THROW(ProjectConfig(), OsError);
}

}  // namespace
}  // namespace brolt::config
