/*
 * Turns toml++ nodes into the text that Python's repr() and str() give for the objects a Python
 * TOML reader builds. Numbers and booleans get Python spelling, and dates and times become
 * datetime constructor calls. Arrays become lists and tables become dicts. python_repr recurses
 * through arrays and tables, and a table lists its keys in file order by sorting on each key's
 * source position.
 */
#include "brolt/util/toml_values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "brolt/util/pyrepr.hpp"

namespace brolt {
namespace {

// Python's repr() of a float: the shortest digits that round-trip, in
// positional form for exponents from -4 to 15, scientific otherwise.
std::string float_repr(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // to_chars in scientific form without a precision gives the shortest round-tripping digits,
    // such as "1.5e+00"; the rest of the function reshapes those digits.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string scientific(buffer, result.ptr);
    auto e = scientific.find('e');
    // Reads the signed exponent after 'e': "1.2345e-05" gives -5.
    int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string mantissa = scientific.substr(0, e);
    bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    // Keeps only the significant digits, without the point: 1.2345e-05 gives "12345".
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    std::string out;
    // Scientific form is used below 1e-4 and from 1e16 up, with at least two exponent digits:
    // 1.5e-05 shows as "1.5e-05" and 1e16 as "1e+16".
    if (exponent < -4 || exponent >= 16) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        out += buffer;
    } else if (exponent < 0) {
        // Exponent -3 with digits "15" gives "0.0015".
        out = "0." + std::string(-exponent - 1, '0') + digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
        // All digits fall before the point, so zeros pad up to it: digits "15" with exponent 2
        // give "150.0".
        out = digits + std::string(exponent + 1 - digits.size(), '0') + ".0";
    } else {
        // The point falls inside the digits: "12345" with exponent 1 gives "12.345".
        out = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    // The sign was removed so that the slicing above could ignore it; it goes back in front here.
    if (negative) out.insert(out.begin(), '-');
    return out;
}

// Drops trailing zero fields. Seconds appear when seconds or the sub-second part are non-zero, and
// microseconds only when the nanoseconds reach a whole microsecond. 12:30:00.5 gives "12, 30, 0,
// 500000", and 10:05 with 999 ns gives "10, 5, 0".
std::string time_fields(const toml::time& time) {
    std::string out = std::to_string(time.hour) + ", " + std::to_string(time.minute);
    if (time.second != 0 || time.nanosecond != 0) out += ", " + std::to_string(time.second);
    if (time.nanosecond / 1000 != 0) out += ", " + std::to_string(time.nanosecond / 1000);
    return out;
}

std::string date_fields(const toml::date& date) {
    return std::to_string(date.year) + ", " + std::to_string(date.month) + ", " +
           std::to_string(date.day);
}

std::string offset_repr(const toml::time_offset& offset) {
    if (offset.minutes == 0) return "datetime.timezone.utc";
    std::string delta = "datetime.timedelta(";
    int minutes = offset.minutes;
    if (minutes < 0) {
        // For a negative offset, days is the floor of minutes/1440 and seconds is the non-negative
        // remainder, as timedelta normalises them. -300 minutes gives days=-1, seconds=68400.
        int days = (minutes - 1439) / 1440;
        int seconds = (minutes - days * 1440) * 60;
        delta += "days=" + std::to_string(days) + ", seconds=" + std::to_string(seconds);
    } else {
        // +90 minutes gives seconds=5400.
        delta += "seconds=" + std::to_string(minutes * 60);
    }
    return "datetime.timezone(" + delta + "))";
}

}  // namespace

// Collects pointers to the keys inside `table` and orders them by the line, then the column, where
// each key starts in the source. stable_sort keeps the table's own order for keys at equal
// positions.
std::vector<const toml::key*> keys_in_file_order(const toml::table& table) {
    std::vector<const toml::key*> keys;
    for (const auto& [key, value] : table) keys.push_back(&key);
    std::stable_sort(keys.begin(), keys.end(), [](const toml::key* a, const toml::key* b) {
        const auto& left = a->source().begin;
        const auto& right = b->source().begin;
        return left.line != right.line ? left.line < right.line : left.column < right.column;
    });
    return keys;
}

std::string python_type_name(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return "str";
        case toml::node_type::integer:
            return "int";
        case toml::node_type::floating_point:
            return "float";
        case toml::node_type::boolean:
            return "bool";
        case toml::node_type::date:
            return "datetime.date";
        case toml::node_type::time:
            return "datetime.time";
        case toml::node_type::date_time:
            return "datetime.datetime";
        case toml::node_type::array:
            return "list";
        case toml::node_type::table:
            return "dict";
        // node_type::none leaves the switch and gets NoneType.
        case toml::node_type::none:
            break;
    }
    return "NoneType";
}

std::string python_repr(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return python_repr(node.as_string()->get());
        case toml::node_type::integer:
            return std::to_string(node.as_integer()->get());
        case toml::node_type::floating_point:
            return float_repr(node.as_floating_point()->get());
        case toml::node_type::boolean:
            return node.as_boolean()->get() ? "True" : "False";
        case toml::node_type::date:
            return "datetime.date(" + date_fields(node.as_date()->get()) + ")";
        case toml::node_type::time:
            return "datetime.time(" + time_fields(node.as_time()->get()) + ")";
        case toml::node_type::date_time: {
            const auto& value = node.as_date_time()->get();
            std::string out =
                "datetime.datetime(" + date_fields(value.date) + ", " + time_fields(value.time);
            // A date-time without an offset stays naive, with no tzinfo argument.
            if (value.offset) out += ", tzinfo=" + offset_repr(*value.offset);
            return out + ")";
        }
        case toml::node_type::array: {
            std::string out = "[";
            bool first = true;
            // Elements go through this same function, so nested arrays and tables render in place.
            for (const auto& element : *node.as_array()) {
                if (!first) out += ", ";
                first = false;
                out += python_repr(element);
            }
            return out + "]";
        }
        case toml::node_type::table: {
            std::string out = "{";
            bool first = true;
            const auto& table = *node.as_table();
            for (const toml::key* key : keys_in_file_order(table)) {
                if (!first) out += ", ";
                first = false;
                // Keys show as quoted Python strings. Each key came from iterating this table, so
                // table.get finds it.
                out += python_repr(key->str()) + ": " + python_repr(*table.get(*key));
            }
            return out + "}";
        }
        case toml::node_type::none:
            break;
    }
    // A none node renders as Python's None.
    return "None";
}

// Only strings differ between str() and repr(): str() drops the quotes and escapes.
std::string python_str(const toml::node& node) {
    if (const auto* text = node.as_string()) return text->get();
    return python_repr(node);
}

}  // namespace brolt
