"""Start-up: brolt --version, --help and config-diff against `python3.13 -c pass`."""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from timing import median_seconds, report

TEMPLATE = (
    Path(__file__).resolve().parents[1] / "src" / "brolt" / "templates" / "pyproject.toml.tpl"
)


def real_sized_project(directory):
    """A pyproject.toml the size of a real project's: many dependencies and groups."""
    text = TEMPLATE.read_text().format(
        name="bench", description="d", author_name="a", author_email="a@example.org",
        license_spdx="MIT", python_version=">=3.11",
    )  # fmt: skip
    deps = ",\n".join(
        f"    \"package-{i}>=1.{i}; python_version >= '3.{i % 4 + 10}'\"" for i in range(80)
    )
    groups = "".join(f'group{i} = ["tool-{i}[extra]>=2", "other-{i}"]\n' for i in range(20))
    text = text.replace("dependencies = []", f"dependencies = [\n{deps}\n]")
    text = text.replace(
        "[project.optional-dependencies]\n", f"[project.optional-dependencies]\n{groups}"
    )
    (directory / "pyproject.toml").write_text(text)


def main():
    brolt = shutil.which("brolt")
    baseline = median_seconds([sys.executable, "-c", "pass"])
    for args in (["--version"], ["--help"]):
        report(f"brolt {' '.join(args)}", median_seconds([brolt, *args]), baseline, 0.15)
    with tempfile.TemporaryDirectory() as directory:
        real_sized_project(Path(directory))
        check = subprocess.run([brolt, "config-diff"], cwd=directory, check=False)
        assert check.returncode == 0, "the benchmark project must pass config-diff"
        measured = median_seconds([brolt, "config-diff"], cwd=directory)
        report("brolt config-diff (real-sized pyproject)", measured, baseline, 0.15)


if __name__ == "__main__":
    main()
