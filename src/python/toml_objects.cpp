/*
 * Converts TOML nodes to Python objects, and a Python list back into a TOML array for the core's
 * list diff. to_python() recurses through arrays and tables and maps dates and times to the
 * datetime module's types. optional_array_from_python() keeps scalars exactly, while nested lists
 * and dicts become empty containers.
 */
#include <nanobind/nanobind.h>

#include "brolt/util/toml_values.hpp"
#include "python/bindings.hpp"

namespace brolt::python {
namespace {

using namespace nb::literals;

nb::object datetime_module() { return nb::module_::import_("datetime"); }

nb::object time_to_python(const toml::time& time) {
    // datetime takes microseconds, so nanoseconds are divided by 1000 and the remainder dropped:
    // 123456789 ns gives 123456 µs.
    return datetime_module().attr("time")(time.hour, time.minute, time.second,
                                          time.nanosecond / 1000);
}

}  // namespace

nb::object to_python(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return nb::str(node.as_string()->get().c_str(), node.as_string()->get().size());
        case toml::node_type::integer:
            return nb::int_(node.as_integer()->get());
        case toml::node_type::floating_point:
            return nb::float_(node.as_floating_point()->get());
        case toml::node_type::boolean:
            return nb::bool_(node.as_boolean()->get());
        case toml::node_type::date: {
            const auto& date = node.as_date()->get();
            return datetime_module().attr("date")(date.year, date.month, date.day);
        }
        case toml::node_type::time:
            return time_to_python(node.as_time()->get());
        case toml::node_type::date_time: {
            const auto& value = node.as_date_time()->get();
            auto datetime = datetime_module();
            nb::object tzinfo = nb::none();
            // An offset becomes a fixed timezone of that many minutes (+05:30 gives 330); a
            // date-time without one gets tzinfo None, a naive datetime.
            if (value.offset) {
                tzinfo = datetime.attr("timezone")(
                    datetime.attr("timedelta")("minutes"_a = value.offset->minutes));
            }
            return datetime.attr("datetime")(value.date.year, value.date.month, value.date.day,
                                             value.time.hour, value.time.minute, value.time.second,
                                             value.time.nanosecond / 1000, tzinfo);
        }
        case toml::node_type::array: {
            nb::list list;
            for (const auto& element : *node.as_array()) list.append(to_python(element));
            return list;
        }
        case toml::node_type::table: {
            nb::dict dict;
            const auto& table = *node.as_table();
            // keys_in_file_order() sets the order keys are inserted in, and a Python dict keeps
            // insertion order.
            for (const toml::key* key : brolt::keys_in_file_order(table)) {
                dict[nb::str(key->str().data(), key->str().size())] = to_python(*table.get(*key));
            }
            return dict;
        }
        // An empty node falls through to the final return of None.
        case toml::node_type::none:
            break;
    }
    return nb::none();
}

nb::object optional_to_python(const toml::node* node) {
    return node == nullptr ? nb::none() : to_python(*node);
}

std::optional<toml::array> optional_array_from_python(nb::handle list) {
    if (list.is_none()) return std::nullopt;
    toml::array array;
    for (nb::handle entry : list) {
        // bool is tested before int because Python's bool subclasses int; otherwise True would be
        // stored as the integer 1.
        if (nb::isinstance<nb::bool_>(entry)) {
            array.push_back(nb::cast<bool>(entry));
        } else if (nb::isinstance<nb::int_>(entry)) {
            // A Python int beyond the 64-bit range fails this cast and raises.
            array.push_back(nb::cast<std::int64_t>(entry));
        } else if (nb::isinstance<nb::float_>(entry)) {
            array.push_back(nb::cast<double>(entry));
        } else if (nb::isinstance<nb::str>(entry)) {
            array.push_back(text_from_python(entry));
        } else if (nb::isinstance<nb::list>(entry)) {
            // Lists and dicts are no set members: their kind alone decides.
            array.push_back(toml::array());
        } else if (nb::isinstance<nb::dict>(entry)) {
            array.push_back(toml::table());
        } else {
            throw nb::type_error("list entries must be str, int, float, bool, list or dict");
        }
    }
    return array;
}

}  // namespace brolt::python
