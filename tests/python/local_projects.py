"""Small real projects for the local workflows: a setuptools one whose tests pass
and a hatchling one with a failing test; both have the groups `test` and `dev`."""

from pathlib import Path

ALPHA = """\
[build-system]
requires = ["setuptools>=61"]
build-backend = "setuptools.build_meta"

[project]
name = "alpha"
version = "0.1.0"
requires-python = ">=3.11"
dependencies = [{dependencies}]

[project.optional-dependencies]
test = ["pytest>=8"]
dev = ["six"]

[tool.setuptools]
packages = ["alpha"]
"""

BETA = """\
[build-system]
requires = ["hatchling>=1.26"]
build-backend = "hatchling.build"

[project]
name = "beta"
version = "0.2.0"
requires-python = ">=3.11"

[project.optional-dependencies]
test = ["pytest>=8"]
dev = ["six"]
"""

PASSING = """\
import alpha


def test_value():
    assert alpha.VALUE == 42
"""

ONE_FAILING = """\
import beta


def test_passes():
    assert beta.NAME == "beta"


def test_fails():
    assert beta.NAME == "gamma"
"""


def write_alpha(root: Path, dependencies=()):
    """The setuptools project, its package and passing tests."""
    listed = ", ".join(f'"{name}"' for name in dependencies)
    (root / "pyproject.toml").write_text(ALPHA.format(dependencies=listed))
    (root / "alpha").mkdir()
    (root / "alpha" / "__init__.py").write_text("VALUE = 42\n")
    (root / "tests").mkdir()
    (root / "tests" / "test_alpha.py").write_text(PASSING)
    return root


def write_beta(root: Path):
    """The hatchling project, its package, one passing and one failing test."""
    (root / "pyproject.toml").write_text(BETA)
    (root / "beta").mkdir()
    (root / "beta" / "__init__.py").write_text('NAME = "beta"\n')
    (root / "tests").mkdir()
    (root / "tests" / "test_beta.py").write_text(ONE_FAILING)
    return root
