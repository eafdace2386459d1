/*
 * A recursive-descent parser that turns marker text into the MarkerGroup tree while reading from a
 * shared Tokenizer. parse_group reads atoms separated by "and"/"or" in written order, without
 * applying precedence. parse_atom recurses into parenthesised groups, and parse_comparison reads
 * operand, operator, operand. Variable names are rewritten to their standard spelling and extra
 * names canonicalised at parse time, so evaluation and printing see normalised text.
 */
#include <algorithm>

#include "brolt/pep/marker_tree.hpp"
#include "brolt/pep/names.hpp"
#include "brolt/pep/python_string.hpp"

namespace brolt::pep {
namespace {

// Deeper nesting is a syntax error rather than a risk to the stack.
constexpr int kMaxNesting = 200;

std::string standard_variable_name(std::string_view spelled) {
    std::string name(spelled);
    // Dots become underscores, e.g. "os.name" reads as "os_name". "python.implementation" reaches
    // the next check as "python_implementation".
    std::replace(name.begin(), name.end(), '.', '_');
    if (name == "python_implementation") return "platform_python_implementation";
    return name;
}

MarkerOperand parse_operand(Tokenizer& in) {
    if (auto variable = in.take_variable()) return {true, standard_variable_name(*variable)};
    const std::size_t start = in.position();
    if (auto quoted = in.take_quoted_string()) {
        auto value = decode_python_string(*quoted);
        // The error points at the opening quote rather than where the tokenizer now stands.
        if (!value) in.fail("Invalid quoted string", start);
        return {false, std::move(*value)};
    }
    in.fail("Expected a marker variable or quoted string");
}

std::string parse_operator(Tokenizer& in) {
    if (in.take_keyword("in")) return "in";
    if (in.take_keyword("not")) {
        // "not" and "in" must be separated by at least one whitespace character.
        if (!in.skip_whitespace()) in.fail("Expected whitespace after 'not'");
        if (!in.take_keyword("in")) in.fail("Expected 'in' after 'not'");
        return "not in";
    }
    if (auto op = in.take_comparison_operator()) return std::string(*op);
    in.fail("Expected marker operator, one of <=, <, !=, ==, >=, >, ~=, ===, in, not in");
}

// Extra names compare in their PEP 503 form (PEP 685), so values compared
// with "extra", or looked up in "extras" or "dependency_groups", are stored
// that way.
void normalize_extra_names(MarkerComparison& c) {
    // Only comparisons between a variable and a value are rewritten: extra == "Dev_Tools" stores
    // "dev-tools", and "Dev" in extras stores "dev".
    if (c.lhs.is_variable && c.lhs.text == "extra" && !c.rhs.is_variable) {
        c.rhs.text = canonicalize_name(c.rhs.text);
    } else if (c.rhs.is_variable && !c.lhs.is_variable &&
               (c.rhs.text == "extra" || is_set_variable(c.rhs.text))) {
        c.lhs.text = canonicalize_name(c.lhs.text);
    }
}

MarkerComparison parse_comparison(Tokenizer& in) {
    MarkerComparison c;
    c.lhs = parse_operand(in);
    in.skip_whitespace();
    c.op = parse_operator(in);
    in.skip_whitespace();
    c.rhs = parse_operand(in);
    normalize_extra_names(c);
    return c;
}

std::shared_ptr<const MarkerGroup> parse_group(Tokenizer& in, int depth);

MarkerAtom parse_atom(Tokenizer& in, int depth) {
    MarkerAtom atom;
    in.skip_whitespace();
    if (in.peek('(')) {
        // Checked before "(" is consumed, so the parenthesis at depth kMaxNesting fails and the
        // stack never grows further.
        if (depth >= kMaxNesting) {
            in.fail("Marker expression is nested more than " + std::to_string(kMaxNesting) +
                    " levels deep");
        }
        // Remembered so that a missing ")" is reported at the opening parenthesis.
        const std::size_t open = in.position();
        in.take('(');
        atom.group = parse_group(in, depth + 1);
        if (!in.take(')')) {
            in.fail(
                "Expected matching RIGHT_PARENTHESIS for LEFT_PARENTHESIS, after marker "
                "expression",
                open);
        }
    } else {
        atom.comparison = parse_comparison(in);
    }
    in.skip_whitespace();
    return atom;
}

std::shared_ptr<const MarkerGroup> parse_group(Tokenizer& in, int depth) {
    auto group = std::make_shared<MarkerGroup>();
    group->atoms.push_back(parse_atom(in, depth));
    while (auto op = in.take_boolean_operator()) {
        // Operators are stored in written order without precedence; evaluate_group applies it.
        group->ops.push_back(*op == "and" ? BooleanOperator::and_ : BooleanOperator::or_);
        group->atoms.push_back(parse_atom(in, depth));
    }
    return group;
}

}  // namespace

std::shared_ptr<const MarkerGroup> parse_marker_expression(Tokenizer& tokenizer) {
    return parse_group(tokenizer, 0);
}

}  // namespace brolt::pep
