// Requirement coverage: whether one list of requirements covers another.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "brolt/config.hpp"
#include "brolt/pep/names.hpp"
#include "brolt/pep/requirement.hpp"
#include "brolt/pep/version.hpp"

namespace brolt::config {
namespace {

using pep::Requirement;

// A parsed requirement with what the coverage tests ask of it again and
// again worked out once: its marker's normal form, which decides marker
// equality, and its marker's verdict in each test environment.
class Entry {
  public:
    enum class Verdict : std::int8_t { Unknown, False, True, Error };

    explicit Entry(Requirement parsed)
        : requirement(std::move(parsed)),
          marker_text(requirement.marker ? std::optional(requirement.marker->str())
                                         : std::nullopt) {}

    // The marker's value in environment `index` of `environments`, or none
    // when evaluating it fails there.
    std::optional<bool> marker_holds(std::size_t index,
                                     const std::vector<pep::Environment>& environments) const {
        if (index >= verdicts_.size()) verdicts_.resize(index + 1, Verdict::Unknown);
        Verdict& verdict = verdicts_[index];
        if (verdict == Verdict::Unknown) {
            try {
                verdict = requirement.marker->evaluate(environments[index]) ? Verdict::True
                                                                            : Verdict::False;
            } catch (const Error&) {
                verdict = Verdict::Error;
            }
        }
        if (verdict == Verdict::Error) return std::nullopt;
        return verdict == Verdict::True;
    }

    Requirement requirement;
    std::optional<std::string> marker_text;

  private:
    mutable std::vector<Verdict> verdicts_;
};

// Entries grouped under their canonical names: names in order of first
// appearance, entries in input order.
class Groups {
  public:
    explicit Groups(const std::vector<std::string>& texts) {
        for (const auto& text : texts) {
            Entry entry(Requirement::parse(text));
            std::string name = pep::canonicalize_name(entry.requirement.name);
            auto [slot, added] = index_.try_emplace(name, groups_.size());
            if (added) groups_.emplace_back(std::move(name), std::vector<Entry>{});
            groups_[slot->second].second.push_back(std::move(entry));
        }
    }

    const auto& in_order() const { return groups_; }

    const std::vector<Entry>* find(const std::string& name) const {
        auto slot = index_.find(name);
        return slot == index_.end() ? nullptr : &groups_[slot->second].second;
    }

  private:
    std::vector<std::pair<std::string, std::vector<Entry>>> groups_;
    std::unordered_map<std::string, std::size_t> index_;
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

bool markers_cover(const Entry& expected, const Entry& actual, MarkerEnvironments& environments) {
    if (expected.marker_text == actual.marker_text) return true;
    if (!actual.requirement.marker) return true;
    const auto& envs = environments.get();
    for (std::size_t index = 0; index < envs.size(); ++index) {
        // An environment the markers cannot be judged in is passed over.
        auto exp_result =
            expected.requirement.marker ? expected.marker_holds(index, envs) : std::optional(true);
        if (!exp_result) continue;
        auto act_result = actual.marker_holds(index, envs);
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
    return markers_cover(expected, actual, environments) &&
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

std::vector<std::string> requirements_not_satisfied_by(const std::vector<std::string>& expected,
                                                       const std::vector<std::string>& actual,
                                                       const std::string& requires_python) {
    const Groups groups1(expected);
    const Groups groups2(actual);
    MarkerEnvironments environments(requires_python);
    std::vector<std::string> not_covered;
    for (const auto& [name, expected_entries] : groups1.in_order()) {
        const std::vector<Entry>* candidates = groups2.find(name);
        for (const auto& expected_entry : expected_entries) {
            bool covered =
                candidates != nullptr &&
                std::any_of(candidates->begin(), candidates->end(), [&](const Entry& actual_entry) {
                    return covers(expected_entry, actual_entry, environments);
                });
            if (!covered) not_covered.push_back(expected_entry.requirement.str());
        }
    }
    return not_covered;
}

}  // namespace brolt::config
