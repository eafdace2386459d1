#pragma once

#include <compare>
#include <string>
#include <string_view>

// Non-negative integers of any length, held as decimal digits without
// leading zeros ("0" for zero), so that no version number can overflow.
namespace brolt::pep::decimal {

// The canonical form of a run of ASCII digits.
std::string from_digits(std::string_view digits);

std::strong_ordering compare(std::string_view a, std::string_view b);

std::string increment(std::string_view number);

bool is_zero(std::string_view number);

}  // namespace brolt::pep::decimal
