/*
 * Checks how error_for turns standard C++ exceptions into the Python-style kinds and messages used
 * by traceback_line, and how traceback_line formats an error whose message is empty.
 */
#include "brolt/util/errors.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <typeinfo>

namespace brolt {
namespace {

TEST(ErrorFor, NamesStandardExceptionsAsPythonDoes) {
    struct Case {
        std::function<void()> raise;
        const char* line;
    };
    // A filesystem error shows the errno, the system's text and the quoted path. A system_error
    // has no path, so it ends at the text. out_of_range and invalid_argument both become
    // ValueError, and bad_cast gets a fixed message.
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "MemoryError"},
        {[] {
             throw std::filesystem::filesystem_error(
                 "remove", "dir/x", std::make_error_code(std::errc::permission_denied));
         },
         "PermissionError: [Errno 13] Permission denied: 'dir/x'"},
        {[] {
             throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
         },
         "FileNotFoundError: [Errno 2] No such file or directory"},
        {[] { throw std::out_of_range("index 3 out of range"); },
         "ValueError: index 3 out of range"},
        {[] { throw std::invalid_argument("stoi"); }, "ValueError: stoi"},
        {[] { throw std::bad_cast(); }, "TypeError: a value of the wrong type was passed"},
        {[] { throw std::runtime_error("it broke"); }, "RuntimeError: it broke"},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            // Reached only when raise returned without throwing.
            ADD_FAILURE() << "nothing raised";
        } catch (const std::exception& exception) {
            EXPECT_EQ(traceback_line(*error_for(exception)), c.line);
        }
    }
}

TEST(TracebackLine, ShowsTheKindAloneForAnEmptyMessage) {
    // A KeyError quotes its message, and an empty message leaves just the kind. An OsError with
    // errno 2 and an empty filename still shows ": ''".
    EXPECT_EQ(traceback_line(Error(ErrorKind::KeyError, "project")), "KeyError: 'project'");
    EXPECT_EQ(traceback_line(Error(ErrorKind::RuntimeError, "")), "RuntimeError");
    EXPECT_EQ(traceback_line(OsError(2, "")),
              "FileNotFoundError: [Errno 2] No such file or directory: ''");
}

}  // namespace
}  // namespace brolt
