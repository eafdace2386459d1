/*
 * run() performs one parse with stdout and stderr captured by gtest and returns the status,
 * captured text and parsed Namespace as an Outcome. joined() renders argument lists for failure
 * messages. ArgparseTest sets COLUMNS to 80 for each test and restores the earlier value
 * afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "brolt/argparse/parser.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/terminal.hpp"

// Runs parses with the standard streams captured and a chosen terminal width.
namespace brolt::argparse::testing_support {

using Strings = std::vector<std::string>;

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
    // Set only when parse_args returns; an exit request leaves it empty and fills status instead.
    std::optional<Namespace> parsed;
};

// Runs a parse with standard output and error captured; anything thrown
// other than an exit request fails the test.
inline Outcome run(const ArgumentParser& parser, const Strings& args) {
    Outcome outcome;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    try {
        outcome.parsed = parser.parse_args(args);
    } catch (const ExitRequest& request) {
        outcome.status = request.status();
    }
    // Flushed before the captures are read, so output held by the terminal layer is not lost.
    terminal::flush();
    outcome.out = ::testing::internal::GetCapturedStdout();
    outcome.err = ::testing::internal::GetCapturedStderr();
    return outcome;
}

inline std::string joined(const Strings& args) {
    std::string text;
    // Brackets make empty and spaced arguments visible: {"a b", ""} becomes "[a b][]".
    for (const auto& arg : args) text += "[" + arg + "]";
    return text;
}

class ArgparseTest : public ::testing::Test {
  protected:
    void SetUp() override { set_columns(80); }
    void TearDown() override {
        if (saved_columns_) {
            ::setenv("COLUMNS", saved_columns_->c_str(), 1);
        } else {
            ::unsetenv("COLUMNS");
        }
    }
    // Tests call this to change the width mid-test; TearDown still restores the value saved at
    // construction.
    static void set_columns(int columns) {
        ::setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    }

  private:
    // Read when the fixture is constructed, before SetUp overwrites COLUMNS, so TearDown can
    // restore the value or unset it if it was absent.
    std::optional<std::string> saved_columns_ = [] {
        const char* value = std::getenv("COLUMNS");
        return value ? std::optional<std::string>(value) : std::nullopt;
    }();
};

}  // namespace brolt::argparse::testing_support
