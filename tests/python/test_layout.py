"""Includes run one way: front doors -> driver -> product modules -> pep/,
argparse/ -> util/. Each layer may include only itself and the layers below."""

import re
from pathlib import Path

SRC = Path(__file__).resolve().parents[2] / "src"
DRIVER = {"cli", "commands", "scaffold"}
INCLUDE = re.compile(r'^#include "(brolt/[^"]+)"', re.MULTILINE)


def layer_of(header):
    """The layer of a source file or header, named by its path below src/."""
    parts = Path(header).parts
    if parts[1] in ("util", "pep", "argparse"):
        return parts[1]
    return "driver" if Path(header).stem in DRIVER else "product"


ALLOWED = {
    "util": {"util"},
    "pep": {"pep", "util"},
    "argparse": {"argparse", "util"},
    "product": {"product", "pep", "argparse", "util"},
    "driver": {"driver", "product", "pep", "argparse", "util"},
}


def test_includes_run_one_way():
    sources = [p for p in (SRC / "brolt").rglob("*") if p.suffix in (".cpp", ".hpp", ".in")]
    assert sources
    wrong = [
        f"{source.relative_to(SRC)} includes {header}"
        for source in sources
        for header in INCLUDE.findall(source.read_text())
        if layer_of(header) not in ALLOWED[layer_of(source.relative_to(SRC))]
    ]
    assert wrong == []
