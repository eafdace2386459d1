// Requirement coverage: whether one list of requirements covers another.
#include "brolt/coverage.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <unordered_map>

#include "brolt/pep/names.hpp"
#include "brolt/pep/requirement.hpp"
#include "brolt/pep/version.hpp"
#include "brolt/util/errors.hpp"

namespace brolt::config {
namespace {

using pep::Requirement;

// A marker's verdicts in the test environments, worked out when first asked.
// Markers with the same normal form have the same value everywhere, so the
// entries of one call share them.
class MarkerVerdicts {
  public:
    // The marker's value in environment `index` of `environments`, or none
    // when evaluating it fails there.
    std::optional<bool> holds(const pep::Marker& marker, std::size_t index,
                              const std::vector<pep::Environment>& environments) {
        if (index >= verdicts_.size()) verdicts_.resize(index + 1, Verdict::Unknown);
        Verdict& verdict = verdicts_[index];
        if (verdict == Verdict::Unknown) {
            try {
                verdict = marker.evaluate(environments[index]) ? Verdict::True : Verdict::False;
            } catch (const Error&) {
                verdict = Verdict::Error;
            }
        }
        if (verdict == Verdict::Error) return std::nullopt;
        return verdict == Verdict::True;
    }

  private:
    enum class Verdict : std::int8_t { Unknown, False, True, Error };
    std::vector<Verdict> verdicts_;
};

// The verdicts of one call, by the marker's normal form.
using MarkerVerdictsByText = std::unordered_map<std::string, MarkerVerdicts>;

// A marker with what the coverage tests ask of it again and again worked out
// once: its normal form, which decides marker equality, and where its
// verdicts are kept.
class CoverageMarker {
  public:
    CoverageMarker(std::optional<pep::Marker> marker, MarkerVerdictsByText& verdicts_by_text)
        : marker_(std::move(marker)),
          text_(marker_ ? std::optional(marker_->str()) : std::nullopt),
          verdicts_(text_ ? &verdicts_by_text[*text_] : nullptr) {}

    bool present() const { return marker_.has_value(); }
    const std::optional<std::string>& text() const { return text_; }

    // The marker's value in environment `index` of `environments`, or none
    // when evaluating it fails there.
    std::optional<bool> holds(std::size_t index,
                              const std::vector<pep::Environment>& environments) const {
        return verdicts_->holds(*marker_, index, environments);
    }

  private:
    std::optional<pep::Marker> marker_;
    std::optional<std::string> text_;
    MarkerVerdicts* verdicts_;
};

// A parsed requirement with its marker made ready for the coverage tests.
struct Entry {
    Entry(Requirement parsed, MarkerVerdictsByText& verdicts_by_text)
        : requirement(std::move(parsed)), marker(requirement.marker, verdicts_by_text) {}

    Requirement requirement;
    CoverageMarker marker;
};

// Entries grouped under their canonical names: names in order of first
// appearance, entries in input order.
class Groups {
  public:
    Groups(const std::vector<std::string>& texts, MarkerVerdictsByText& verdicts_by_text) {
        entries_.reserve(texts.size());
        index_.reserve(texts.size());
        std::vector<std::size_t> group_of_entry;
        group_of_entry.reserve(texts.size());
        for (const auto& text : texts) {
            const Entry& entry = entries_.emplace_back(Requirement::parse(text), verdicts_by_text);
            auto [slot, added] =
                index_.try_emplace(pep::canonicalize_name(entry.requirement.name), names_.size());
            if (added) names_.push_back(&slot->first);
            group_of_entry.push_back(slot->second);
        }
        lay_out_by_group(group_of_entry);
    }

    std::size_t size() const { return names_.size(); }
    const std::string& name(std::size_t group) const { return *names_[group]; }

    std::span<const Entry* const> entries(std::size_t group) const {
        return std::span(by_group_).subspan(starts_[group], starts_[group + 1] - starts_[group]);
    }

    // The entries named `name`; none if there are none.
    std::span<const Entry* const> find(const std::string& name) const {
        auto slot = index_.find(name);
        if (slot == index_.end()) return {};
        return entries(slot->second);
    }

  private:
    // Fills `by_group_` with the entries group after group, each group's in
    // input order, and `starts_` with where each group begins there.
    void lay_out_by_group(const std::vector<std::size_t>& group_of_entry) {
        starts_.assign(names_.size() + 1, 0);
        for (std::size_t group : group_of_entry) ++starts_[group + 1];
        std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
        std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
        by_group_.resize(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            by_group_[next[group_of_entry[i]]++] = &entries_[i];
        }
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<const std::string*> names_;
    std::vector<const Entry*> by_group_;
    std::vector<std::size_t> starts_;
};

// The marker test environments of one call, made when a marker test first
// needs them (so a requires-python that does not parse fails only there).
class MarkerEnvironments {
  public:
    explicit MarkerEnvironments(const std::string& requires_python)
        : requires_python_(requires_python) {}

