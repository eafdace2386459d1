"""Runs the Python example of a README in the working directory.

Every expression statement whose comment begins with a Python literal (the
comment's text up to its first ";") must evaluate to that literal, and each
of them must be reached.
"""

import ast
import io
import re
import sys
import tokenize


def python_example(readme_text):
    blocks = re.findall(r"^```python\n(.*?)^```$", readme_text, flags=re.MULTILINE | re.DOTALL)
    if len(blocks) != 1:
        raise SystemExit(f"expected one Python example in the README, found {len(blocks)}")
    return blocks[0]


def literal_comments(source):
    """Maps each line to the literal its comment begins with."""
    literals = {}
    for token in tokenize.generate_tokens(io.StringIO(source).readline):
        if token.type == tokenize.COMMENT:
            try:
                literals[token.start[0]] = ast.literal_eval(token.string[1:].split(";")[0].strip())
            except (ValueError, SyntaxError):
                pass
    return literals


class AnnotatedExpressions(ast.NodeTransformer):
    """Turns `<expression>  # <literal>` into `_check(<line>, <expression>)`."""

    def __init__(self, lines):
        self.lines = lines

    def visit_Expr(self, node):
        if node.end_lineno not in self.lines:
            return node
        call = ast.Call(
            func=ast.Name("_check", ast.Load()),
            args=[ast.Constant(node.end_lineno), node.value],
            keywords=[],
        )
        return ast.copy_location(ast.Expr(call), node)


def main(readme_path):
    with open(readme_path, encoding="utf-8") as readme:
        source = python_example(readme.read())
    expected = literal_comments(source)
    reached = set()

    def check(line, value):
        reached.add(line)
        assert value == expected[line], f"line {line}: got {value!r}, expected {expected[line]!r}"

    tree = ast.fix_missing_locations(AnnotatedExpressions(expected).visit(ast.parse(source)))
    # Running the README's own code is the job here.
    exec(compile(tree, "README example", "exec"), {"_check": check, "__name__": "__main__"})  # noqa: S102
    missed = sorted(set(expected) - reached)
    assert not missed, f"annotated lines never reached: {missed}"


if __name__ == "__main__":
    main(sys.argv[1])
