"""The `brolt.venv` and `brolt.build` modules from Python, on the shared alpha project."""

import json
import os
import subprocess

import pytest

import brolt.build
import brolt.venv

pytestmark = pytest.mark.slow


@pytest.fixture(scope="module")
def venv(alpha, tmp_path_factory):
    """alpha's environment, constructed through a symbolic link to the project."""
    link = tmp_path_factory.mktemp("link") / "project"
    link.symlink_to(alpha.path)
    return brolt.venv.VirtualEnvironment(os.fsencode(link / ".venv"))


def test_spinner_frames():
    assert brolt.venv.SPINNER_FRAMES == ["⠋", "⠙", "⠹", "⠸", "⠼", "⠴", "⠦", "⠧", "⠇", "⠏"]


def test_paths_are_resolved_through_links(venv, alpha):
    real = os.path.realpath(alpha.venv)
    assert (venv.path, venv.python, venv.pip) == (real, f"{real}/bin/python", f"{real}/bin/pip")
    assert venv.exists is True


@pytest.mark.parametrize(
    ("links", "link"),
    [
        ({"env": "{venv}"}, "env"),
        ({"env": "{relative}"}, "env"),
        ({"env": "{venv}", "chain": "env"}, "chain"),
        ({"bin": "{venv}/bin", "up": "bin/.."}, "up"),
    ],
    ids=["absolute target", "relative target", "link to a link", "parent of a linked directory"],
)
def test_the_path_is_pythons_realpath_of_the_absolute_path(
    alpha, tmp_path, monkeypatch, links, link
):
    directory = tmp_path / "links"
    directory.mkdir()
    targets = {
        "venv": alpha.venv,
        "relative": os.path.relpath(alpha.venv, directory),
    }
    for name, target in links.items():
        (directory / name).symlink_to(target.format(**targets))
    monkeypatch.chdir(tmp_path)
    given = f"links/{link}"
    made = brolt.venv.VirtualEnvironment(given)
    assert made.path == os.path.realpath(os.path.abspath(given)) == os.path.realpath(alpha.venv)


def test_run_lets_the_output_through_and_returns_the_status(venv, capfd):
    completed = venv.run("-c", "import sys; print('through'); sys.exit(3)")
    assert isinstance(completed, subprocess.CompletedProcess)
    assert completed.args == [venv.python, "-c", "import sys; print('through'); sys.exit(3)"]
    assert (completed.returncode, completed.stdout, completed.stderr) == (3, None, None)
    assert capfd.readouterr().out == "through\n"


def test_run_decodes_captured_bytes_with_replacement(venv):
    script = "import sys; sys.stdout.buffer.write(b'a\\xffb'); sys.stderr.write('e')"
    completed = venv.run("-c", script, capture_output=True)
    assert (completed.stdout, completed.stderr) == ("a\ufffdb", "e")


ECHO_ENV = "import json, os; print(json.dumps(dict(os.environ)))"


@pytest.mark.parametrize("chronic", [False, True])
@pytest.mark.parametrize("env", [None, {}, {"BROLT_TEST_ENTRY": "x"}, {"HOME": "/elsewhere"}])
def test_run_gives_the_child_our_environment_with_the_entries_given(venv, env, chronic):
    completed = venv.run("-c", ECHO_ENV, env=env, chronic=chronic, capture_output=True)
    expected = {**os.environ, **(env or {})}
    seen = json.loads(completed.stdout)
    # Python's locale coercion may add LC_CTYPE in the child; readline, once
    # loaded here, puts LINES and COLUMNS into the C environment behind os.environ.
    for name in ("LC_CTYPE", "LINES", "COLUMNS"):
        if name not in expected:
            seen.pop(name, None)
    assert seen == expected


def test_chronic_run_shows_a_failure_and_raises_called_process_error(venv, capfd):
    script = "import sys; print('out'); print('err', file=sys.stderr); sys.exit(4)"
    with pytest.raises(subprocess.CalledProcessError) as raised:
        venv.run("-c", script, chronic=True)
    error = raised.value
    assert (error.returncode, error.cmd) == (4, [venv.python, "-c", script])
    assert (error.stdout, error.stderr) == ("out\n", "err\n")
    assert capfd.readouterr() == ("out\n\n", "err\n\n")


def test_a_failures_output_that_is_not_utf8_is_shown_with_replacement(venv, capsys):
    script = "printf 'a\\377b'; printf '\\376' >&2; exit 1"
    with pytest.raises(subprocess.CalledProcessError) as raised:
        venv._chronic("sh", "-c", script)
    assert (raised.value.stdout, raised.value.stderr) == ("a\ufffdb", "\ufffd")
    assert capsys.readouterr() == ("a\ufffdb\n", "\ufffd\n")


def test_quiet_helpers_off_a_terminal(venv, capfd):
    completed = venv._spinner("Counting", "sh", "-c", "echo one; exit 2")
    assert (completed.returncode, completed.stdout, completed.stderr) == (2, "one\n", "")
    completed = venv._chronic("sh", "-c", "echo two; exit 5", check=False)
    assert (completed.returncode, completed.stdout) == (5, "two\n")
    assert capfd.readouterr() == ("Counting...\ntwo\n\n", "")
    with pytest.raises(FileNotFoundError, match="brolt-no-such-program"):
        venv._spinner("Finding", "brolt-no-such-program", chronic=True)
    assert capfd.readouterr().out == "Finding...\n"


def test_arguments_cross_as_the_os_bytes(venv, tmp_path):
    target = tmp_path / "caf\udce9"
    completed = venv.run(b"-c", "import sys; open(sys.argv[1], 'w')", target)
    assert completed.returncode == 0
    assert os.listdir(os.fsencode(tmp_path)) == [b"caf\xe9"]


def test_build_sdist_without_a_usable_venv_ends_with_status_one(venv, capfd):
    os.rename(venv.pip, venv.pip + ".away")
    try:
        assert venv.exists is False
        with pytest.raises(SystemExit) as raised:
            brolt.build.build_sdist(venv)
    finally:
        os.rename(venv.pip + ".away", venv.pip)
    assert raised.value.code == 1
    assert capfd.readouterr() == (
        "",
        "Error: Virtual environment not found. Run 'brolt requirements' first.\n",
    )