    const std::vector<pep::Environment>& get() {
        if (!environments_) environments_ = generate_marker_environments(requires_python_);
        return *environments_;
    }

  private:
    const std::string& requires_python_;
    std::optional<std::vector<pep::Environment>> environments_;
};

std::optional<std::string> exact_pin(const pep::SpecifierSet& spec) {
    for (const auto& member : spec.members()) {
        if (member.op() == "==") return member.version();
    }
    return std::nullopt;
}

bool markers_cover(const CoverageMarker& expected, const CoverageMarker& actual,
                   MarkerEnvironments& environments) {
    if (expected.text() == actual.text()) return true;
    if (!actual.present()) return true;
    const auto& envs = environments.get();
    for (std::size_t index = 0; index < envs.size(); ++index) {
        // An environment the markers cannot be judged in is passed over.
        auto exp_result = expected.present() ? expected.holds(index, envs) : std::optional(true);
        if (!exp_result) continue;
        auto act_result = actual.holds(index, envs);
        if (!act_result) continue;
        if (*exp_result && !*act_result) return false;
    }
    return true;
}

bool extras_included(const Requirement& expected, const Requirement& actual) {
    return std::all_of(expected.extras.begin(), expected.extras.end(),
                       [&](const std::string& extra) {
                           return std::find(actual.extras.begin(), actual.extras.end(), extra) !=
                                  actual.extras.end();
                       });
}

bool covers(const Entry& expected, const Entry& actual, MarkerEnvironments& environments) {
    return markers_cover(expected.marker, actual.marker, environments) &&
           extras_included(expected.requirement, actual.requirement) &&
           specifier_covers(expected.requirement.specifier, actual.requirement.specifier);
}

}  // namespace

std::optional<std::string> get_min_version(const pep::SpecifierSet& spec) {
    for (const auto& member : spec.members()) {
        if (member.op() == ">=" || member.op() == "==") return member.version();
    }
    return std::nullopt;
}

bool specifier_covers(const pep::SpecifierSet& exp_spec, const pep::SpecifierSet& act_spec) {
    const auto exp_exact = exact_pin(exp_spec);
    const auto act_exact = exact_pin(act_spec);
    if (exp_exact) {
        if (act_exact) return *exp_exact == *act_exact;
        const auto act_min = get_min_version(act_spec);
        if (!act_min) return false;
        return pep::Version::parse(*act_min) >= pep::Version::parse(*exp_exact);
    }
    const auto exp_min = get_min_version(exp_spec);
    const auto act_min = get_min_version(act_spec);
    if (!exp_min) return true;
    if (!act_min) return false;
    return pep::Version::parse(*act_min) >= pep::Version::parse(*exp_min);
}

std::vector<pep::Environment> generate_marker_environments(const std::string& requires_python) {
    const auto spec = pep::SpecifierSet::parse(requires_python);
    std::string test_version = requires_python;
    for (const auto& member : spec.members()) {
        if (member.op() == ">=") {
            test_version = member.version();
            break;
        }
    }
    std::vector<pep::Environment> envs;
    for (std::string platform : {"linux", "darwin", "win32"}) {
        std::string system = platform;
        system[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(system[0])));
        envs.push_back({{"python_version", test_version},
                        {"python_full_version", test_version + ".0"},
                        {"sys_platform", platform},
                        {"platform_system", system}});
    }
    return envs;
}

bool marker_covers(const std::optional<pep::Marker>& exp_marker,
                   const std::optional<pep::Marker>& act_marker,
                   const std::string& requires_python) {
    MarkerVerdictsByText verdicts_by_text;
    const CoverageMarker expected(exp_marker, verdicts_by_text);
    const CoverageMarker actual(act_marker, verdicts_by_text);
    MarkerEnvironments environments(requires_python);
    return markers_cover(expected, actual, environments);
}

std::vector<std::string> requirements_not_satisfied_by(const std::vector<std::string>& expected,
                                                       const std::vector<std::string>& actual,
                                                       const std::string& requires_python) {
    MarkerVerdictsByText verdicts_by_text;
    const Groups groups1(expected, verdicts_by_text);
    const Groups groups2(actual, verdicts_by_text);
    MarkerEnvironments environments(requires_python);
    std::vector<std::string> not_covered;
    for (std::size_t group = 0; group < groups1.size(); ++group) {
        const auto candidates = groups2.find(groups1.name(group));
        for (const Entry* expected_entry : groups1.entries(group)) {
            const bool covered =
                std::any_of(candidates.begin(), candidates.end(), [&](const Entry* actual_entry) {
                    return covers(*expected_entry, *actual_entry, environments);
                });
            if (!covered) not_covered.push_back(expected_entry->requirement.str());
        }
    }
    return not_covered;
}

}  // namespace brolt::config
