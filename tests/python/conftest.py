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


def run_brolt(command, *args, cwd=None, input=None, env=None, timeout=120):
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
        timeout=timeout,
    )


@pytest.fixture(params=sorted(FRONT_DOORS))
def tool(request):
    """Runs the installed tool through the native command or `python -m brolt`."""
    command = FRONT_DOORS[request.param]()
    if command[0] is None:
        pytest.fail("the brolt command is not on PATH: install the package first")
    return lambda *args, **kwargs: run_brolt(command, *args, **kwargs)


@pytest.fixture(params=sorted(FRONT_DOORS))
def front_door(request):
    """The command line of the installed tool: the native command or `python -m brolt`."""
    return FRONT_DOORS[request.param]()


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


@pytest.fixture(scope="session", autouse=True)
def pip_cache(tmp_path_factory):
    """One pip cache for every environment the suite makes, kept with the build."""
    build_dir = os.environ.get("BROLT_BUILD_DIR")
    cache = (
        os.path.join(build_dir, "pip-cache") if build_dir else tmp_path_factory.mktemp("pip-cache")
    )
    previous = os.environ.get("PIP_CACHE_DIR")
    os.environ["PIP_CACHE_DIR"] = str(cache)
    yield cache
    if previous is None:
        del os.environ["PIP_CACHE_DIR"]
    else:
        os.environ["PIP_CACHE_DIR"] = previous


@pytest.fixture(scope="session")
def alpha(tmp_path_factory, pip_cache):
    """The setuptools project with its .venv, made by the native `requirements test`."""
    from local_projects import write_alpha

    root = write_alpha(tmp_path_factory.mktemp("alpha"))
    made = run_brolt([shutil.which("brolt")], "requirements", "test", cwd=root, timeout=600)
    return SharedProject(root, made)


@pytest.fixture(scope="session")
def beta(tmp_path_factory, pip_cache):
    """The hatchling project with its .venv, made by `python -m brolt status` (Docker
    answering through the stand-in)."""
    from docker_stand_in import DockerStandIn
    from local_projects import write_beta

    root = write_beta(tmp_path_factory.mktemp("beta"))
    docker = DockerStandIn(tmp_path_factory.mktemp("beta-docker"))
    made = run_brolt(
        FRONT_DOORS["python"](), "status", cwd=root, env=docker.environment(), timeout=600
    )
    return SharedProject(root, made)


class SharedProject:
    """A sample project shared by the session, and how its .venv was made."""

    def __init__(self, path, made):
        self.path = path
        self.made = made
        self.venv = path / ".venv"

    def python(self, *args):
        """Runs the project's environment interpreter; returns the CompletedProcess."""
        return subprocess.run(
            [str(self.venv / "bin" / "python"), *args],
            capture_output=True,
            text=True,
            check=False,
            cwd=self.path,
        )
