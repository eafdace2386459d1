// Requirement coverage: whether one list of requirements covers another.
#include <algorithm>

#include "brolt/config.hpp"
#include "brolt/pep/names.hpp"
#include "brolt/pep/requirement.hpp"
#include "brolt/pep/version.hpp"

namespace brolt::config {
namespace {

using pep::Requirement;
using Groups = std::vector<std::pair<std::string, std::vector<Requirement>>>;

std::optional<std::string> exact_pin(const pep::SpecifierSet& spec) {
    for (const auto& member : spec.members()) {
        if (member.op() == "==") return member.version();
    }
    return std::nullopt;
}

template <typename GroupList>
auto* find_group(GroupList& groups, const std::string& name) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& entry) { return entry.first == name; });
    return group == groups.end() ? nullptr : &*group;
}

// Requirements grouped under their canonical names, names in order of first
// appearance, entries in input order.
Groups group_by_name(std::vector<Requirement> requirements) {
    Groups groups;
    for (auto& requirement : requirements) {
        std::string name = pep::canonicalize_name(requirement.name);
        auto* group = find_group(groups, name);
        if (group == nullptr)
            group = &groups.emplace_back(std::move(name), std::vector<Requirement>{});
        group->second.push_back(std::move(requirement));
    }
    return groups;
}

std::vector<Requirement> parse_all(const std::vector<std::string>& texts) {
    std::vector<Requirement> requirements;
    requirements.reserve(texts.size());
    for (const auto& text : texts) requirements.push_back(Requirement::parse(text));
    return requirements;
}

bool extras_included(const Requirement& expected, const Requirement& actual) {
    return std::all_of(expected.extras.begin(), expected.extras.end(),
                       [&](const std::string& extra) {
                           return std::find(actual.extras.begin(), actual.extras.end(), extra) !=
                                  actual.extras.end();
                       });
}

bool covers(const Requirement& expected, const Requirement& actual,
            const std::string& requires_python) {
    return marker_covers(expected.marker, actual.marker, requires_python) &&
           extras_included(expected, actual) &&
           specifier_covers(expected.specifier, actual.specifier);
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
        std::transform(system.begin(), system.end(), system.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
    if (exp_marker == act_marker) return true;
    if (!act_marker) return true;
    for (const auto& env : generate_marker_environments(requires_python)) {
        try {
            bool exp_result = !exp_marker || exp_marker->evaluate(env);
            bool act_result = act_marker->evaluate(env);
            if (exp_result && !act_result) return false;
        } catch (const Error&) {
            // An environment the markers cannot be judged in is passed over.
        }
    }
    return true;
}

std::vector<std::string> requirements_not_satisfied_by(const std::vector<std::string>& expected,
                                                       const std::vector<std::string>& actual,
                                                       const std::string& requires_python) {
    const Groups groups1 = group_by_name(parse_all(expected));
    const Groups groups2 = group_by_name(parse_all(actual));
    std::vector<std::string> not_covered;
    for (const auto& [name, expected_entries] : groups1) {
        const auto* match = find_group(groups2, name);
        for (const auto& expected_entry : expected_entries) {
            bool covered =
                match != nullptr &&
                std::any_of(match->second.begin(), match->second.end(),
                            [&](const Requirement& actual_entry) {
                                return covers(expected_entry, actual_entry, requires_python);
                            });
            if (!covered) not_covered.push_back(expected_entry.str());
        }
    }
    return not_covered;
}

}  // namespace brolt::config
