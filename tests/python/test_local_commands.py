"""`requirements`, `test`, `build` and `status` end to end on real projects, real
virtual environments and real installs from the package index."""

import errno
import io
import os
import subprocess

import pytest
from conftest import run_brolt
from docker_stand_in import DockerStandIn
from local_projects import BETA, write_alpha, write_beta

import brolt.venv
from brolt.cli import validate_extras
from brolt.config import ProjectConfig

PREPARE = ["Ensuring pip is installed...", "Upgrading pip..."]
CREATE = ["Creating virtual environment...", *PREPARE]

slow = pytest.mark.slow


def last_error_line(result):
    return result.stderr.rstrip("\n").splitlines()[-1]


def run_brolt_in(brolt, project, *args, **kwargs):
    return brolt(*args, cwd=project.path, timeout=600, **kwargs)


@pytest.fixture(params=["native", "python"])
def door(request):
    """The front door's name and a runner for it."""
    from conftest import FRONT_DOORS

    command = FRONT_DOORS[request.param]()
    return request.param, lambda *args, **kwargs: run_brolt(command, *args, **kwargs)


@pytest.fixture
def linked(tmp_path, alpha):
    """A fresh copy of alpha with `dependencies`, whose .venv links to alpha's."""

    def make(dependencies):
        write_alpha(tmp_path, dependencies)
        (tmp_path / ".venv").symlink_to(alpha.venv)
        return tmp_path

    return make


# --- requirements ---------------------------------------------------------


@slow
def test_requirements_creates_the_venv_and_installs_the_project_editable(alpha):
    assert alpha.made.returncode == 0, alpha.made.stderr
    assert alpha.made.stdout.splitlines() == [*CREATE, "Installing requirements..."]
    assert alpha.made.stderr == ""
    imported = alpha.python("-c", "import alpha, pytest; print(alpha.__file__)")
    assert imported.stdout.strip() == str(alpha.path / "alpha" / "__init__.py")


@slow
def test_a_second_requirements_reuses_the_venv(alpha, door):
    _, brolt = door
    result = run_brolt_in(brolt, alpha, "requirements", "dev")
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [*PREPARE, "Installing requirements..."]
    assert alpha.python("-c", "import six").returncode == 0


@pytest.mark.parametrize(
    ("extras", "groups", "message"),
    [
        (["web"], True, "Unknown extra 'web'. Available: dev, test"),
        (["test", "web", "docs"], True, "Unknown extra 'web'. Available: dev, test"),
        (["test"], False, "Unknown extra 'test'. Available: "),
    ],
)
def test_requirements_with_an_unknown_extra_fails_before_the_venv(
    door, tmp_path, extras, groups, message
):
    _, brolt = door
    pyproject = BETA if groups else BETA.split("[project.optional-dependencies]")[0]
    (tmp_path / "pyproject.toml").write_text(pyproject)
    result = brolt("requirements", *extras, cwd=tmp_path)
    assert result.returncode == 1
    assert result.stdout == ""
    assert last_error_line(result) == f"ValueError: {message}"
    assert not (tmp_path / ".venv").exists()


def test_validate_extras_returns_the_very_list_given():
    config = ProjectConfig(io.BytesIO(BETA.encode()))
    extras = ["test", "dev", "test"]
    assert validate_extras(config, extras) is extras
    with pytest.raises(ValueError, match=r"^Unknown extra 'web'\. Available: dev, test$"):
        validate_extras(config, ["dev", "web", "docs"])


@pytest.mark.parametrize("command", [["requirements"], ["status"]])
def test_without_pyproject_toml_fails_before_the_venv(door, tmp_path, command):
    _, brolt = door
    result = brolt(*command, cwd=tmp_path)
    assert result.returncode == 1
    assert result.stdout == ""
    assert last_error_line(result) == "FileNotFoundError: pyproject.toml not found"
    assert not (tmp_path / ".venv").exists()


@slow
def test_a_failing_pip_shows_its_output_and_ends_with_called_process_error(door, linked):
    name, brolt = door
    project = linked(["brolt-no-such-distribution-for-tests"])
    result = brolt("requirements", cwd=project, timeout=600)
    assert result.returncode == 1
    assert result.stdout.splitlines()[:3] == [*PREPARE, "Installing requirements..."]
    assert "brolt-no-such-distribution-for-tests" in result.stderr
    pip = os.path.realpath(project / ".venv" / "bin" / "pip")
    shown = (
        f"Command '['{pip}', 'install', '--quiet', '--editable', '.']' "
        "returned non-zero exit status 1."
    )
    prefix = "CalledProcessError: " if name == "native" else "subprocess.CalledProcessError: "
    assert last_error_line(result) == prefix + shown


def test_no_python_on_path_ends_with_file_not_found_after_the_progress_line(door, tmp_path):
    _, brolt = door
    (tmp_path / "pyproject.toml").write_text(BETA)
    empty = tmp_path / "empty-path"
    empty.mkdir()
    result = brolt("requirements", cwd=tmp_path, env={**os.environ, "PATH": str(empty)})
    assert result.returncode == 1
    assert result.stdout == "Creating virtual environment...\n"
    assert last_error_line(result) == (
        "FileNotFoundError: [Errno 2] No such file or directory: 'python'"
    )


# --- test -----------------------------------------------------------------


