#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brolt/pep/version.hpp"

namespace brolt::pep {

// One PEP 440 version specifier such as ">=1.2", "==1.4.*", "~=2.2" or
// "===foobar".
class Specifier {
  public:
    // Surrounding whitespace is allowed. Throws brolt::Error(InvalidSpecifier).
    static Specifier parse(std::string_view text);

    // The operator and the version text exactly as written (without the
    // whitespace around them): "==" and "1.4.*" for "== 1.4.*".
    const std::string& op() const { return op_; }
    const std::string& version() const { return version_; }

    std::string str() const { return op_ + version_; }

    // Whether `version` satisfies the specifier. `prereleases` = false
    // rejects pre- and dev releases; otherwise they are judged like any
    // other version (a single candidate has no alternatives to prefer).
    bool contains(const Version& version, std::optional<bool> prereleases = {}) const;

    // The same for a version given as text: "===" compares the text itself
    // (ignoring case), every other operator matches no unparsable text.
    bool contains(std::string_view version, std::optional<bool> prereleases = {}) const;

    // Equal when they admit the same versions by the same operator:
    // "==1.0" equals "==1.0.0", "===" and ".*" forms compare as written.
    bool operator==(const Specifier& other) const;

  private:
    Specifier(std::string op, std::string version, std::optional<Version> target, bool wildcard)
        : op_(std::move(op)),
          version_(std::move(version)),
          target_(std::move(target)),
          wildcard_(wildcard) {}

    friend class SpecifierSet;
    bool matches(const Version& version) const;
    bool matches_text(std::string_view version, const std::optional<Version>& parsed) const;
    std::string canonical_version() const;

    std::string op_;
    std::string version_;
    std::optional<Version> target_;  // the version (without ".*"); absent for "==="
    bool wildcard_;
};

// A comma-separated list of specifiers, all of which must hold. Members are
// kept in the order written (duplicates included).
class SpecifierSet {
  public:
    // Empty items are skipped, so "" and " , " give an empty set. Throws
    // brolt::Error(InvalidSpecifier).
    static SpecifierSet parse(std::string_view text);

    SpecifierSet() = default;

    const std::vector<Specifier>& members() const { return members_; }
    bool empty() const { return members_.empty(); }

    bool contains(const Version& version, std::optional<bool> prereleases = {}) const;
    bool contains(std::string_view version, std::optional<bool> prereleases = {}) const;

    // The members sorted by their text, equal members once, comma-joined:
    // ">=1.0, !=1.5,>=1" gives "!=1.5,>=1".
    std::string str() const;

  private:
    std::vector<Specifier> members_;
};

}  // namespace brolt::pep
