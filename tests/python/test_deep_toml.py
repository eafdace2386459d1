"""Valid TOML nested far too deep: a decode error through both front doors, never a crash."""

import subprocess
import sys

import pytest

KEY = "a" + ".a" * 999

DOCUMENTS = [
    pytest.param("a" + ".a" * 150_000 + " = 1\n", id="dotted key of 150,000 parts"),
    pytest.param("[a" + ".a" * 1_000_000 + "]\n", id="table header of 1,000,000 parts"),
    pytest.param("[[a" + ".a" * 1_000_000 + "]]\n", id="array-of-tables header"),
    pytest.param("x = " + "[{a.a = " * 300_000 + "1" + "}]" * 300_000, id="mixed nesting"),
    pytest.param(f"{KEY} = " + f"{{{KEY} = " * 1000 + "1" + "}" * 1000, id="long keys, deep"),
]


@pytest.mark.parametrize("document", DOCUMENTS)
def test_command_reports_the_decode_error(native, project, document):
    project.write("pyproject.toml", document)
    completed = native("config-diff", cwd=project.path)
    assert completed.returncode == 1, completed.stderr[-300:]
    lines = completed.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith("TOMLDecodeError: "), lines
    assert "exceeded maximum" in lines[0]


@pytest.mark.parametrize("document", DOCUMENTS)
def test_project_config_raises_and_the_interpreter_survives(project, document):
    path = project.write("pyproject.toml", document)
    script = (
        "import sys, tomllib\n"
        "from brolt.config import ProjectConfig\n"
        "try:\n"
        "    ProjectConfig(sys.argv[1])\n"
        "except tomllib.TOMLDecodeError as error:\n"
        "    print('TOMLDecodeError:', error)\n"
        "print('still running')\n"
    )
    completed = subprocess.run(
        [sys.executable, "-c", script, str(path)],
        check=False,
        capture_output=True,
        text=True,
        timeout=120,
    )
    assert completed.returncode == 0, completed.stderr[-300:]
    assert completed.stdout.startswith("TOMLDecodeError: "), completed.stdout
    assert "exceeded maximum" in completed.stdout
    assert completed.stdout.endswith("still running\n")
