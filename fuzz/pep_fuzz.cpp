// Feeds arbitrary bytes to every requirement-handling parser and exercises
// what parses. A parser may only answer or throw brolt::Error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "brolt/pep/marker.hpp"
#include "brolt/pep/names.hpp"
#include "brolt/pep/requirement.hpp"
#include "brolt/pep/specifier.hpp"
#include "brolt/pep/version.hpp"
#include "brolt/util/errors.hpp"

namespace {

using namespace brolt::pep;

// A fixed marker environment, built once on first use, so every marker is evaluated against the
// same variable values and a failing input reproduces.
const Environment& environment() {
    static const Environment env = {
        {"implementation_name", "cpython"},
        {"implementation_version", "3.11.4"},
        {"os_name", "posix"},
        {"platform_machine", "x86_64"},
        {"platform_release", "6.1.0"},
        {"platform_system", "Linux"},
        {"platform_version", "#1 SMP"},
        {"python_full_version", "3.11.4+"},
        {"platform_python_implementation", "CPython"},
        {"python_version", "3.11"},
        {"sys_platform", "linux"},
        {"extra", "Test_Extra"},
    };
    return env;
}

// Runs f and discards brolt::Error. Nested uses let a later step run even when an earlier one
// throws, while any other exception or an abort reaches the fuzzer.
template <typename F>
void attempt(F f) {
    try {
        f();
    } catch (const brolt::Error&) {
    }
}

// Checks containment of a few fixed version strings, both pre-parsed and as text with the flag
// false, then the input text itself, which may throw and end this exercise early.
void exercise(const SpecifierSet& set, std::string_view text) {
    (void)set.str();
    for (std::string_view v : {"1.0", "2.0a1", "1.0.post1+local", "0.dev0"}) {
        (void)set.contains(Version::parse(v));
        (void)set.contains(v, false);
    }
    (void)set.contains(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    attempt([&] {
        const Version version = Version::parse(text);
        // The normal form is a fixed point.
        if (Version::parse(version.str()).str() != version.str()) std::abort();
        (void)(version <=> Version::parse("1.0"));
    });
    attempt([&] {
        const Specifier specifier = Specifier::parse(text);
        // This is the same fixed-point check as for versions: reparsing the printed specifier must
        // print the same text, or std::abort flags the input.
        if (Specifier::parse(specifier.str()).str() != specifier.str()) std::abort();
        (void)specifier.contains(text);
    });
    attempt([&] { exercise(SpecifierSet::parse(text), text); });
    // str and evaluate each get their own attempt, so evaluation is still tried when str throws.
    attempt([&] {
        const Marker marker = Marker::parse(text);
        attempt([&] { (void)marker.str(); });
        attempt([&] { (void)marker.evaluate(environment()); });
    });
    attempt([&] {
        const Requirement requirement = Requirement::parse(text);
        (void)canonicalize_name(requirement.name);
        exercise(requirement.specifier, text);
        attempt([&] { (void)requirement.str(); });
        // The marker is optional, so evaluation runs only when the requirement carried one.
        if (requirement.marker) attempt([&] { (void)requirement.marker->evaluate(environment()); });
    });
    return 0;
}
