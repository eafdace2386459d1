#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "brolt/pep/tokenizer.hpp"

namespace brolt::pep {

struct MarkerGroup;

// The variables whose value is a set of names ("extras", "dependency_groups").
inline bool is_set_variable(std::string_view name) {
    return name == "extras" || name == "dependency_groups";
}

struct MarkerOperand {
    bool is_variable = false;
    std::string text;  // the variable's standard name, or the value
};

struct MarkerComparison {
    MarkerOperand lhs;
    std::string op;
    MarkerOperand rhs;
};

// One operand of "and"/"or": a comparison or a parenthesised group.
struct MarkerAtom {
    std::shared_ptr<const MarkerGroup> group;
    MarkerComparison comparison;
};

enum class BooleanOperator { and_, or_ };

// atoms[0] ops[0] atoms[1] ops[1] ... as written ("and" binds tighter).
struct MarkerGroup {
    std::vector<MarkerAtom> atoms;
    std::vector<BooleanOperator> ops;
};

// Parses a marker expression from the tokenizer's position up to the first
// token that cannot continue it (no check for the end of the source).
std::shared_ptr<const MarkerGroup> parse_marker_expression(Tokenizer& tokenizer);

}  // namespace brolt::pep
