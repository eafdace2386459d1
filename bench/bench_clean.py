"""`brolt clean` on a large tree against the equivalent two `find` passes."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from timing import median_seconds, report

FILES = 100_000
PYCACHE_DIRS = 5_000
STRAY_PYC = 2_000


def generate(root):
    """100,000 files: sources in packages, 5,000 __pycache__ dirs, stray .pyc files."""
    per_cache = 4
    made = 0
    for i in range(PYCACHE_DIRS):
        package = root / f"pkg{i // 100}" / f"mod{i}"
        (package / "__pycache__").mkdir(parents=True)
        for j in range(per_cache):
            (package / "__pycache__" / f"m{j}.cpython-313.pyc").touch()
        (package / "__init__.py").touch()
        made += per_cache + 1
    for i in range(STRAY_PYC):
        (root / f"pkg{i % 50}" / f"stray{i}.pyc").touch()
        made += 1
    i = 0
    while made < FILES:
        module = i % PYCACHE_DIRS
        (root / f"pkg{module // 100}" / f"mod{module}" / f"data{i}.py").touch()
        made += 1
        i += 1


def main():
    with tempfile.TemporaryDirectory() as scratch:
        pristine = Path(scratch) / "pristine"
        work = Path(scratch) / "work"
        generate(pristine)

        def fresh_copy():
            shutil.rmtree(work, ignore_errors=True)
            subprocess.run(["cp", "-a", str(pristine), str(work)], check=True)

        brolt = median_seconds(
            [shutil.which("brolt"), "clean"], runs=5, cwd=work, prepare=fresh_copy
        )
        find = median_seconds(
            ["sh", "-c", "find . -name __pycache__ -prune -exec rm -rf {} + && find . -name '*.pyc' -delete"],
            runs=5,
            cwd=work,
            prepare=fresh_copy,
        )  # fmt: skip
        fresh_copy()
        subprocess.run(
            [shutil.which("brolt"), "clean"], cwd=work, stdout=subprocess.DEVNULL, check=True
        )
        left = sum(len(files) for _, _, files in os.walk(work))
        assert left == FILES - PYCACHE_DIRS * 4 - STRAY_PYC, left
        report("brolt clean (100,000 files)", brolt, find, 1.3)


if __name__ == "__main__":
    main()
