"""`brolt lint` with stand-in linters: the live display on a real terminal, the
plain output elsewhere, the self-check's PYTHONPATH, errors, Ctrl-C, and the
lint module from Python."""

import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

import pytest
from conftest import run_brolt
from lint_standins import TOOLS, environment, make_project
from pty_session import PtySession

import brolt

FRAMES = "\u280b\u2819\u2839\u2838\u283c\u2834\u2826\u2827\u2807\u280f"
CURSOR_UP = "\x1b[1A" * 5

# Two failures among the five: dodgy with its output, pyroma killed by SIGTERM.
MIXED = {
    "ruff": (0.1, 0),
    "basedpyright": (1.0, 0),
    "dodgy": (0.3, 1),
    "pyroma": (0.5, -15),
    "brolt": (0.2, 0),
}
MIXED_FINAL_LINES = {
    "ruff": "ruff: PASS",
    "basedpyright": "basedpyright: PASS",
    "dodgy": "dodgy: FAIL (1)",
    "pyroma": "pyroma: FAIL (-15)",
    "brolt": "brolt: PASS",
}
MIXED_REPORT = (
    "ruff: PASS\n"
    "basedpyright: PASS\n"
    "dodgy: FAIL (1)\n"
    "dodgy ['--zero-exit'] PYTHONPATH=None\n\n"
    "pyroma: FAIL (-15)\n"
    "pyroma ['.'] PYTHONPATH=None\n\n"
    "brolt: PASS\n"
    "2 failed\n"
)


@pytest.fixture(scope="module")
def standins(tmp_path_factory):
    return make_project(tmp_path_factory.mktemp("lint"))


@pytest.fixture
def project(standins):
    (standins / "pids.log").unlink(missing_ok=True)
    return standins


def module_path(front_door):
    """MODULE_PATH as the front door's code sees it: the directory above the
    directory of the file that holds the running code."""
    if front_door[0] == sys.executable:
        return str(Path(brolt.__file__).parent.parent)
    return str(Path(front_door[0]).resolve().parent.parent)


@pytest.mark.slow
def test_terminal_display_redraws_five_lines_a_cycle(front_door, project):
    session = PtySession([*front_door, "lint"], project, environment(project, MIXED))
    status, output = session.finish(timeout=180)
    assert status == 2, output
    display = output[output.index("ruff: ") :]
    *cycles, report = display.split(CURSOR_UP)
    # The terminal shows each failing tool's error output after its output.
    assert report == (
        "ruff: PASS\n"
        "basedpyright: PASS\n"
        "dodgy: FAIL (1)\n"
        "dodgy ['--zero-exit'] PYTHONPATH=None\n\n"
        "dodgy complains\n\n"
        "pyroma: FAIL (-15)\n"
        "pyroma ['.'] PYTHONPATH=None\n\n"
        "pyroma complains\n\n"
        "brolt: PASS\n"
        "2 failed\n"
    )
    assert len(cycles) >= 5, display
    finished = set()
    for number, cycle in enumerate(cycles):
        frame = FRAMES[(number + 1) % len(FRAMES)]
        lines = cycle.split("\n")
        assert len(lines) == 6 and lines[-1] == "", cycle
        for tool, line in zip(TOOLS, lines):
            if line == MIXED_FINAL_LINES[tool]:
                finished.add(tool)
            else:
                assert tool not in finished and line == f"{tool}: [{frame}]", cycle
    assert cycles[0].split("\n")[1] == f"basedpyright: [{FRAMES[1]}]"
    assert {"ruff", "dodgy", "pyroma", "brolt"} <= finished


@pytest.mark.slow
def test_off_a_terminal_one_line_stands_for_the_display(tool, project):
    result = tool("lint", cwd=project, env=environment(project, MIXED))
    assert result.returncode == 2, result.stderr
    preamble, report = result.stdout.split("Running linters...\n")
    assert report == MIXED_REPORT
    assert all(line.endswith("...") for line in preamble.splitlines())
    assert "\x1b" not in result.stdout and not set(FRAMES) & set(result.stdout)
    assert result.stderr == "dodgy complains\n\npyroma complains\n\n"


@pytest.mark.slow
@pytest.mark.parametrize(
    ("fix", "old_path", "ruff_args"),
    [(False, None, ["check"]), (True, "/old/a::/old/b", ["check", "--fix"])],
)
def test_self_check_gets_module_path_first_on_pythonpath(
    front_door, project, fix, old_path, ruff_args
):
    extra = {} if old_path is None else {"PYTHONPATH": old_path}
    env = environment(project, {"ruff": (0, 1), "brolt": (0, 3)}, **extra)
    result = run_brolt(front_door, "lint", *(["--fix"] if fix else []), cwd=project, env=env)
    assert result.returncode == 2, result.stderr
    self_check_path = module_path(front_door) + ":" + (old_path or "")
    assert result.stdout.endswith(
        "Running linters...\n"
        "ruff: FAIL (1)\n"
        f"ruff {ruff_args} PYTHONPATH={old_path!r}\n\n"
        "basedpyright: PASS\ndodgy: PASS\npyroma: PASS\n"
        "brolt: FAIL (3)\n"
        f"brolt ['config-diff'] PYTHONPATH={self_check_path!r}\n\n"
        "2 failed\n"
    )


