/*
 * Evaluates and prints parsed markers by walking the MarkerGroup tree that the marker parser
 * builds. Evaluation looks up each comparison's variable in the caller's Environment. For the
 * version variables it tries a Specifier comparison first, then falls back to comparing texts.
 * Groups then combine the results, with "and" binding tighter than "or". Printing walks the same
 * tree, quoting values and putting parentheses around nested groups of more than one atom.
 */
#include "brolt/pep/marker.hpp"

#include "brolt/pep/marker_tree.hpp"
#include "brolt/pep/names.hpp"
#include "brolt/pep/specifier.hpp"
#include "brolt/util/errors.hpp"
#include "brolt/util/pyrepr.hpp"

namespace brolt::pep {
namespace {

// Variables compared as versions when the other side makes a valid specifier.
bool is_version_variable(std::string_view name) {
    return name == "python_version" || name == "python_full_version" ||
           name == "implementation_version" || name == "platform_release";
}

[[noreturn]] void undefined(const std::string& message) {
    throw Error(ErrorKind::ValueError, message);
}

std::string lookup(const Environment& environment, const std::string& name) {
    const auto found = environment.find(name);
    if (found == environment.end()) {
        // An absent "extra" reads as the empty string instead of raising KeyError.
        if (name == "extra") return "";
        throw Error(ErrorKind::KeyError, name);
    }
    const std::string& value = found->second;
    // Canonicalised to match the values normalize_extra_names stored at parse time, e.g.
    // "Test_Extra" becomes "test-extra".
    if (name == "extra") return canonicalize_name(value);
    // A Python built from an untagged checkout reports e.g. "3.13.1+".
    if (name == "python_full_version" && value.ends_with('+')) return value + "local";
    return value;
}

bool compare_as_text(const std::string& lhs, const std::string& op, const std::string& rhs) {
    // Containment of the left text in the right, e.g. "lin" in "linux" is true.
    if (op == "in") return rhs.find(lhs) != std::string::npos;
    if (op == "not in") return rhs.find(lhs) == std::string::npos;
    // Without versions there is no order: "<=" and ">=" mean "==".
    if (op == "==" || op == "<=" || op == ">=") return lhs == rhs;
    if (op == "!=") return lhs != rhs;
    // Strict orderings never hold between plain texts.
    if (op == "<" || op == ">") return false;
    // Any other operator, such as "~=" or "===", is undefined between texts.
    undefined("Undefined Op(" + python_repr(op) + ") on " + python_repr(lhs) + " and " +
              python_repr(rhs) + ".");
}

bool evaluate_comparison(const MarkerComparison& c, const Environment& environment) {
    // A value on the left looks up the right side even when it is a value.
    const bool variable_on_left = c.lhs.is_variable;
    const std::string& variable = variable_on_left ? c.lhs.text : c.rhs.text;
    const std::string value = lookup(environment, variable);
    const std::string& lhs = variable_on_left ? value : c.lhs.text;
    const std::string& rhs = variable_on_left ? c.rhs.text : value;
    // Any comparison whose variable is "extras" or "dependency_groups" is rejected, and the
    // message quotes the right-hand text.
    if (is_set_variable(variable)) {
        undefined("Marker " + python_repr(variable) + " must be a set, not " + python_repr(rhs) +
                  ".");
    }
    if (is_version_variable(variable)) {
        try {
            // The operator and the right side form one specifier, e.g. ">=" and "3.8" give
            // ">=3.8"; the left text is the version tested against it.
            return Specifier::parse(c.op + rhs).contains(std::string_view(lhs), true);
        } catch (const Error& error) {
            // Only an unparseable specifier falls through to text comparison, so a
            // platform_release that is not a version still compares with "==" as a string.
            if (error.kind() != ErrorKind::InvalidSpecifier) throw;
        }
    }
    return compare_as_text(lhs, c.op, rhs);
}

// Every comparison is evaluated (so that any error surfaces), then "and"
// binds tighter than "or".
bool evaluate_group(const MarkerGroup& group, const Environment& environment) {
    // chain holds the "and" of the current run of atoms, and any_chain holds the "or" of the runs
    // already closed.
    bool any_chain = false;
    bool chain = true;
    for (std::size_t i = 0; i < group.atoms.size(); ++i) {
        const MarkerAtom& atom = group.atoms[i];
        const bool value = atom.group ? evaluate_group(*atom.group, environment)
                                      : evaluate_comparison(atom.comparison, environment);
        // An "or" closes the current chain. For "a and b or c" with values T, F, T: after b, chain
        // is F; at c, any_chain becomes F and chain resets, then becomes T; the result is T.
        if (i > 0 && group.ops[i - 1] == BooleanOperator::or_) {
            any_chain = any_chain || chain;
            chain = true;
        }
        chain = chain && value;
    }
    return any_chain || chain;
}

void append_operand(std::string& out, const MarkerOperand& operand) {
    if (operand.is_variable) {
        out += operand.text;
        return;
    }
    // Double quotes are used unless the value contains one. No escapes are emitted, so a value
    // holding both kinds of quote cannot be written.
    char quote = '"';
    if (operand.text.find('"') != std::string::npos) {
        if (operand.text.find('\'') != std::string::npos) {
            throw Error(ErrorKind::ValueError,
                        "Cannot serialize marker value containing both quote characters");
        }
        quote = '\'';
    }
    out += quote;
    out += operand.text;
    out += quote;
}

void append_group(std::string& out, const MarkerGroup& group, bool outermost);

void append_atom(std::string& out, const MarkerAtom& atom, bool outermost) {
    // A parenthesised atom hands outermost on to its group, so a one-atom wrapper adds no
    // parentheses of its own.
    if (atom.group) return append_group(out, *atom.group, outermost);
    const MarkerComparison& c = atom.comparison;
    append_operand(out, c.lhs);
    out += ' ';
    out += c.op;
    out += ' ';
    append_operand(out, c.rhs);
}

void append_group(std::string& out, const MarkerGroup& group, bool outermost) {
    // A single atom needs no parentheses. Passing outermost through collapses redundant nesting,
    // so "((a or b))" prints as "a or b" at the top.
    if (group.atoms.size() == 1) return append_atom(out, group.atoms[0], outermost);
    // Nested groups of two or more atoms always get parentheses here, e.g. "a and (b or c)".
    if (!outermost) out += '(';
    for (std::size_t i = 0; i < group.atoms.size(); ++i) {
        if (i > 0) out += group.ops[i - 1] == BooleanOperator::and_ ? " and " : " or ";
        append_atom(out, group.atoms[i], false);
    }
    if (!outermost) out += ')';
}

}  // namespace

Marker Marker::parse(std::string_view text) {
    Tokenizer tokenizer(text, ErrorKind::InvalidMarker);
    Marker marker(parse_marker_expression(tokenizer));
    // parse_marker_expression stops at the first token it cannot use, so any leftover text is
    // rejected here.
    if (!tokenizer.at_end()) tokenizer.fail("Expected end of marker expression");
    return marker;
}

bool Marker::evaluate(const Environment& environment) const {
    return evaluate_group(*root_, environment);
}

std::string Marker::str() const {
    std::string out;
    append_group(out, *root_, true);
    return out;
}

}  // namespace brolt::pep
