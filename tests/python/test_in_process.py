"""The tool run inside Python: its output goes through sys.stdout and
sys.stderr, its prompts read sys.stdin, and arguments and paths arrive as the
operating system's bytes."""

import contextlib
import io
import os
import sys
from pathlib import Path

import pytest
from sample_projects import GOOD

import brolt.cli
import brolt.config


def test_output_goes_through_sys_stdout(isolated_cwd, capsys):
    assert brolt.cli.main(["clean"]) == 0
    assert capsys.readouterr().out == "Cleaning build artifacts...\nClean complete\n"

    (isolated_cwd / "pyproject.toml").write_text(GOOD.replace('"hatchling.build"', '"x"'))
    buffer = io.StringIO()
    with contextlib.redirect_stdout(buffer):
        assert brolt.config.diff() == 1
    assert buffer.getvalue() == "build-system.build-backend: expected hatchling.build, got x\n"


def test_usage_errors_go_through_sys_stderr(isolated_cwd):
    buffer = io.StringIO()
    with contextlib.redirect_stderr(buffer), pytest.raises(SystemExit) as exit_info:
        brolt.cli.main(["bogus"])
    assert exit_info.value.code == 2
    assert buffer.getvalue().startswith("usage: brolt")
    assert "brolt: error: argument command: invalid choice: 'bogus'" in buffer.getvalue()


class TerminalInput(io.StringIO):
    def isatty(self):
        return True


def test_init_prompts_read_sys_stdin(isolated_cwd, monkeypatch, capsys):
    answers = "demo_app\nA demo\nAda\nada@example.org\nMIT\n"
    monkeypatch.setattr(sys, "stdin", TerminalInput(answers))
    assert brolt.cli.main(["init"]) == 0
    out = capsys.readouterr().out
    assert out == "Project name: Description: Author name: Author email: License spdx identifier: "
    assert (isolated_cwd / "demo_app" / "__init__.py").exists()

    monkeypatch.setattr(sys, "stdin", TerminalInput("other\n"))
    with pytest.raises(EOFError):
        brolt.cli.main(["init"])


UNDECODABLE = b"d\xff"


@pytest.mark.parametrize(
    "directory", [UNDECODABLE, os.fsdecode(UNDECODABLE), Path(os.fsdecode(UNDECODABLE))]
)
def test_arguments_are_the_systems_bytes(isolated_cwd, capsys, directory):
    (isolated_cwd / os.fsdecode(UNDECODABLE) / "build").mkdir(parents=True)
    assert brolt.cli.main(["-C", directory, "clean"]) == 0
    assert capsys.readouterr().out == "Cleaning build artifacts...\nClean complete\n"
    assert not (isolated_cwd / os.fsdecode(UNDECODABLE) / "build").exists()


def test_undecodable_arguments_through_both_front_doors(tool, tmp_path):
    (tmp_path / os.fsdecode(UNDECODABLE)).mkdir()
    result = tool("-C", UNDECODABLE, "clean", cwd=tmp_path)
    assert (result.returncode, result.stdout, result.stderr) == (
        0,
        "Cleaning build artifacts...\nClean complete\n",
        "",
    )
    result = tool("-C", b"e\xff", "clean", cwd=tmp_path)
    assert result.returncode == 1
    assert result.stderr.splitlines()[-1] == (
        f"FileNotFoundError: [Errno 2] No such file or directory: '{tmp_path}/e\\udcff'"
    )


@pytest.mark.parametrize("as_value", [os.fsencode, os.fsdecode, Path])
def test_project_config_takes_any_path_form(tmp_path, as_value):
    directory = tmp_path / os.fsdecode(UNDECODABLE)
    directory.mkdir()
    (directory / "pyproject.toml").write_text(GOOD)
    assert brolt.config.ProjectConfig(as_value(str(directory / "pyproject.toml"))).name == "demo"
    with pytest.raises(FileNotFoundError) as error:
        brolt.config.ProjectConfig(as_value(str(directory / "missing.toml")))
    assert error.value.filename == str(directory / "missing.toml")
