/*
 * Parses PEP 440 specifiers and decides whether a version satisfies them, either one specifier
 * alone or a comma-separated set where every member must hold. Parsing needs
 * syntax::scan_specifier to consume the whole stripped text. It keeps the operator and the trimmed
 * version text as written, plus a parsed target Version for every operator except "===". Matching
 * turns each operator into comparisons against bounds built by first_dev_release, after_prefix and
 * with_dev, often through compare_up_to so that later segments are ignored. Equality and
 * SpecifierSet::str both use canonical_version, so "==1.0" and "==1.0.0" count as the same member.
 */
#include "brolt/pep/specifier.hpp"

#include <algorithm>
#include <set>

#include "brolt/pep/decimal.hpp"
#include "brolt/pep/specifier_syntax.hpp"
#include "brolt/pep/text.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/pyrepr.hpp"

namespace brolt::pep {
namespace {

[[noreturn]] void invalid_specifier(std::string_view text) {
    throw Error(ErrorKind::InvalidSpecifier, "Invalid specifier: " + python_repr(text));
}

// The first dev release of `release`: the least version that has it.
Version first_dev_release(const VersionParts& parts, std::vector<std::string> release) {
    VersionParts out;
    out.epoch = parts.epoch;
    out.release = std::move(release);
    // Dev "0" with no pre or post ranks lowest in compare_up_to's order, so release {1,4} gives
    // 1.4.dev0, which sorts before 1.4a1, 1.4 and 1.4.post0.
    out.dev = "0";
    return Version(std::move(out));
}

// The first dev release after every version that starts with `prefix`.
Version after_prefix(const VersionParts& parts, std::vector<std::string> prefix) {
    // Bumps the last number, so prefix {1,4} gives the exclusive bound 1.5.dev0. The vector is
    // taken by value, which leaves the caller's release untouched.
    prefix.back() = decimal::increment(prefix.back());
    return first_dev_release(parts, std::move(prefix));
}

// Keeps epoch, release, pre and post, replaces dev and drops any local label, so the bound it
// yields never carries a local segment.
Version with_dev(VersionParts parts, std::string dev) {
    parts.dev = std::move(dev);
    parts.local.clear();
    return Version(std::move(parts));
}

// Unparsed text is never a pre-release, so the prerelease filter cannot reject a text candidate
// that only "===" can match.
bool is_prerelease(const std::optional<Version>& version) {
    return version && version->is_prerelease();
}

}  // namespace

Specifier Specifier::parse(std::string_view text) {
    const std::string_view core = text::strip(text);
    auto scanned = syntax::scan_specifier(core, 0);
    // Trailing text such as ">=1.0 x" fails this test, and the error quotes the original,
    // unstripped input.
    if (!scanned || scanned->end != core.size()) invalid_specifier(text);
    std::string op(scanned->op);
    // The version text is whatever follows the operator, stripped again, so "== 1.4.*" stores
    // "1.4.*" with its wildcard suffix.
    std::string version(text::strip(core.substr(op.size())));
    // Only "===" scans without a version, so it keeps no target and is matched by text.
    if (!scanned->version) return Specifier(std::move(op), std::move(version), std::nullopt, false);
    const bool wildcard = scanned->version->wildcard;
    return Specifier(std::move(op), std::move(version), Version(std::move(scanned->version->parts)),
                     wildcard);
}

bool Specifier::matches(const Version& v) const {
    // With no target, the candidate's normalised str() is compared to the written text, ignoring
    // ASCII case.
    if (!target_) return text::ascii_lower(v.str()) == text::ascii_lower(version_);
    const Version& target = *target_;
    const VersionParts& parts = target.parts();
    if (op_ == "==" || op_ == "!=") {
        bool equal;
        if (wildcard_) {
            // Wildcard equality is the half-open range [1.4.dev0, 1.5.dev0) for "==1.4.*", which
            // takes in every 1.4.x and all of their pre-, post-, dev and local releases.
            equal = v >= first_dev_release(parts, parts.release) &&
                    v < after_prefix(parts, parts.release);
        } else if (!parts.local.empty()) {
            // A target with a local label compares every segment, so "==1.0+abc" matches only that
            // exact local version.
            equal = v == target;
        } else {
            // Without a local label, the candidate's local segment and trailing zeros are ignored:
            // "==1.0" matches 1.0+abc and 1.0.0.
            equal = compare_up_to(v, target, VersionSegment::dev_release) == 0;
        }
        // "!=" returns the negation of the same equality test.
        return equal == (op_ == "==");
    }
    if (op_ == "~=") {
        // "~=2.2.3" drops the last number, giving prefix {2,2} and bound 2.3.dev0, so it admits
        // 2.2.3 and above but excludes 2.3's dev and pre-releases.
        std::vector<std::string> prefix(parts.release.begin(), parts.release.end() - 1);
        return v >= target && v < after_prefix(parts, std::move(prefix));
    }
    // The local segment is ignored, so "<=1.0" admits 1.0+abc.
    if (op_ == "<=") return compare_up_to(v, target, VersionSegment::dev_release) <= 0;
    if (op_ == ">=") return v >= target;
    // For example, "<2.0" compares against 2.0.dev0, which excludes 2.0a1 but admits 1.9.post1,
    // while "<2.0rc1" compares against 2.0rc1 itself.
    if (op_ == "<") {
        // "<V" leaves out the pre-releases of V unless V is one itself.
        return target.is_prerelease() ? v < target : v < with_dev(parts, "0");
    }
    // ">V" leaves out V's post-releases (and V's local versions).
    if (parts.dev) return v >= with_dev(parts, decimal::increment(*parts.dev));
    // For ">1.0.post1" the bound is 1.0.post2.dev0, so 1.0.post1+abc is excluded.
    if (parts.post) {
        VersionParts next = parts;
        next.post = decimal::increment(*parts.post);
        return v >= with_dev(std::move(next), "0");
    }
    // The comparison stops after the pre-release, so ">1.0" rejects 1.0.post1 and 1.0+abc but
    // admits 1.1.dev0.
    return compare_up_to(v, target, VersionSegment::pre_release) > 0;
}

bool Specifier::matches_text(std::string_view version, const std::optional<Version>& parsed) const {
    // "===" never uses the parsed candidate, so "===foobar" matches "FooBar", and every other
    // operator rejects text that failed to parse.
    if (!target_) return text::ascii_lower(version) == text::ascii_lower(version_);
    return parsed && matches(*parsed);
}

bool Specifier::contains(const Version& version, std::optional<bool> prereleases) const {
    // Only an explicit false filters pre-releases; nullopt and true both go straight to matching.
    if (prereleases == false && version.is_prerelease()) return false;
    return matches(version);
}

bool Specifier::contains(std::string_view version, std::optional<bool> prereleases) const {
    const auto parsed = Version::try_parse(version);
    if (prereleases == false && is_prerelease(parsed)) return false;
    return matches_text(version, parsed);
}

std::string Specifier::canonical_version() const {
    // Wildcard and "===" forms compare exactly as written.
    if (!target_ || wildcard_) return version_;
    // "~=" keeps trailing zeros because they set the prefix length: "~=1.0" and "~=1.0.0" admit
    // different ranges.
    if (op_ == "~=") return target_->str();
    VersionParts trimmed = target_->parts();
    // Trailing zeros are stripped down to a single number, so 1.0.0 gives 1 and 0.0 gives 0.
    while (trimmed.release.size() > 1 && decimal::is_zero(trimmed.release.back())) {
        trimmed.release.pop_back();
    }
    return Version(std::move(trimmed)).str();
}

bool Specifier::operator==(const Specifier& other) const {
    return op_ == other.op_ && canonical_version() == other.canonical_version();
}

SpecifierSet SpecifierSet::parse(std::string_view text) {
    SpecifierSet set;
    // One slot per comma plus one is an upper bound, because empty items are dropped.
    set.members_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    std::size_t start = 0;
    // The "<=" also reads the text after the last comma, even when it is empty. Start passes
    // size() only after that final item.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view item = text::strip(text.substr(start, comma - start));
        if (!item.empty()) set.members_.push_back(Specifier::parse(item));
        start = comma + 1;
    }
    return set;
}

