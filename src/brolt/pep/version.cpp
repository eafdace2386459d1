/*
 * Parses, prints and orders PEP 440 versions held as VersionParts, keeping numbers as decimal
 * strings compared by the decimal helpers. compare_up_to applies the order segment by segment:
 * epoch, then release without trailing zeros, then pre-release rank and number, then post, dev and
 * local. It can stop after the pre-release or dev segment, and operator<=> is the full comparison.
 * str() writes the normalised form and shows the epoch only when it is non-zero.
 */
#include "brolt/pep/version.hpp"

#include <algorithm>

#include "brolt/pep/decimal.hpp"
#include "brolt/pep/text.hpp"
#include "brolt/pep/version_syntax.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/pyrepr.hpp"
#include "brolt/util/text.hpp"

namespace brolt::pep {
namespace {

// The release without its trailing zeros, as the order sees it.
std::size_t significant_release_length(const std::vector<std::string>& release) {
    std::size_t n = release.size();
    while (n > 0 && decimal::is_zero(release[n - 1])) --n;
    return n;
}

std::strong_ordering compare_release(const VersionParts& a, const VersionParts& b) {
    const std::size_t na = significant_release_length(a.release);
    const std::size_t nb = significant_release_length(b.release);
    for (std::size_t i = 0; i < na && i < nb; ++i) {
        if (auto c = decimal::compare(a.release[i], b.release[i]); c != 0) return c;
    }
    // When the shared numbers agree, the longer significant release is greater: 1.0.1 > 1.0.
    return na <=> nb;
}

// Where the pre-release places a version among its release's versions: a dev
// release without pre- or post-release first, then a, b, rc, then the rest.
int pre_release_rank(const VersionParts& v) {
    // The kind's underlying value orders pre-releases against each other and against -1 and 3.
    if (v.pre) return static_cast<int>(v.pre->kind);
    // 1.0.dev0 ranks -1, below 1.0a1. 1.0.post1.dev0 ranks 3 alongside final releases and is then
    // placed by its post and dev numbers.
    if (!v.post && v.dev) return -1;
    return 3;
}

std::strong_ordering compare_optional_number(const std::optional<std::string>& a,
                                             const std::optional<std::string>& b,
                                             bool absent_first) {
    // absent_first sets the direction: an absent post sorts first (1.0 < 1.0.post0), and an absent
    // dev sorts last (1.0.dev0 < 1.0).
    if (a.has_value() != b.has_value()) {
        return (a.has_value() == absent_first) ? std::strong_ordering::greater
                                               : std::strong_ordering::less;
    }
    return a ? decimal::compare(*a, *b) : std::strong_ordering::equal;
}

bool is_number(const std::string& segment) {
    return std::all_of(segment.begin(), segment.end(), [](char c) { return text::is_digit(c); });
}

// Strings sort before numbers; numbers compare numerically.
std::strong_ordering compare_local_segment(const std::string& a, const std::string& b) {
    const bool na = is_number(a);
    const bool nb = is_number(b);
    // A numeric segment is greater than an alphabetic one: 1.0+abc < 1.0+5.
    if (na != nb) return na ? std::strong_ordering::greater : std::strong_ordering::less;
    // Non-numeric segments compare as byte strings.
    return na ? decimal::compare(a, b) : (a.compare(b) <=> 0);
}

std::strong_ordering compare_local(const VersionParts& a, const VersionParts& b) {
    if (a.local.empty() != b.local.empty()) {
        // No local label sorts first: 1.0 < 1.0+abc.
        return a.local.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    for (std::size_t i = 0; i < a.local.size() && i < b.local.size(); ++i) {
        if (auto c = compare_local_segment(a.local[i], b.local[i]); c != 0) return c;
    }
    // When the shared segments agree, more segments is greater: 1.0+abc < 1.0+abc.1.
    return a.local.size() <=> b.local.size();
}

const char* pre_release_letters(PreReleaseKind kind) {
    switch (kind) {
        case PreReleaseKind::alpha:
            return "a";
        case PreReleaseKind::beta:
            return "b";
        case PreReleaseKind::candidate:
            return "rc";
    }
    return "";
}

}  // namespace

std::optional<Version> Version::try_parse(std::string_view text) {
    const std::string_view core = text::strip(text);
    auto scanned = syntax::scan_version(core, 0, {});
    // The default grammar must consume the whole stripped text, or nothing is returned.
    if (!scanned || scanned->end != core.size()) return std::nullopt;
    return Version(std::move(scanned->parts));
}

Version Version::parse(std::string_view text) {
    if (auto version = try_parse(text)) return std::move(*version);
    throw Error(ErrorKind::InvalidVersion, "Invalid version: " + python_repr(text));
}

std::string Version::str() const {
    std::string out;
    // A zero epoch is left out, so 0!1.0 prints as 1.0.
    if (!decimal::is_zero(parts_.epoch)) out += parts_.epoch + "!";
    out += join(parts_.release, ".");
    if (parts_.pre) out += pre_release_letters(parts_.pre->kind) + parts_.pre->number;
    if (parts_.post) out += ".post" + *parts_.post;
    if (parts_.dev) out += ".dev" + *parts_.dev;
    if (!parts_.local.empty()) out += "+" + join(parts_.local, ".");
    return out;
}

std::strong_ordering compare_up_to(const Version& va, const Version& vb, VersionSegment last) {
    const VersionParts& a = va.parts();
    const VersionParts& b = vb.parts();
    if (auto c = decimal::compare(a.epoch, b.epoch); c != 0) return c;
    if (auto c = compare_release(a, b); c != 0) return c;
    if (auto c = pre_release_rank(a) <=> pre_release_rank(b); c != 0) return c;
    // Pre-release numbers are compared only when both versions have one: 1.0a1 < 1.0a2.
    if (a.pre && b.pre) {
        if (auto c = decimal::compare(a.pre->number, b.pre->number); c != 0) return c;
    }
    // Stopping here makes 1.0, 1.0.post1 and 1.0+abc compare equal, which ">V" relies on.
    if (last == VersionSegment::pre_release) return std::strong_ordering::equal;
    if (auto c = compare_optional_number(a.post, b.post, true); c != 0) return c;
    if (auto c = compare_optional_number(a.dev, b.dev, false); c != 0) return c;
    // Stopping here ignores only the local label, which "==" and "<=" rely on.
    if (last == VersionSegment::dev_release) return std::strong_ordering::equal;
    return compare_local(a, b);
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
    return compare_up_to(a, b, VersionSegment::local);
}

}  // namespace brolt::pep
