"""`brolt init`: values from options or prompts, files from the templates."""

import signal
import subprocess
import sys
from pathlib import Path

import pytest
from conftest import FRONT_DOORS
from pty_session import PtySession

import brolt

ALL_VALUES = [
    "--name", "demo_app",
    "--description", "A demo",
    "--author-name", "Ada Lovelace",
    "--author-email", "ada@example.org",
    "--license", "MIT",
]  # fmt: skip

PROMPTS = [
    "Project name: ",
    "Description: ",
    "Author name: ",
    "Author email: ",
    "License spdx identifier: ",
]


def package_template(name):
    return (Path(brolt.__file__).parent / name).read_text()


def render(text, **values):
    return text.format(**values)


def test_init_writes_the_rendered_templates(tool, tmp_path):
    result = tool("init", *ALL_VALUES, cwd=tmp_path)
    assert (result.returncode, result.stdout, result.stderr) == (0, "", "")

    pyproject = (tmp_path / "pyproject.toml").read_text()
    assert pyproject == render(
        package_template("pyproject.toml.tpl"),
        name="demo_app",
        description="A demo",
        author_name="Ada Lovelace",
        author_email="ada@example.org",
        license_spdx="MIT",
        python_version=">=3.11",
    )
    assert (tmp_path / "demo_app" / "__init__.py").read_bytes() == b""
    workflow = (tmp_path / ".github" / "workflows" / "build.yml").read_text()
    assert workflow == render(package_template("build.yml.tpl"), project_name="demo_app")
    assert "${{ matrix.python-version }}" in workflow


def test_missing_value_without_terminal_prints_usage_and_writes_nothing(tool, tmp_path):
    args = [arg for arg in ALL_VALUES if arg not in ("--name", "demo_app")]
    for argv in (args, ["--name", "", *args], []):
        result = tool("init", *argv, cwd=tmp_path)
        assert result.returncode == 1
        assert result.stdout.startswith("usage: brolt [-h] [--version] [--directory DIRECTORY]")
        assert "Project name" not in result.stdout
        assert list(tmp_path.iterdir()) == []


def test_existing_files_are_left_alone(tool, tmp_path):
    (tmp_path / "pyproject.toml").write_bytes(b"# mine\n")
    (tmp_path / "demo_app").mkdir()
    (tmp_path / "demo_app" / "__init__.py").write_text("VALUE = 1\n")

    assert tool("init", *ALL_VALUES, cwd=tmp_path).returncode == 0
    assert (tmp_path / "pyproject.toml").read_bytes() == b"# mine\n"
    assert (tmp_path / "demo_app" / "__init__.py").read_text() == "VALUE = 1\n"
    assert (tmp_path / ".github" / "workflows" / "build.yml").exists()

    before = {p: p.read_bytes() for p in tmp_path.rglob("*") if p.is_file()}
    assert tool("init", *ALL_VALUES, cwd=tmp_path).returncode == 0
    assert {p: p.read_bytes() for p in tmp_path.rglob("*") if p.is_file()} == before


@pytest.mark.parametrize(
    "name, package_init",
    [
        ("my-project", "my-project/__init__.py"),
        ("nested/pkg", "nested/pkg/__init__.py"),
        ("Ünïcode", "Ünïcode/__init__.py"),
    ],
)
def test_package_directory_bears_the_name_as_given(tool, tmp_path, name, package_init):
    values = list(ALL_VALUES)
    values[1] = name
    assert tool("init", *values, cwd=tmp_path).returncode == 0
    assert (tmp_path / package_init).is_file()
    assert f'name = "{name}"' in (tmp_path / "pyproject.toml").read_text()


def test_file_in_place_of_the_package_directory_is_an_error(native, tmp_path):
    (tmp_path / "demo_app").write_text("")
    result = native("init", *ALL_VALUES, cwd=tmp_path)
    assert result.returncode == 1
    assert result.stderr == "FileExistsError: [Errno 17] File exists: 'demo_app'\n"
    assert (tmp_path / "pyproject.toml").exists(), "what was created before the failure stays"


@pytest.fixture(params=sorted(FRONT_DOORS))
def start_init(request):
    """Starts `init` on a pseudo-terminal through the native command or `python -m brolt`."""
    command = FRONT_DOORS[request.param]()
    return lambda tmp_path, *args: PtySession([*command, "init", *args], cwd=tmp_path)


def test_prompts_at_a_terminal_for_each_missing_value_in_order(start_init, tmp_path):
    session = start_init(tmp_path, "--description", "Given", "--author-name", "")
    answers = {
        "Project name: ": "prompted",
        "Author name: ": "",
        "Author email: ": "me@example.org",
        "License spdx identifier: ": "Apache-2.0",
    }
    for prompt, answer in answers.items():
        session.read_until(prompt)
        session.send_line(answer)
    status, output = session.finish()
    assert status == 0, output
    shown = [prompt for prompt in PROMPTS if prompt in output]
    assert shown == list(answers)
    pyproject = (tmp_path / "pyproject.toml").read_text()
    assert 'description = "Given"' in pyproject
    assert 'name = "", email = "me@example.org"' in pyproject
    assert 'license = "Apache-2.0"' in pyproject
    assert (tmp_path / "prompted" / "__init__.py").exists()


def test_end_of_input_at_a_prompt_is_an_error(start_init, tmp_path):
    session = start_init(tmp_path)
    session.read_until("Project name: ")
    session.send_eof()
    status, output = session.finish()
    assert status == 1
    assert "EOFError" in output
    assert list(tmp_path.iterdir()) == []


def test_interrupt_at_a_prompt_ends_init(start_init, tmp_path):
    session = start_init(tmp_path)
    session.read_until("Project name: ")
    session.wait_until_reading()
    session.process.send_signal(signal.SIGINT)
    status, output = session.finish()
    assert status == -signal.SIGINT, output
    assert list(tmp_path.iterdir()) == []


def test_initialised_project_builds_and_passes_config_diff(tool, tmp_path):
    assert tool("init", *ALL_VALUES, cwd=tmp_path).returncode == 0
    result = tool("config-diff", cwd=tmp_path)
    assert (result.returncode, result.stdout) == (0, "")

    built = subprocess.run(
        [sys.executable, "-m", "pip", "wheel", "--no-deps", "-q", "-w", "wheels", "."],
        check=False,
        cwd=tmp_path,
        capture_output=True,
        text=True,
    )
    assert built.returncode == 0, built.stderr
    assert [p.name for p in (tmp_path / "wheels").iterdir()] == ["demo_app-0.1.0-py3-none-any.whl"]
