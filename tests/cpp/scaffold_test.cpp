/*
 * Checks how cmd_init fails when its templates are read from a directory of the test's choosing:
 * what it leaves on disk and which ErrorKind it raises. The fixture builds "templates" and
 * "project" under the temporary root, points the template directory at the former and works inside
 * the latter. init_fails fills the five required arguments with "demo", runs the command with a
 * fresh parser and returns the kind of error raised, if any.
 */
#include <gtest/gtest.h>

#include "brolt/cli.hpp"
#include "brolt/commands.hpp"
#include "brolt/templates.hpp"
#include "brolt/util/errors.hpp"
#include "expect_error.hpp"
#include "temp_dir.hpp"

namespace brolt::cli {
namespace {

namespace fs = std::filesystem;

// init with every value given, run against templates kept in `templates/`.
class InitWithTemplates : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        fs::create_directories("templates");
        fs::create_directories("project");
        // The path is absolute under root_, so changing into "project" afterwards does not move
        // it.
        set_template_directory(root_ / "templates");
        fs::current_path("project");
    }

    void TearDown() override {
        // Clears the template directory before the temporary tree is deleted, so later tests do
        // not read from it.
        set_template_directory({});
        InTempDir::TearDown();
    }

    std::optional<ErrorKind> init_fails() {
        Namespace args;
        for (const char* key :
             {"name", "description", "author_name", "author_email", "license_spdx"}) {
            args.set(key, std::string("demo"));
        }
        return error_kind([&] { cmd_init(args, *make_parser()); });
    }
};

TEST_F(InitWithTemplates, MissingTemplateFailsBeforeItsFileIsCreated) {
    EXPECT_EQ(init_fails(), ErrorKind::FileNotFoundError);
    EXPECT_FALSE(fs::exists("pyproject.toml"));
}

TEST_F(InitWithTemplates, TemplateThatDoesNotRenderLeavesItsFileEmpty) {
    // An unknown placeholder raises KeyError and a lone brace raises ValueError. Either way
    // pyproject.toml is created but left empty, and the package directory "demo" is never made.
    write(root_ / "templates/pyproject.toml.tpl", "name = \"{name}\"\nother = \"{unknown}\"\n");
    EXPECT_EQ(init_fails(), ErrorKind::KeyError);
    EXPECT_EQ(read("pyproject.toml"), "");
    EXPECT_FALSE(fs::exists("demo")) << "later steps do not run";

    // Removed so the second run starts without the file.
    fs::remove("pyproject.toml");
    write(root_ / "templates/pyproject.toml.tpl", "lone { brace\n");
    EXPECT_EQ(init_fails(), ErrorKind::ValueError);
    EXPECT_EQ(read("pyproject.toml"), "");
}

TEST_F(InitWithTemplates, WorkflowTemplateFailureKeepsWhatWasMade) {
    write(root_ / "templates/pyproject.toml.tpl", "name = \"{name}\"\n");
    write(root_ / "templates/build.yml.tpl", "{name}\n");
    // The workflow template receives only project_name, so "{name}" there is a KeyError.
    // pyproject.toml and demo/__init__.py stay, and the workflow file is created empty.
    EXPECT_EQ(init_fails(), ErrorKind::KeyError) << "only project_name is given to the workflow";
    EXPECT_EQ(read("pyproject.toml"), "name = \"demo\"\n");
    EXPECT_TRUE(fs::exists("demo/__init__.py"));
    EXPECT_EQ(read(".github/workflows/build.yml"), "");
}

}  // namespace
}  // namespace brolt::cli
