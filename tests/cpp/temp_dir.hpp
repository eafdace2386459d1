/*
 * Gives each test its own new temporary directory as the working directory. SetUp remembers the
 * previous working directory, creates a unique directory with mkdtemp and moves into it; TearDown
 * moves back, adds owner permissions on the root so a test that removed them does not block
 * cleanup, and deletes the tree while ignoring errors. write and read move bytes unchanged in
 * binary mode, and write creates missing parent directories.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fixture that runs each test inside a fresh temporary directory.
class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brolt-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, which is why the pattern is a mutable
        // string.
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(root_);
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // This adds permissions on root_ itself only, not on anything inside it.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    static void write(const std::filesystem::path& path, const std::string& content = {}) {
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path root_;

  private:
    std::filesystem::path previous_;
};