@slow
@pytest.mark.parametrize("path", [[], ["no/such/path"]])
def test_test_returns_pytests_status_and_ignores_its_path(alpha, native, path):
    result = run_brolt_in(native, alpha, "test", *path)
    assert result.returncode == 0, result.stdout + result.stderr
    lines = result.stdout.splitlines()
    assert lines[:3] == [*PREPARE, "Installing test tools..."]
    assert "tests/test_alpha.py::test_value PASSED" in result.stdout


@slow
def test_test_with_a_failing_test_returns_one(beta, door):
    _, brolt = door
    result = run_brolt_in(brolt, beta, "test")
    assert result.returncode == 1
    assert "tests/test_beta.py::test_passes PASSED" in result.stdout
    assert "tests/test_beta.py::test_fails FAILED" in result.stdout
    # Our lines come before pytest's, although pytest writes straight to the stream.
    assert result.stdout.index("Installing test tools...") < result.stdout.index("test session")


# --- build ----------------------------------------------------------------


@slow
def test_build_sdist_leaves_an_archive_pip_can_install(alpha, native, tmp_path):
    result = run_brolt_in(native, alpha, "build", "--sdist")
    assert result.returncode == 0, result.stdout + result.stderr
    lines = result.stdout.splitlines()
    assert lines[:4] == [*PREPARE, "Installing build tools...", "Building sdist..."]
    assert lines[-1] == "sdist built successfully"
    archive = alpha.path / "dist" / "alpha-0.1.0.tar.gz"
    assert archive.is_file()
    target = tmp_path / "target"
    installed = subprocess.run(
        [str(alpha.venv / "bin" / "pip"), "install", "--no-deps", "--target", str(target),
         str(archive)],
        capture_output=True, text=True, check=False,
    )  # fmt: skip
    assert installed.returncode == 0, installed.stderr
    assert (target / "alpha" / "__init__.py").read_text() == "VALUE = 42\n"


@slow
def test_build_without_a_flag_installs_the_build_tools_and_builds_nothing(beta, door):
    _, brolt = door
    result = run_brolt_in(brolt, beta, "build")
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [*PREPARE, "Installing build tools..."]
    assert not (beta.path / "dist").exists()


# --- status ---------------------------------------------------------------


@slow
def test_status_in_a_project_without_venv_creates_it_first(beta):
    assert beta.made.returncode == 0, beta.made.stderr
    assert beta.made.stdout.splitlines() == [
        *CREATE,
        "Project: beta-0.2.0",
        "Docker: installed",
        "Venv: installed",
    ]
    assert (beta.venv / "bin" / "pip").exists()


@slow
@pytest.mark.parametrize("docker_status", [1, None])
def test_status_reports_docker_missing(beta, door, tmp_path, docker_status):
    _, brolt = door
    if docker_status is None:
        search_path = tmp_path / "no-docker"
        search_path.mkdir()
        env = {**os.environ, "PATH": str(search_path)}
    else:
        docker = DockerStandIn(tmp_path)
        docker.plan({1: docker_status})
        env = docker.environment()
    result = run_brolt_in(brolt, beta, "status", env=env)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [
        *PREPARE,
        "Project: beta-0.2.0",
        "Docker: missing",
        "Venv: installed",
    ]


# --- a .venv that is a symbolic link --------------------------------------


@slow
def test_a_venv_linking_to_a_missing_directory_is_created_there(door, tmp_path_factory):
    _, brolt = door
    project = write_beta(tmp_path_factory.mktemp("project"))
    (project / "store").mkdir()
    (project / ".venv").symlink_to("store/env")
    docker = DockerStandIn(tmp_path_factory.mktemp("docker"))
    result = brolt("status", cwd=project, env=docker.environment(), timeout=600)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [
        *CREATE,
        "Project: beta-0.2.0",
        "Docker: installed",
        "Venv: installed",
    ]
    assert os.readlink(project / ".venv") == "store/env"
    assert (project / "store" / "env" / "bin" / "pip").exists()


LOOPS = [{".venv": ".venv"}, {".venv": "loop", "loop": ".venv"}]


def make_loop(project, links):
    (project / "pyproject.toml").write_text(BETA)
    for name, target in links.items():
        (project / name).symlink_to(target)
    return f"[Errno 40] Too many levels of symbolic links: '{project / '.venv'}'"


@pytest.mark.parametrize("links", LOOPS)
def test_a_looping_venv_link_ends_with_the_os_error_for_too_many_links(door, tmp_path, links):
    name, brolt = door
    message = make_loop(tmp_path, links)
    result = brolt("requirements", cwd=tmp_path)
    assert result.returncode == 1
    assert result.stdout == ""
    if name == "native":
        assert result.stderr == f"OSError: {message}\n"
    else:
        assert last_error_line(result) == f"OSError: {message}"


@pytest.mark.parametrize("links", LOOPS)
def test_get_venv_through_a_looping_link_raises_os_error(isolated_cwd, links):
    message = make_loop(isolated_cwd, links)
    with pytest.raises(OSError) as raised:
        brolt.venv.get_venv()
    assert type(raised.value) is OSError
    assert (raised.value.errno, raised.value.filename) == (errno.ELOOP, str(isolated_cwd / ".venv"))
    assert str(raised.value) == message
