"""Spinner runs and Ctrl-C on a real pseudo-terminal, byte for byte."""

import json
import re
import shutil
import sys
import time
from pathlib import Path

import pytest
from local_projects import BETA
from pty_session import PtySession

from brolt.venv import SPINNER_FRAMES

pytestmark = pytest.mark.slow

# Runs each (label, args) case of the JSON list in argv[2] behind the spinner,
# chronic, on one environment; marks where each starts and how it ended.
SPINNER_SCRIPT = """\
import json, subprocess, sys, brolt.venv
venv = brolt.venv.VirtualEnvironment(sys.argv[1])
for label, args in json.loads(sys.argv[2]):
    print("CASE", flush=True)
    try:
        result = venv._spinner(label, *args, chronic=True)
        print("END", len(result.stdout), len(result.stderr))
    except subprocess.CalledProcessError as error:
        print("RAISED", error.returncode)
"""


def check_spinner(shown, label):
    """Checks one spinner display at the start of `shown`: frame 0, redraws with the
    frames in order, the line blanked by its width in characters. Returns the frames
    shown and the rest."""
    line = re.escape(label) + r": \[(.)\]"
    match = re.match(line + "((?:\r" + line.replace("(.)", ".") + ")*)\r( *)\r", shown)
    assert match, repr(shown)
    frames = [match.group(1), *re.findall(line, match.group(2))]
    assert frames == [SPINNER_FRAMES[i % 10] for i in range(len(frames))]
    assert match.group(3) == " " * (len(label) + 5)
    return frames, shown[match.end() :]


# label, arguments, fewest frames, what follows the blanked line
CASES = [
    ("Act", ["true"], 1, "END 0 0\n"),
    ("Café ⚙", ["sleep", "0.35"], 3, "END 0 0\n"),
    ("Wrapping", ["sleep", "2.5"], 11, "END 0 0\n"),
    (
        "Flooding",
        ["sh", "-c", "head -c 3000000 /dev/zero; head -c 2000000 /dev/zero >&2"],
        1,
        "END 3000000 2000000\n",
    ),
    (
        "Failing",
        ["sh", "-c", "echo out; echo err >&2; exit 3"],
        1,
        "out\n\nerr\n\nRAISED 3\n",
    ),
]


def test_spinner_on_a_terminal(alpha):
    cases = json.dumps([[label, args] for label, args, _, _ in CASES])
    session = PtySession(
        [sys.executable, "-c", SPINNER_SCRIPT, str(alpha.venv), cases], cwd=alpha.path
    )
    status, output = session.finish(timeout=120)
    assert status == 0, output
    shown = output.split("CASE\n")[1:]
    assert len(shown) == len(CASES), output
    for (label, _, least_frames, after), case_output in zip(CASES, shown, strict=True):
        frames, rest = check_spinner(case_output, label)
        assert len(frames) >= least_frames, label
        assert rest == after, label


def test_native_status_on_a_terminal(alpha):
    session = PtySession([shutil.which("brolt"), "status"], cwd=alpha.path)
    status, output = session.finish(timeout=120)
    assert status == 0, output
    _, rest = check_spinner(output, "Ensuring pip is installed")
    _, rest = check_spinner(rest, "Upgrading pip")
    lines = rest.splitlines()
    assert lines[0] == "Project: alpha-0.1.0"
    assert lines[2] == "Venv: installed"


# --- Ctrl-C -----------------------------------------------------------------

# A child that ignores Ctrl-C and says who it is: only the tool can end it.
STUBBORN = """\
import os, signal, sys, time
signal.signal(signal.SIGINT, signal.SIG_IGN)
open(sys.argv[1], "w").write(str(os.getpid()))
time.sleep(60)
"""


def wait_for_pid(path, timeout=60):
    deadline = time.monotonic() + timeout
    while not (path.exists() and path.read_text()):
        assert time.monotonic() < deadline, "the child never started"
        time.sleep(0.05)
    return int(path.read_text())


def assert_gone(pid):
    assert not Path(f"/proc/{pid}").exists(), f"child {pid} left behind"


def test_ctrl_c_during_a_spinner_from_python(alpha, tmp_path):
    pid_file = tmp_path / "pid"
    cases = json.dumps([["Waiting", [sys.executable, "-c", STUBBORN, str(pid_file)]]])
    session = PtySession(
        [sys.executable, "-c", SPINNER_SCRIPT, str(alpha.venv), cases],
        cwd=alpha.path,
        controlling=True,
    )
    pid = wait_for_pid(pid_file)
    session.read_until("Waiting: [")
    session.interrupt()
    status, output = session.finish(timeout=10)
    assert status == -2, output
    assert "KeyboardInterrupt" in output
    assert_gone(pid)


SLEEPER = BETA.replace('name = "beta"', 'name = "sleeper"')

SLEEPING_TEST = f"""\
import sys


def test_sleeps():
    sys.argv[1:] = [{{pid_file!r}}]
    exec({STUBBORN!r})
"""


@pytest.mark.parametrize("door", ["native", "python"])
def test_ctrl_c_during_test_stops_promptly_and_leaves_no_child(beta, tmp_path, door):
    project = tmp_path / "sleeper"
    (project / "sleeper").mkdir(parents=True)
    (project / "sleeper" / "__init__.py").write_text("")
    (project / "tests").mkdir()
    pid_file = tmp_path / "pid"
    (project / "tests" / "test_sleep.py").write_text(SLEEPING_TEST.format(pid_file=str(pid_file)))
    (project / "pyproject.toml").write_text(SLEEPER)
    (project / ".venv").symlink_to(beta.venv)
    command = [shutil.which("brolt")] if door == "native" else [sys.executable, "-m", "brolt"]
    session = PtySession([*command, "test"], cwd=project, controlling=True)
    pid = wait_for_pid(pid_file, timeout=300)
    session.read_until("test_sleep.py::test_sleeps")
    started = time.monotonic()
    session.interrupt()
    status, output = session.finish(timeout=10)
    assert time.monotonic() - started < 5
    assert status == -2, output
    assert ("KeyboardInterrupt" in output) == (door == "python")
    assert_gone(pid)


def test_ctrl_c_while_the_native_tool_creates_the_venv(tmp_path):
    (tmp_path / "pyproject.toml").write_text(SLEEPER)
    session = PtySession([shutil.which("brolt"), "status"], cwd=tmp_path, controlling=True)
    session.read_until("Creating virtual environment: [")
    session.interrupt()
    status, output = session.finish(timeout=10)
    assert status == -2, output
    assert "Error" not in output
