#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brolt::pep {

// The values of marker variables ("python_version", "sys_platform", ...).
using Environment = std::map<std::string, std::string, std::less<>>;

struct MarkerGroup;

// A PEP 508 environment marker such as
// `python_version < "3.11" and (sys_platform == "win32" or extra == "test")`.
class Marker {
  public:
    // Throws brolt::Error(InvalidMarker).
    static Marker parse(std::string_view text);

    explicit Marker(std::shared_ptr<const MarkerGroup> root) : root_(std::move(root)) {}

    // Evaluates against `environment` alone: a variable it lacks is an error
    // (brolt::Error(KeyError)), except "extra", which counts as "". Throws
    // brolt::Error(ValueError) for a comparison that is undefined, such as
    // "~=" between texts that are not versions.
    bool evaluate(const Environment& environment) const;

    // The normalised form: variables in their standard spelling, values in
    // double quotes (single when they hold a double quote), single spaces,
    // only the parentheses that change the meaning. Throws
    // brolt::Error(ValueError) for a value holding both kinds of quote.
    std::string str() const;

    bool operator==(const Marker& other) const { return str() == other.str(); }

  private:
    std::shared_ptr<const MarkerGroup> root_;
};

}  // namespace brolt::pep
