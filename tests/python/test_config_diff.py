"""`brolt config-diff` and brolt.config.diff(): findings, result and failures."""

import pytest
from sample_projects import GOOD, PROJECT, TEMPLATE_BUILD_SYSTEM, TOOLS

import brolt.config


def edit(text, old, new):
    assert old in text
    return text.replace(old, new)


CASES = [
    pytest.param(GOOD, [], 0, id="matching project"),
    pytest.param(
        edit(
            edit(
                GOOD,
                'exclude = [".venv", "build", "dist"]',
                'exclude = ["dist", "x", ".venv", "build", "x"]',
            ),
            '"hatchling>=1.26"',
            '"setuptools", "hatchling>=1.27"',
        ),
        [],
        0,
        id="more entries, other order, repeats",
    ),
    pytest.param(
        edit(
            edit(GOOD, 'requires-python = ">=3.11"\n', ""),
            '[project.optional-dependencies]\ntest = ["pytest>=8"]\n',
            "",
        ),
        ["Error: 'pyproject.toml' does not specify a 'requires-python' value."],
        1,
        id="no requires-python and no test group: one line",
    ),
    pytest.param(
        edit(GOOD, 'test = ["pytest>=8"]', "test = []"),
        ["Error: pytest is not installed in the 'test' extras group."],
        1,
        id="empty test group",
    ),
    pytest.param(
        edit(GOOD, 'test = ["pytest>=8"]', "test = [\"pytest>=8; python_version >= '3.12'\"]"),
        ["Error: pytest is not installed in the 'test' extras group."],
        1,
        id="pytest only from 3.12 on",
    ),
    pytest.param(
        edit(
            edit(GOOD, 'test = ["pytest>=8"]', 'dev = ["pytest"]'),
            '"hatchling>=1.26"',
            '"hatchling>=1.2"',
        ),
        [
            "Error: 'test' optional dependency group is missing.",
            "build-system.requires: missing coverage for hatchling>=1.26",
        ],
        1,
        id="test group missing and build requirements short: result 1",
    ),
    pytest.param(
        edit(
            edit(GOOD, '"hatchling.build"', '"Hatchling.build"'),
            'exclude = [".venv", "build", "dist"]\n\n[tool.ruff]\nexclude = [".venv", "build", "dist"]',
            'exclude = ["build"]\n\n[tool.ruff]',
        ),
        [
            "build-system.build-backend: expected hatchling.build, got Hatchling.build",
            "tool.pyright.exclude: expected ['.venv', 'build', 'dist'], got ['build']",
            "tool.ruff.exclude: expected ['.venv', 'build', 'dist'], got None",
        ],
        3,
        id="back end differs in case and both exclude lists short",
    ),
    pytest.param(
        edit(GOOD, 'requires-python = ">=3.11"\n', "").replace(
            "hatchling.build", "flit_core.buildapi"
        ),
        [
            "Error: 'pyproject.toml' does not specify a 'requires-python' value.",
            "build-system.build-backend: expected hatchling.build, got flit_core.buildapi",
        ],
        1,
        id="requires-python missing and back end different",
    ),
]


@pytest.mark.parametrize("pyproject, lines, result", CASES)
def test_findings_and_result(tool, project, pyproject, lines, result):
    project.write("pyproject.toml", pyproject)
    completed = tool("config-diff", cwd=project.path)
    assert completed.stdout.splitlines() == lines
    assert completed.returncode == result
    assert completed.stderr == ""


def test_project_found_in_a_parent_is_compared(tool, project):
    project.write("pyproject.toml", edit(GOOD, '"hatchling.build"', '"other"'))
    (project.path / "sub" / "deeper").mkdir(parents=True)
    completed = tool("config-diff", cwd=project.path / "sub" / "deeper")
    assert completed.stdout == "build-system.build-backend: expected hatchling.build, got other\n"
    assert not (project.path / "sub" / "deeper" / ".venv").exists()


@pytest.mark.parametrize(
    "pyproject, printed, error",
    [
        (
            TEMPLATE_BUILD_SYSTEM.replace("hatchling.build", "x") + PROJECT,
            ["build-system.build-backend: expected hatchling.build, got x"],
            "KeyError: 'tool'",
        ),
        (PROJECT + TOOLS, [], "KeyError: 'build-system'"),
        (GOOD.replace('"pytest>=8"', '"pytest>=8 ;;"'), [], "InvalidRequirement: "),
        (GOOD.replace('"pytest>=8"', '"pytest==8.*"').replace('"pytest"', "x"), [], None),
        ("[project", [], "TOMLDecodeError: "),
    ],
)
def test_failures_keep_earlier_findings(native, project, pyproject, printed, error):
    project.write("pyproject.toml", pyproject)
    completed = native("config-diff", cwd=project.path)
    assert completed.stdout.splitlines() == printed
    if error is None:
        assert completed.returncode == 0
    else:
        assert completed.returncode == 1
        assert completed.stderr.startswith(error), completed.stderr


def test_missing_pyproject(tool, tmp_path):
    completed = tool("config-diff", cwd=tmp_path)
    assert completed.returncode == 1
    assert completed.stderr.splitlines()[-1] == "FileNotFoundError: pyproject.toml not found"


def test_diff_from_python(isolated_cwd, capfd):
    (isolated_cwd / "pyproject.toml").write_text(
        edit(GOOD, 'exclude = [".venv", "build", "dist"]\n\n[tool.ruff]', "[tool.ruff]")
    )
    assert brolt.config.diff() == 1
    assert (
        capfd.readouterr().out
        == "tool.pyright.exclude: expected ['.venv', 'build', 'dist'], got None\n"
    )
    (isolated_cwd / "pyproject.toml").write_text(PROJECT)
    with pytest.raises(KeyError, match="build-system"):
        brolt.config.diff()
