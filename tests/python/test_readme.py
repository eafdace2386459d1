"""The README's Python example, run as written on a copy of the example project."""

import shutil
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
RUNNER = Path(__file__).with_name("readme_example.py")


@pytest.mark.slow
def test_python_example_runs_as_written(tmp_path):
    project = shutil.copytree(ROOT / "examples" / "hello", tmp_path / "hello")
    result = subprocess.run(
        [sys.executable, RUNNER, ROOT / "README.md"],
        check=False,
        cwd=project,
        capture_output=True,
        text=True,
        stdin=subprocess.DEVNULL,
        timeout=900,
    )
    assert result.returncode == 0, result.stdout + result.stderr
    assert not (project / ".venv").exists()
