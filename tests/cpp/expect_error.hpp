#pragma once

#include <optional>
#include <string>

#include "brolt/util/errors.hpp"

// What a call raised, for "this call raises this kind with this message":
// EXPECT_EQ(error_line([&] { parse("x"); }), "ValueError: bad x").

// The last line of the traceback the call's error makes ("<Kind>: <message>"),
// or "nothing raised".
template <typename Call>
std::string error_line(Call&& call) {
    try {
        call();
    } catch (const brolt::Error& error) {
        return brolt::traceback_line(error);
    }
    return "nothing raised";
}

// The kind of the call's error; none when it raised nothing.
template <typename Call>
std::optional<brolt::ErrorKind> error_kind(Call&& call) {
    try {
        call();
    } catch (const brolt::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}