bool SpecifierSet::contains(const Version& version, std::optional<bool> prereleases) const {
    // An empty set admits every version that the prerelease filter lets through.
    if (prereleases == false && version.is_prerelease()) return false;
    return std::all_of(members_.begin(), members_.end(),
                       [&](const Specifier& s) { return s.matches(version); });
}

bool SpecifierSet::contains(std::string_view version, std::optional<bool> prereleases) const {
    const auto parsed = Version::try_parse(version);
    if (prereleases == false && is_prerelease(parsed)) return false;
    return std::all_of(members_.begin(), members_.end(),
                       [&](const Specifier& s) { return s.matches_text(version, parsed); });
}

std::string SpecifierSet::str() const {
    // One member leaves nothing to sort or merge.
    if (members_.size() == 1) return members_.front().str();
    std::vector<std::pair<std::string, const Specifier*>> sorted;
    sorted.reserve(members_.size());
    // Members are sorted by their own text, so within a group of equal members the lexically first
    // spelling survives: ">=1" sorts before ">=1.0" and is the one kept.
    for (const Specifier& s : members_) sorted.emplace_back(s.str(), &s);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::set<std::pair<std::string, std::string>> seen;
    std::string out;
    for (const auto& [text, s] : sorted) {
        // The dedup key is operator plus canonical version, the same test operator== uses.
        if (!seen.emplace(s->op(), s->canonical_version()).second) continue;
        if (!out.empty()) out += ',';
        out += text;
    }
    return out;
}

}  // namespace brolt::pep
