"""Shared fixtures: the two front doors of the installed tool, and throw-away projects."""

import os
import shutil
import subprocess
import sys

import pytest

FRONT_DOORS = {
    "native": lambda: [shutil.which("brolt")],
    "python": lambda: [sys.executable, "-m", "brolt"],
}


def run_brolt(command, *args, cwd=None, input=None, env=None):
    """Runs the tool with `args`; returns the CompletedProcess (text, captured)."""
    return subprocess.run(
        [*command, *args],
        check=False,
        cwd=cwd,
        input=input,
        capture_output=True,
        text=True,
        env=env,
        stdin=None if input is not None else subprocess.DEVNULL,
        timeout=120,
    )


@pytest.fixture(params=sorted(FRONT_DOORS))
def tool(request):
    """Runs the installed tool through the native command or `python -m brolt`."""
    command = FRONT_DOORS[request.param]()
    if command[0] is None:
        pytest.fail("the brolt command is not on PATH: install the package first")
    return lambda *args, **kwargs: run_brolt(command, *args, **kwargs)


@pytest.fixture
def native():
    """Runs the installed native command only."""
    return lambda *args, **kwargs: run_brolt([shutil.which("brolt")], *args, **kwargs)


@pytest.fixture
def project(tmp_path):
    """An empty project directory; `write(name, text)` adds files to it."""

    class Project:
        path = tmp_path

        def write(self, name, text=""):
            target = tmp_path / name
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text)
            return target

    return Project()


@pytest.fixture
def isolated_cwd(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    return tmp_path


def pytest_report_header():
    return f"brolt: {shutil.which('brolt')}; BROLT_BUILD_DIR={os.environ.get('BROLT_BUILD_DIR')}"


@pytest.fixture
def docker(tmp_path_factory):
    """The recording Docker stand-in (see docker_stand_in.py); not yet on PATH."""
    from docker_stand_in import DockerStandIn

    return DockerStandIn(tmp_path_factory.mktemp("docker-stand-in"))
