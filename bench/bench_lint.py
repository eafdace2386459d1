"""Lint wall time: the five linters through `brolt lint` against the slowest
linter alone and against the five run one after another (as a Makefile would),
on a generated project of a few thousand lines.

`brolt lint` also prepares .venv before it lints; that part is the same work a
Makefile's install step does and is left out: its time is taken from the first
status line on the terminal (drawn as the linters start) to the end of the
command.
"""

import os
import select
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

from timing import report

ROUNDS = 5
TOOLS = [
    ["ruff", "check"],
    ["basedpyright", "--project=pyproject.toml"],
    ["dodgy", "--zero-exit"],
    ["pyroma", "."],
]
MODULES = 30
FUNCTIONS_PER_MODULE = 25


def make_project(root):
    """A project from `brolt init` with MODULES modules of small typed functions."""
    subprocess.run(
        [shutil.which("brolt"), "init", "--name", "benchmark", "--description",
         "A generated project to time the linters on", "--author-name", "Bench",
         "--author-email", "bench@example.org", "--license", "MIT"],
        cwd=root, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
    )  # fmt: skip
    for module in range(MODULES):
        functions = "\n\n".join(
            f"def scale_{number}(values: list[int]) -> list[int]:\n"
            f'    """Return each value times {number}, then plus {module}."""\n'
            f"    scaled = [value * {number} for value in values]\n"
            f"    return [value + {module} for value in scaled]\n"
            for number in range(FUNCTIONS_PER_MODULE)
        )
        (root / "benchmark" / f"module_{module}.py").write_text(
            f'"""Generated module {module}."""\n\n\n{functions}'
        )
    lines = sum(len(p.read_text().splitlines()) for p in root.rglob("*.py"))
    return lines


def lint_phase(root):
    """Seconds from the first status line of `brolt lint` on a terminal to its
    end, and the report's PASS/FAIL lines."""
    master, slave = os.openpty()
    process = subprocess.Popen(
        [shutil.which("brolt"), "lint"], cwd=root, stdin=slave, stdout=slave, stderr=slave
    )
    os.close(slave)
    output, started = b"", None
    while True:
        ready, _, _ = select.select([master], [], [], 1)
        if not ready:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        output += chunk
        if started is None and b"ruff: [" in output:
            started = time.perf_counter()
    process.wait()
    elapsed = time.perf_counter() - started
    os.close(master)
    lines = output.decode().replace("\r\n", "\n").split("\x1b[1A" * 5)[-1].splitlines()
    return elapsed, [line for line in lines if line.endswith(("PASS", ")"))]


def run_tool(root, tool):
    """Return code of one linter run as `brolt lint` runs it."""
    python = root / ".venv" / "bin" / "python"
    return subprocess.run(
        [python, "-um", *tool], cwd=root, check=False, capture_output=True
    ).returncode


def timed(action):
    start = time.perf_counter()
    result = action()
    return time.perf_counter() - start, result


def status_line(name, returncode):
    return f"{name}: PASS" if returncode == 0 else f"{name}: FAIL ({returncode})"


def main():
    with tempfile.TemporaryDirectory() as directory:
        root = Path(directory)
        lines = make_project(root)
        # Prepares .venv and finds the slowest linter.
        subprocess.run([shutil.which("brolt"), "lint"], cwd=root, check=True, capture_output=True)
        alone = {tool[0]: timed(lambda tool=tool: run_tool(root, tool))[0] for tool in TOOLS}
        slowest = next(tool for tool in TOOLS if alone[tool[0]] == max(alone.values()))

        times = {"brolt lint": [], "slowest": [], "sequential": []}
        for _ in range(ROUNDS):
            elapsed, shown = lint_phase(root)
            times["brolt lint"].append(elapsed)
            elapsed, slowest_code = timed(lambda: run_tool(root, slowest))
            times["slowest"].append(elapsed)
            elapsed, codes = timed(lambda: [run_tool(root, tool) for tool in TOOLS])
            times["sequential"].append(elapsed)
            expected = [status_line(tool[0], code) for tool, code in zip(TOOLS, codes)]
            assert shown == [*expected, "brolt: PASS"], shown
            assert slowest_code == codes[TOOLS.index(slowest)]

    median = {name: statistics.median(values) for name, values in times.items()}
    print(f"lint benchmark: {lines} lines of Python; slowest linter alone: {slowest[0]}")
    report("brolt lint (five linters) vs slowest alone", median["brolt lint"], median["slowest"],
           1.10)  # fmt: skip
    report("brolt lint (five linters) vs one after another", median["brolt lint"],
           median["sequential"], 1.0)  # fmt: skip


if __name__ == "__main__":
    main()
