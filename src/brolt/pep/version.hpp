#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brolt::pep {

enum class PreReleaseKind { alpha, beta, candidate };

struct PreRelease {
    PreReleaseKind kind;
    std::string number;
    bool operator==(const PreRelease&) const = default;
};

// The segments of a PEP 440 version. Numbers are decimal digit strings
// without leading zeros, so versions of any size compare exactly. Local
// segments are lower-case; the numeric ones are numbers in the same form.
struct VersionParts {
    std::string epoch = "0";
    std::vector<std::string> release;
    std::optional<PreRelease> pre;
    std::optional<std::string> post;
    std::optional<std::string> dev;
    std::vector<std::string> local;
};

// The last segment that a comparison looks at (earlier segments always count).
enum class VersionSegment { pre_release, dev_release, local };

// A PEP 440 version, accepted as Python's packaging accepts it: leading "v",
// surrounding whitespace, alternative spellings and separators, any case.
class Version {
  public:
    // Throws brolt::Error(InvalidVersion).
    static Version parse(std::string_view text);
    // The same, with nothing for invalid text.
    static std::optional<Version> try_parse(std::string_view text);

    // `parts` must be in the normal form VersionParts describes, with a
    // non-empty release.
    explicit Version(VersionParts parts) : parts_(std::move(parts)) {}

    const VersionParts& parts() const { return parts_; }

    // The normalised form, e.g. "1!2.0rc1.post3.dev4+ubuntu.1".
    std::string str() const;

    bool is_prerelease() const { return parts_.pre || parts_.dev; }
    bool is_postrelease() const { return parts_.post.has_value(); }
    bool is_devrelease() const { return parts_.dev.has_value(); }

    // PEP 440 order: trailing zeros of the release do not count, a dev
    // release sorts before the pre-releases of its release, a local version
    // after its public version.
    friend std::strong_ordering operator<=>(const Version& a, const Version& b);
    friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }

  private:
    VersionParts parts_;
};

// PEP 440 order, looking only at the segments up to and including `last`.
std::strong_ordering compare_up_to(const Version& a, const Version& b, VersionSegment last);

}  // namespace brolt::pep
