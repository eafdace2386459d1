"""The command line through both front doors: version, usage errors, --directory."""

import subprocess
import sys

import pytest
from sample_projects import GOOD

import brolt
import brolt.cli


def test_version_is_the_distributions():
    from importlib.metadata import version

    assert brolt.__version__ == version("brolt")


@pytest.mark.parametrize(
    "args",
    [["--version"], ["--version", "status"], ["-C", "missing", "--version"], ["--vers"]],
)
def test_version_line_ends_the_run(tool, args, tmp_path):
    result = tool(*args, cwd=tmp_path)
    assert (result.returncode, result.stdout, result.stderr) == (
        0,
        f"brolt {brolt.__version__}\n",
        "",
    )


def test_python_m_brolt_cli_behaves_the_same(tmp_path):
    result = subprocess.run(
        [sys.executable, "-m", "brolt.cli", "--version"],
        check=False,
        capture_output=True,
        text=True,
    )
    assert result.stdout == f"brolt {brolt.__version__}\n"
    result = subprocess.run(
        [sys.executable, "-m", "brolt.cli", "bogus"], check=False, capture_output=True, text=True
    )
    assert result.returncode == 2
    assert "brolt: error: argument command: invalid choice: 'bogus'" in result.stderr


@pytest.mark.parametrize(
    "args, message",
    [
        ([], "the following arguments are required: command"),
        (["status", "--version"], "unrecognized arguments: --version"),
        (["status", "-C", "sub"], "unrecognized arguments: -C sub"),
        (["test", "--libc", "linux"], "argument --libc: invalid choice: 'linux'"),
        (["test", "a", "b"], "unrecognized arguments: b"),
        (["build", "--setup"], "argument --setup: expected one argument"),
        (["frobnicate"], "argument command: invalid choice: 'frobnicate'"),
    ],
)
def test_usage_errors_exit_2_on_stderr(tool, args, message, tmp_path):
    result = tool(*args, cwd=tmp_path)
    assert result.returncode == 2
    assert result.stdout == ""
    assert result.stderr.startswith("usage: brolt")
    assert message in result.stderr


def test_help_lists_every_command(tool, tmp_path):
    result = tool("--help", cwd=tmp_path)
    assert result.returncode == 0
    assert result.stdout.startswith("usage: brolt [-h] [--version] [--directory DIRECTORY]")
    assert "A Python module to replace Makefile workflows." in result.stdout
    for command in [
        "requirements",
        "test",
        "build",
        "clean",
        "lint",
        "status",
        "config-diff",
        "init",
    ]:
        assert command in result.stdout


def test_directory_is_entered_textually_before_the_command_runs(tool, tmp_path):
    (tmp_path / "sub").mkdir()
    (tmp_path / "elsewhere").mkdir()
    (tmp_path / "sub" / "pyproject.toml").write_text(GOOD)
    (tmp_path / "link").symlink_to(tmp_path / "elsewhere")
    (tmp_path / "pyproject.toml").write_text(GOOD.replace('"hatchling.build"', '"x"'))

    assert tool("-C", "sub", "config-diff", cwd=tmp_path).returncode == 0
    # link/.. is tmp_path itself, whatever link points to.
    result = tool("-C", "link/..", "config-diff", cwd=tmp_path)
    assert result.stdout == "build-system.build-backend: expected hatchling.build, got x\n"
    assert tool("--directory=", "config-diff", cwd=tmp_path / "sub").returncode == 0


@pytest.mark.parametrize(
    "target, kind",
    [("missing", "FileNotFoundError"), ("a-file", "NotADirectoryError")],
)
def test_directory_that_cannot_be_entered_runs_nothing(tool, tmp_path, target, kind):
    (tmp_path / "a-file").write_text("")
    result = tool("-C", target, "clean", cwd=tmp_path)
    assert result.returncode == 1
    assert result.stdout == ""
    assert kind in result.stderr.splitlines()[-1]


def test_native_error_line_names_kind_and_message(native, tmp_path):
    result = native("-C", "missing", "clean", cwd=tmp_path)
    assert result.stderr == (
        f"FileNotFoundError: [Errno 2] No such file or directory: '{tmp_path}/missing'\n"
    )


def test_main_in_process(tmp_path, monkeypatch, capfd):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(SystemExit) as exit_info:
        brolt.cli.main([])
    assert exit_info.value.code == 2
    with pytest.raises(SystemExit) as exit_info:
        brolt.cli.main(["--version"])
    assert exit_info.value.code == 0
    assert capfd.readouterr().out == f"brolt {brolt.__version__}\n"

    monkeypatch.setattr(sys, "argv", ["brolt", "clean"])
    assert brolt.cli.main() == 0
    assert capfd.readouterr().out == "Cleaning build artifacts...\nClean complete\n"
    with pytest.raises(FileNotFoundError):
        brolt.cli.main(["-C", "missing", "clean"])
