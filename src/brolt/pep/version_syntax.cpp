/*
 * Reads one PEP 440 version from a position in a string into VersionParts, going as far as the
 * text allows. A Scanner holds the cursor. scan_version reads an optional "v", an optional epoch
 * and the release, then the pre, post and dev segments through scan_lettered and scan_post, and
 * the local part last. Each helper leaves the cursor where it was when its segment is absent. Text
 * after the version is not rejected here.
 */
#include "brolt/pep/version_syntax.hpp"

#include <array>
#include <utility>

#include "brolt/pep/decimal.hpp"
#include "brolt/pep/text.hpp"

namespace brolt::pep::syntax {
namespace {

bool is_separator(char c) { return c == '.' || c == '_' || c == '-'; }

// A cursor over a borrowed string_view, so the text must outlive it; each look-ahead test checks
// bounds and answers false past the end.
class Scanner {
  public:
    Scanner(std::string_view s, std::size_t offset) : s_(s), pos_(offset) {}

    std::size_t pos() const { return pos_; }
    void set_pos(std::size_t pos) { pos_ = pos; }
    bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    bool at_digit(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() && text::is_digit(s_[pos_ + ahead]);
    }
    bool at_alnum(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() && text::is_alnum(s_[pos_ + ahead]);
    }

    bool skip_separator() {
        if (pos_ < s_.size() && is_separator(s_[pos_])) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::string_view take_digits() {
        const std::size_t start = pos_;
        while (at_digit()) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    std::string_view take_alnum() {
        const std::size_t start = pos_;
        while (at_alnum()) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    // The first of `words` (in order) that the text continues with.
    template <std::size_t N>
    std::optional<std::string_view> take_word(const std::array<std::string_view, N>& words) {
        // The first match wins, so a word must come after any longer word it begins, as "pre"
        // after "preview" and "a" after "alpha"; the word returned is the listed lower-case one,
        // whatever case the text had.
        for (std::string_view word : words) {
            if (text::starts_with_nocase(s_, pos_, word)) {
                pos_ += word.size();
                return word;
            }
        }
        return std::nullopt;
    }

  private:
    std::string_view s_;
    std::size_t pos_;
};

// `[._-]? word [._-]? [0-9]*`; the number is "0" when absent.
template <std::size_t N>
std::optional<std::pair<std::string_view, std::string>> scan_lettered(
    Scanner& in, const std::array<std::string_view, N>& words) {
    const std::size_t start = in.pos();
    in.skip_separator();
    const auto word = in.take_word(words);
    if (!word) {
        // Gives back the separator skipped above, so an absent segment consumes nothing.
        in.set_pos(start);
        return std::nullopt;
    }
    in.skip_separator();
    return std::pair{*word, decimal::from_digits(in.take_digits())};
}

PreReleaseKind pre_release_kind(std::string_view word) {
    if (word == "alpha" || word == "a") return PreReleaseKind::alpha;
    if (word == "beta" || word == "b") return PreReleaseKind::beta;
    return PreReleaseKind::candidate;
}

std::optional<std::string> scan_post(Scanner& in) {
    // Tried first because scan_lettered would skip the "-", find no word and rewind; e.g. "1.0-3"
    // gives post "3".
    if (in.at('-') && in.at_digit(1)) {
        in.set_pos(in.pos() + 1);
        return decimal::from_digits(in.take_digits());
    }
    static constexpr std::array<std::string_view, 3> kWords = {"post", "rev", "r"};
    if (auto post = scan_lettered(in, kWords)) return std::move(post->second);
    return std::nullopt;
}

std::vector<std::string> scan_local(Scanner& in) {
    std::vector<std::string> segments;
    if (!in.at('+') || !in.at_alnum(1)) return segments;
    in.set_pos(in.pos() + 1);
    while (true) {
        const std::string_view segment = in.take_alnum();
        bool numeric = true;
        for (char c : segment) numeric = numeric && text::is_digit(c);
        segments.push_back(numeric ? decimal::from_digits(segment) : text::ascii_lower(segment));
        const std::size_t before_separator = in.pos();
        // A trailing separator, as in "+abc.", is given back so end stops before it.
        if (!in.skip_separator() || !in.at_alnum()) {
            in.set_pos(before_separator);
            return segments;
        }
    }
}

// How many dot-separated numbers the release that starts at `in` has.
std::size_t release_length(Scanner in) {
    // The Scanner is a copy, so counting does not move the caller's cursor; the count only sizes
    // the reserve.
    std::size_t length = 1;
    in.take_digits();
    while (in.at('.') && in.at_digit(1)) {
        in.set_pos(in.pos() + 1);
        in.take_digits();
        ++length;
    }
    return length;
}

}  // namespace

std::optional<ScannedVersion> scan_version(std::string_view s, std::size_t offset,
                                           const VersionGrammar& grammar) {
    Scanner in(s, offset);
    ScannedVersion out{};
    if (in.at('v') || in.at('V')) in.set_pos(in.pos() + 1);

    const std::size_t number_start = in.pos();
    const std::string_view leading = in.take_digits();
    // Digits are an epoch only when "!" follows them; otherwise the cursor goes back so they are
    // read again as the first release number.
    if (!leading.empty() && in.at('!')) {
        out.parts.epoch = decimal::from_digits(leading);
        in.set_pos(in.pos() + 1);
    } else {
        in.set_pos(number_start);
    }

    if (!in.at_digit()) return std::nullopt;
    out.parts.release.reserve(release_length(in));
    out.parts.release.push_back(decimal::from_digits(in.take_digits()));
    while (in.at('.') && in.at_digit(1)) {
        in.set_pos(in.pos() + 1);
        out.parts.release.push_back(decimal::from_digits(in.take_digits()));
    }
    if (out.parts.release.size() < grammar.min_release_parts) return std::nullopt;

    // at('.') keeps the position inside the text, so the substr is in range; for "1.2.*" the
    // release is ["1","2"], end lies just past "*" and no later segment is read.
    if (grammar.wildcard && in.at('.') && s.substr(in.pos() + 1, 1) == "*") {
        out.wildcard = true;
        out.end = in.pos() + 2;
        return out;
    }

    static constexpr std::array<std::string_view, 8> kPreWords = {"alpha",   "a",   "beta", "b",
                                                                  "preview", "pre", "c",    "rc"};
    if (auto pre = scan_lettered(in, kPreWords)) {
        // E.g. "v1!2.0RC1.post3.dev4+Ubuntu.1" gives epoch "1", release ["2","0"], a candidate
        // numbered "1" from "rc", post "3", dev "4" and local ["ubuntu","1"].
        out.parts.pre = PreRelease{pre_release_kind(pre->first), std::move(pre->second)};
    }
    out.parts.post = scan_post(in);
    static constexpr std::array<std::string_view, 1> kDevWords = {"dev"};
    if (auto dev = scan_lettered(in, kDevWords)) out.parts.dev = std::move(dev->second);
    if (grammar.local) out.parts.local = scan_local(in);

    out.end = in.pos();
    return out;
}

}  // namespace brolt::pep::syntax
