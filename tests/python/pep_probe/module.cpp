// Test-only bindings of the requirement handling. A brolt::Error surfaces as
// ValueError("<Kind>: <message>") so that tests can tell the kinds apart.
#include <nanobind/nanobind.h>
#include <nanobind/stl/map.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <utility>

#include "brolt/pep/marker.hpp"
#include "brolt/pep/names.hpp"
#include "brolt/pep/requirement.hpp"
#include "brolt/pep/specifier.hpp"
#include "brolt/pep/version.hpp"
#include "brolt/util/errors.hpp"

namespace nb = nanobind;
using namespace brolt::pep;

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// Turns a plain function pointer into a lambda with the same signature, so nanobind still sees the
// real parameter and return types. Only brolt::Error is translated, and other exceptions pass
// through unchanged.
template <typename R, typename... Args>
auto guarded(R (*f)(Args...)) {
    return [f](Args... args) -> R {
        try {
            // std::forward keeps reference parameters as references and moves by-value ones into
            // f.
            return f(std::forward<Args>(args)...);
        } catch (const brolt::Error& error) {
            throw nb::value_error(
                (std::string(brolt::kind_name(error.kind())) + ": " + error.display()).c_str());
        }
    };
}

// Lists each specifier's operator and version in the order set.members() gives, so Python tests
// can check the split without a bound Specifier type.
Members members_of(const SpecifierSet& set) {
    Members out;
    for (const Specifier& s : set.members()) out.emplace_back(s.op(), s.version());
    return out;
}

// Both texts are parsed first, so an invalid version raises before any comparison. The ordering is
// then reduced to -1, 0 or 1 as a plain int for Python.
int compare_versions(const std::string& a, const std::string& b) {
    const auto order = Version::parse(a) <=> Version::parse(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Returns the parsed requirement as a dict. The specifier appears both as its string form and as
// (operator, version) pairs, and marker is None when the requirement has none.
nb::dict requirement_fields(const std::string& text) {
    const Requirement r = Requirement::parse(text);
    nb::dict out;
    out["name"] = r.name;
    out["extras"] = r.extras;
    out["specifier"] = r.specifier.str();
    out["members"] = members_of(r.specifier);
    out["url"] = r.url;
    out["marker"] = r.marker ? std::optional<std::string>(r.marker->str()) : std::nullopt;
    out["str"] = r.str();
    return out;
}

}  // namespace

NB_MODULE(pep_probe, m) {
    // The unary + turns each captureless lambda into a function pointer, which is the only form
    // guarded accepts.
    m.def("version_str", guarded(+[](const std::string& t) { return Version::parse(t).str(); }));
    m.def("version_compare", guarded(compare_versions));
    m.def("version_is_prerelease",
          guarded(+[](const std::string& t) { return Version::parse(t).is_prerelease(); }));
    m.def("specifier_parts", guarded(+[](const std::string& t) {
              const Specifier s = Specifier::parse(t);
              return std::pair(s.op(), s.version());
          }));
    m.def("specifier_str",
          guarded(+[](const std::string& t) { return Specifier::parse(t).str(); }));
    m.def("specifier_equal", guarded(+[](const std::string& a, const std::string& b) {
              return Specifier::parse(a) == Specifier::parse(b);
          }));
    // prereleases may be omitted or passed as None, and both reach contains as std::nullopt;
    // .none() is what lets an explicit None through.
    m.def("specifier_contains",
          guarded(+[](const std::string& specifier, const std::string& version,
                      std::optional<bool> pre) {
              return Specifier::parse(specifier).contains(Version::parse(version), pre);
          }),
          nb::arg("specifier"), nb::arg("version"), nb::arg("prereleases").none() = nb::none());
    // Passing the version as std::string_view picks the contains overload that takes unparsed
    // text, so tests can compare it with the Version form above.
    m.def("specifier_contains_text",
          guarded(+[](const std::string& specifier, const std::string& version,
                      std::optional<bool> pre) {
              return Specifier::parse(specifier).contains(std::string_view(version), pre);
          }),
          nb::arg("specifier"), nb::arg("version"), nb::arg("prereleases").none() = nb::none());
    m.def("specifier_set_members",
          guarded(+[](const std::string& t) { return members_of(SpecifierSet::parse(t)); }));
    m.def("specifier_set_str",
          guarded(+[](const std::string& t) { return SpecifierSet::parse(t).str(); }));
    m.def("specifier_set_contains",
          guarded(+[](const std::string& specifier, const std::string& version,
                      std::optional<bool> pre) {
              return SpecifierSet::parse(specifier).contains(Version::parse(version), pre);
          }),
          nb::arg("specifier"), nb::arg("version"), nb::arg("prereleases").none() = nb::none());
    m.def("specifier_set_contains_text",
          guarded(+[](const std::string& specifier, const std::string& version,
                      std::optional<bool> pre) {
              return SpecifierSet::parse(specifier).contains(std::string_view(version), pre);
          }),
          nb::arg("specifier"), nb::arg("version"), nb::arg("prereleases").none() = nb::none());
    m.def("marker_str", guarded(+[](const std::string& t) { return Marker::parse(t).str(); }));
    m.def("marker_equal", guarded(+[](const std::string& a, const std::string& b) {
              return Marker::parse(a) == Marker::parse(b);
          }));
    m.def("marker_evaluate", guarded(+[](const std::string& t, const Environment& environment) {
              return Marker::parse(t).evaluate(environment);
          }));
    m.def("requirement", guarded(requirement_fields));
    // canonicalize_name is wrapped in a lambda so that guarded receives a function pointer of
    // exactly this one-string signature.
    m.def("canonicalize_name", guarded(+[](const std::string& t) { return canonicalize_name(t); }));
}
