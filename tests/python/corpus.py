"""The pyproject corpus: real projects' pyproject.toml files, kept beside the
repository rather than in it.

A clone with nothing beside it skips the tests that read them.
BROLT_REQUIRE_CORPUS=1 (CI sets it) turns that skip into a failure, so a
corpus that has moved cannot pass unnoticed.
"""

import os
from pathlib import Path

import pytest

CORPUS = Path(__file__).resolve().parents[3] / "shared" / "corpus" / "pyproject"


def corpus_files():
    """The corpus files in name order; skips the calling test where there are none."""
    files = sorted(CORPUS.glob("*.toml"))
    if files:
        return files
    missing = f"the pyproject corpus is missing: no *.toml files in {CORPUS}"
    if os.environ.get("BROLT_REQUIRE_CORPUS") == "1":
        pytest.fail(f"{missing} (BROLT_REQUIRE_CORPUS=1 requires it)")
    pytest.skip(missing)
