"""`brolt lint` with the real linters on projects made by `brolt init`."""

import shutil
import subprocess

import pytest

ALL_PASS = (
    "Running linters...\nruff: PASS\nbasedpyright: PASS\ndodgy: PASS\npyroma: PASS\nbrolt: PASS\n"
)


def init_project(directory, name):
    directory.mkdir()
    subprocess.run(
        [shutil.which("brolt"), "init", "--name", name, "--description",
         "A project made to be linted", "--author-name", "Ada Lovelace",
         "--author-email", "ada@example.org", "--license", "MIT"],
        cwd=directory, check=True, capture_output=True, stdin=subprocess.DEVNULL,
    )  # fmt: skip
    return directory


@pytest.fixture(scope="module")
def fresh_project(tmp_path_factory):
    """A project as `brolt init` and then `brolt requirements` leave it."""
    project = init_project(tmp_path_factory.mktemp("lint-real") / "fresh_app", "fresh_app")
    subprocess.run(
        [shutil.which("brolt"), "requirements"], cwd=project, check=True, capture_output=True
    )
    return project


@pytest.mark.slow
def test_fresh_project_passes_every_linter(tool, fresh_project):
    result = tool("lint", cwd=fresh_project)
    assert (result.returncode, result.stderr) == (0, ""), result.stdout
    assert result.stdout.endswith(ALL_PASS)


@pytest.mark.slow
def test_findings_are_reported_and_fix_mends_ruffs(tool, tmp_path):
    project = init_project(tmp_path / "flawed", "flawed")
    package = project / "flawed" / "__init__.py"
    package.write_text('GREETING = f"hello"\n')
    pyproject = project / "pyproject.toml"
    text = pyproject.read_text()
    old_exclude = '[tool.pyright]\nexclude = [".venv", "build", "dist"]'
    pyproject.write_text(text.replace(old_exclude, old_exclude.replace('"build", ', "")))

    result = tool("lint", cwd=project)
    assert result.returncode == 2, result.stdout + result.stderr
    report = result.stdout.split("Running linters...\n")[1]
    ruff_part, rest = report.split("basedpyright: PASS\ndodgy: PASS\npyroma: PASS\n")
    assert ruff_part.startswith("ruff: FAIL (1)\n") and "F541" in ruff_part
    assert rest == (
        "brolt: FAIL (1)\n"
        "tool.pyright.exclude: expected ['.venv', 'build', 'dist'], got ['.venv', 'dist']\n\n"
        "2 failed\n"
    )

    fixed = tool("lint", "--fix", cwd=project)
    assert fixed.returncode == 1, fixed.stdout + fixed.stderr
    assert "ruff: PASS\n" in fixed.stdout and fixed.stdout.endswith("1 failed\n")
    assert package.read_text() == 'GREETING = "hello"\n'
