"""The names the modules give Python: brolt.config's coverage and comparison
helpers, ProjectConfig's search, and brolt.cli's handlers and get_arg."""

import argparse
import io
import os
import sys

import pytest
from packaging.markers import Marker
from packaging.specifiers import SpecifierSet
from sample_projects import GOOD

import brolt.cli
from brolt import config
from brolt.config import ProjectConfig


@pytest.mark.parametrize(
    "spec, minimum",
    [(">=1.2,<2", "1.2"), ("<2,==1.5", "1.5"), ("~=1.0", None), ("", None)],
)
def test_get_min_version(spec, minimum):
    assert config._get_min_version(spec) == minimum
    assert config._get_min_version(SpecifierSet(spec)) == minimum


@pytest.mark.parametrize(
    "expected, actual, covered",
    [
        ("==1.0", "==1.0", True),
        ("==1.0", "==1.0.0", False),
        ("==1.0", ">=1.1", True),
        ("==1.0", "<3", False),
        ("<3", "", True),
        (">=2", "", False),
        (">=2", ">=2.0", True),
    ],
)
def test_specifier_covers(expected, actual, covered):
    assert config._specifier_covers(expected, actual) is covered
    assert config._specifier_covers(SpecifierSet(expected), SpecifierSet(actual)) is covered


def test_generate_marker_environments():
    assert config._generate_marker_environments(">=3.11.2,<4") == [
        {
            "python_version": "3.11.2",
            "python_full_version": "3.11.2.0",
            "sys_platform": platform,
            "platform_system": system,
        }
        for platform, system in [("linux", "Linux"), ("darwin", "Darwin"), ("win32", "Win32")]
    ]
    assert list(config._generate_marker_environments("~=3.11")[0]) == [
        "python_version",
        "python_full_version",
        "sys_platform",
        "platform_system",
    ]
    with pytest.raises(config.InvalidSpecifier):
        config._generate_marker_environments("3.11")


@pytest.mark.parametrize(
    "expected, actual, covered",
    [
        (None, None, True),
        ('sys_platform == "linux"', None, True),
        (None, 'sys_platform == "win32"', False),
        ('python_version >= "3.12"', 'python_version >= "3.11"', True),
        ('python_version >= "3.11"', 'python_version >= "3.12"', False),
    ],
)
def test_marker_covers(expected, actual, covered):
    assert config._marker_covers(expected, actual, ">=3.11") is covered
    as_marker = [None if m is None else Marker(m) for m in (expected, actual)]
    assert config._marker_covers(*as_marker, ">=3.11") is covered


def test_diff_lists(capsys):
    assert config._diff_lists("tool.ruff.exclude", ["build", "dist"], None) == 1
    assert capsys.readouterr().out == "tool.ruff.exclude: expected ['build', 'dist'], got None\n"
    assert config._diff_lists("x", ["a"], ["b", "a", "a"]) == 0
    assert config._diff_lists("x", None, None) == 0
    assert capsys.readouterr().out == ""
    with pytest.raises(TypeError, match="unhashable type: 'list'"):
        config._diff_lists("x", [["a"]], [])


def test_find_pyproject_searches_upward(tmp_path, monkeypatch):
    (tmp_path / "pyproject.toml").write_text(GOOD)
    (tmp_path / "sub").mkdir()
    monkeypatch.chdir(tmp_path / "sub")
    found = ProjectConfig()._find_pyproject()
    assert found == os.fspath(tmp_path / "pyproject.toml")


@pytest.mark.parametrize("name", ["name", "extras", "requires_python"])
def test_read_only_properties_name_themselves(name):
    project = ProjectConfig(io.BytesIO(GOOD.encode()))
    with pytest.raises(AttributeError) as error:
        setattr(project, name, "x")
    assert str(error.value) == f"property '{name}' of 'ProjectConfig' object has no setter"


def test_cli_handlers_take_a_namespace(tmp_path, monkeypatch, capsys):
    monkeypatch.chdir(tmp_path)
    parser = argparse.ArgumentParser(prog="brolt")
    assert brolt.cli.cmd_clean(argparse.Namespace(command="clean", directory="."), parser) == 0
    assert capsys.readouterr().out == "Cleaning build artifacts...\nClean complete\n"

    (tmp_path / "pyproject.toml").write_text(GOOD)
    assert brolt.cli.cmd_config_diff(argparse.Namespace(), parser) == 0

    monkeypatch.setattr(sys, "stdin", io.StringIO(""))
    values = {"name": "demo", "description": "d", "author_name": "a", "author_email": "e"}
    assert brolt.cli.cmd_init(argparse.Namespace(**values, license_spdx=None), parser) == 1
    assert capsys.readouterr().out.startswith("usage: brolt")
    assert brolt.cli.cmd_init(argparse.Namespace(**values, license_spdx="MIT"), parser) == 0
    assert (tmp_path / "demo" / "__init__.py").exists()
    with pytest.raises(AttributeError, match="'Namespace' object has no attribute 'name'"):
        brolt.cli.cmd_init(argparse.Namespace(), parser)


def test_get_arg(monkeypatch, capsys):
    assert brolt.cli.get_arg("given", "Name: ") == "given"
    monkeypatch.setattr(sys, "stdin", io.StringIO("typed\n"))
    assert brolt.cli.get_arg("", "Name: ") is None
    assert brolt.cli.get_arg(None, "Name: ") is None
    assert capsys.readouterr().out == ""