@pytest.mark.slow
def test_self_check_missing_from_path_fails_after_the_other_tools(front_door, project):
    env = environment(project, {"ruff": (0.5, 0)}, PATH="/usr/bin:/bin")
    assert shutil.which("brolt", path=env["PATH"]) is None
    result = run_brolt(front_door, "lint", cwd=project, env=env)
    assert result.returncode == 1
    assert result.stdout.endswith(
        "Running linters...\nruff: PASS\nbasedpyright: PASS\ndodgy: PASS\npyroma: PASS\n"
    )
    last = result.stderr.splitlines()[-1]
    assert last.startswith("FileNotFoundError: ") and "'brolt'" in last


@pytest.mark.slow
def test_ctrl_c_stops_promptly_after_the_tools_have_ended(front_door, project):
    slow = {name: (60, 0) for name in TOOLS}
    session = PtySession(
        [*front_door, "lint"], project, environment(project, slow), controlling=True
    )
    session.read_until(f"brolt: [{FRAMES[1]}]", timeout=120)
    pids = project / "pids.log"
    deadline = time.monotonic() + 30
    while len(pids.read_text().split() if pids.exists() else []) < len(TOOLS):
        assert time.monotonic() < deadline, "the stand-ins never started"
        time.sleep(0.05)
    started = time.monotonic()
    session.interrupt()
    status = session.process.wait(timeout=10)
    elapsed = time.monotonic() - started
    notes = pids.read_text().splitlines()
    session.finish()
    assert status == -2
    assert elapsed < 3
    interrupted = [note.split()[0] for note in notes if note.endswith(" interrupted")]
    assert sorted(interrupted) == sorted(TOOLS)
    for pid in (note for note in notes if note.isdigit()):
        assert not os.path.exists(f"/proc/{pid}"), f"child {pid} outlived the tool"


API_SCRIPT = """
import contextlib, io, json, sys, threading, time
import brolt.config, brolt.lint, brolt.venv

ticks = []
done = threading.Event()


def tick():
    # Python runs on in another thread while the linters run.
    while not done.is_set():
        ticks.append(1)
        time.sleep(0.01)


shown = io.StringIO()
with contextlib.redirect_stdout(shown):
    venv = brolt.venv.get_venv()
    dodgy = brolt.lint.run_lint_async(venv, "dodgy", "--zero-exit")
    self_check = brolt.lint.run_lint_async(venv, "brolt", "config-diff")
    ticker = threading.Thread(target=tick)
    ticker.start()
    failed = brolt.lint.run_lint(venv, brolt.config.ProjectConfig(), fix=[1])
    done.set()
    ticker.join()
with open(sys.argv[1], "w") as results:
    json.dump([dodgy, self_check[0], failed, len(ticks), brolt.lint.MODULE_PATH], results)
print("captured:")
print(shown.getvalue(), end="")
"""


@pytest.mark.slow
def test_from_python(project, tmp_path):
    behaviours = {"ruff": (0.5, 4), "brolt": (0, 5)}
    results = tmp_path / "results.json"
    result = subprocess.run(
        [sys.executable, "-c", API_SCRIPT, results],
        check=False,
        cwd=project,
        env=environment(project, behaviours),
        capture_output=True,
        text=True,
        timeout=180,
    )
    assert result.returncode == 0, result.stderr
    dodgy, self_check, failed, ticks, module_path_shown = json.loads(results.read_text())
    assert dodgy == [0, "dodgy ['--zero-exit'] PYTHONPATH=None\n", "dodgy complains\n"]
    assert (self_check, failed, module_path_shown) == (5, 2, module_path([sys.executable]))
    assert ticks > 10, "the linters held the interpreter"
    # Everything the run showed went through sys.stdout.
    preamble, captured = result.stdout.split("captured:\n")
    assert preamble == ""
    assert captured.split("Running linters...\n")[1] == (
        "ruff: FAIL (4)\n"
        "ruff ['check', '--fix'] PYTHONPATH=None\n\n"
        "basedpyright: PASS\ndodgy: PASS\npyroma: PASS\n"
        f"brolt: FAIL (5)\nbrolt ['config-diff'] PYTHONPATH='{module_path([sys.executable])}:'\n\n"
        "2 failed\n"
    )


FIX_VALUES_SCRIPT = """
import contextlib, io, json, sys
import brolt.config, brolt.lint, brolt.venv

venv = brolt.venv.get_venv()
ruff_lines = {}
for fix in [None, False, 0, "", [], True, 1, "x", [0]]:
    shown = io.StringIO()
    with contextlib.redirect_stdout(shown):
        brolt.lint.run_lint(venv, brolt.config.ProjectConfig(), fix=fix)
    ruff_lines[repr(fix)] = next(
        line for line in shown.getvalue().splitlines() if line.startswith("ruff [")
    )
with open(sys.argv[1], "w") as results:
    json.dump(ruff_lines, results)
"""


@pytest.mark.slow
def test_fix_is_tested_for_truth_from_python(project, tmp_path):
    results = tmp_path / "results.json"
    result = subprocess.run(
        [sys.executable, "-c", FIX_VALUES_SCRIPT, results],
        check=False,
        cwd=project,
        env=environment(project, {"ruff": (0, 1)}),
        capture_output=True,
        text=True,
        timeout=300,
    )
    assert result.returncode == 0, result.stderr
    check_only = "ruff ['check'] PYTHONPATH=None"
    with_fix = "ruff ['check', '--fix'] PYTHONPATH=None"
    assert json.loads(results.read_text()) == {
        **{value: check_only for value in ["None", "False", "0", "''", "[]"]},
        **{value: with_fix for value in ["True", "1", "'x'", "[0]"]},
    }
