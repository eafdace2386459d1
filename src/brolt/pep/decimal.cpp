/*
 * Arithmetic on canonical decimal digit strings, so version components compare and grow without
 * fixed-width integers.
 */
#include "brolt/pep/decimal.hpp"

namespace brolt::pep::decimal {

std::string from_digits(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return "0";
    return std::string(digits.substr(first));
}

std::strong_ordering compare(std::string_view a, std::string_view b) {
    // With no leading zeros, a longer number is larger: "99" < "100" by size. Equal lengths
    // compare digit by digit: "120" < "130".
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
}

std::string increment(std::string_view number) {
    std::string out(number);
    // Carries from the right: "199" becomes "200". An all-nines input such as "99" becomes "00"
    // and then gets a leading "1".
    for (std::size_t i = out.size(); i-- > 0;) {
        if (out[i] != '9') {
            ++out[i];
            return out;
        }
        out[i] = '0';
    }
    return "1" + out;
}

bool is_zero(std::string_view number) { return number == "0"; }

}  // namespace brolt::pep::decimal
