"""brolt.config.ProjectConfig from Python: the three construction forms and value kinds."""

import io
import tomllib
from pathlib import Path

import pytest
from corpus import corpus_files

from brolt.config import ProjectConfig

DOCUMENT = b"""\
[build-system]
requires = ["hatchling", "hatch-vcs>=0.3"]
build-backend = "hatchling.build"

[project]
name = "demo"
version = "1.0"
requires-python = ">=3.11"

[project.optional-dependencies]
test = ["pytest"]
dev = ["ruff"]
all = []

[tool.pyright]
exclude = ["build"]

[tool.ruff]
line-length = 100
"""


def test_properties_return_plain_python_values():
    config = ProjectConfig(io.BytesIO(DOCUMENT))
    assert config.name == "demo"
    assert config.version == "1.0"
    assert config.extras == {"test": ["pytest"], "dev": ["ruff"], "all": []}
    assert list(config.extras) == ["test", "dev", "all"]
    assert config.build_system_requires == ["hatchling", "hatch-vcs>=0.3"]
    assert config.build_backend == "hatchling.build"
    assert config.pyright_exclude == ["build"]
    assert config.ruff_exclude is None
    assert config.requires_python == ">=3.11"


def test_stream_is_read_from_its_position_and_left_open():
    stream = io.BytesIO(b"# skipped\n[project]\nname = 'x'\n")
    stream.seek(10)
    assert ProjectConfig(stream).name == "x"
    assert not stream.closed
    with pytest.raises(KeyError, match="project"):
        ProjectConfig(stream).name  # noqa: B018 - the stream is at its end: an empty document


@pytest.mark.parametrize(
    "document, prop, error, argument",
    [
        (b"", "name", KeyError, "project"),
        (b"", "pyright_exclude", KeyError, "tool"),
        (b"[project]\nrequires-python = 3", "requires_python", AssertionError, 3),
        (b"[tool.pyright]\nexclude = 'build'", "pyright_exclude", AssertionError, "build"),
        (b"[[tool.ruff]]", "ruff_exclude", AssertionError, [{}]),
        (b"project = 'x'", "name", TypeError, None),
        (b"project = 1", "extras", AttributeError, None),
    ],
)
def test_errors_carry_what_python_would(document, prop, error, argument):
    config = ProjectConfig(io.BytesIO(document))
    with pytest.raises(error) as info:
        getattr(config, prop)
    if argument is not None:
        assert info.value.args == (argument,)


@pytest.mark.parametrize("document", [b"[project", b"x = \xff", b"a = 1\na = 2"])
def test_malformed_documents_raise_tomllib_error(document):
    with pytest.raises(tomllib.TOMLDecodeError):
        ProjectConfig(io.BytesIO(document))


def test_search_and_path_forms(isolated_cwd):
    (isolated_cwd / "pyproject.toml").write_text("[project]\nname = 'top'\n")
    (isolated_cwd / "sub").mkdir()
    (isolated_cwd / "sub" / "pyproject.toml").mkdir()
    assert ProjectConfig().name == "top"
    assert ProjectConfig(isolated_cwd / "pyproject.toml").name == "top"
    assert ProjectConfig(str(isolated_cwd / "pyproject.toml")).name == "top"
    with pytest.raises(IsADirectoryError):
        ProjectConfig(isolated_cwd / "sub" / "pyproject.toml")


def test_no_pyproject_anywhere(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    if Path("/pyproject.toml").exists():
        pytest.skip("the root holds a pyproject.toml")
    with pytest.raises(FileNotFoundError, match="^pyproject.toml not found$"):
        ProjectConfig()


def test_large_document_is_read(tmp_path):
    groups = "".join(f'g{i} = ["pkg{i}>=1.{i}"]\n' for i in range(320_000))
    path = tmp_path / "pyproject.toml"
    path.write_text("[project]\nname = 'big'\n[project.optional-dependencies]\n" + groups)
    assert path.stat().st_size > 10_000_000
    extras = ProjectConfig(path).extras
    assert len(extras) == 320_000
    assert list(extras)[:3] == ["g0", "g1", "g2"]


def test_real_projects_read_as_tomllib_reads_them():
    for path in corpus_files():
        expected = tomllib.loads(path.read_text())
        config = ProjectConfig(path)
        project = expected.get("project", {})
        assert config.requires_python == project.get("requires-python"), path.name
        if "project" in expected:
            assert config.extras == project.get("optional-dependencies"), path.name
            assert list(config.extras or {}) == list(project.get("optional-dependencies") or {})
        if "build-system" in expected:
            assert config.build_system_requires == expected["build-system"]["requires"], path.name


def test_requirement_coverage_from_python():
    from brolt.config import InvalidRequirement, InvalidVersion, requirements_not_satisfied_by

    assert requirements_not_satisfied_by(
        ["pytest>=7", "Foo_Bar[a]", "b; sys_platform != 'darwin'"],
        ["pytest>=8", "foo-bar[a,b]", "b; sys_platform == 'linux'"],
        ">=3.11",
    ) == ['b; sys_platform != "darwin"']
    assert requirements_not_satisfied_by([], [], ">=3.11") == []
    with pytest.raises(InvalidRequirement):
        requirements_not_satisfied_by([], ["pkg ;;"], ">=3.11")
    with pytest.raises(InvalidVersion):
        requirements_not_satisfied_by(["pkg>=1"], ["pkg==1.*"], ">=3.11")
    assert issubclass(InvalidRequirement, ValueError)
