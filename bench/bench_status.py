"""`brolt status` with .venv present against a shell script that runs the same
child command lines one after another: brolt's own overhead on top of them.

pip is kept off the network (PIP_NO_INDEX) for both, so index latency does not
drown the difference; the command lines themselves are unchanged."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from timing import interleaved_medians, report

PYPROJECT = """\
[build-system]
requires = ["hatchling>=1.26"]
build-backend = "hatchling.build"

[project]
name = "bench"
version = "1.0"
"""

# What `brolt status` runs and prints, written out as a shell script.
SCRIPT = """\
echo "Ensuring pip is installed..."
"$PWD/.venv/bin/python" -um ensurepip >/dev/null 2>&1 || exit 1
echo "Upgrading pip..."
"$PWD/.venv/bin/pip" install --upgrade pip >/dev/null 2>&1 || exit 1
echo "Project: bench-1.0"
if docker --version >/dev/null 2>&1; then echo "Docker: installed"; else echo "Docker: missing"; fi
if [ -e .venv ] && [ -e .venv/bin/python ] && [ -e .venv/bin/pip ]; then
    echo "Venv: installed"
else
    echo "Venv: missing"
fi
"""


def main():
    with tempfile.TemporaryDirectory() as scratch:
        project = Path(scratch)
        (project / "pyproject.toml").write_text(PYPROJECT)
        env = {**os.environ, "PIP_NO_INDEX": "1"}
        brolt = [shutil.which("brolt"), "status"]
        script = ["sh", "-c", SCRIPT]
        made = subprocess.run(brolt, cwd=project, capture_output=True, text=True, check=True)
        assert made.stdout.startswith("Creating virtual environment...\n"), made.stdout
        outputs = [
            subprocess.run(args, cwd=project, env=env, capture_output=True, text=True, check=True)
            for args in (brolt, script)
        ]
        assert outputs[0].stdout == outputs[1].stdout, (outputs[0].stdout, outputs[1].stdout)
        measured, baseline = interleaved_medians(brolt, script, runs=11, cwd=project, env=env)
        report("brolt status (.venv present) vs same children", measured, baseline, 1.03)


if __name__ == "__main__":
    main()
