"""`brolt build --wheel` and `--native-wheel` end to end, against the recording
Docker stand-in. `build` always prepares `.venv` first, so one project and its
environment serve every test here."""

import os
import shutil

import pytest
from conftest import FRONT_DOORS, run_brolt
from container_scripts import EMULATOR_RUN, check_script, expected_build_run, expected_build_script
from sample_projects import GOOD

pytestmark = pytest.mark.slow


@pytest.fixture(scope="module")
def venv_project(tmp_path_factory):
    """A project whose `.venv` a first `brolt build` has made."""
    path = tmp_path_factory.mktemp("venv-project")
    (path / "pyproject.toml").write_text(GOOD)
    (path / "demo").mkdir()
    (path / "demo" / "__init__.py").write_text("")
    result = run_brolt(FRONT_DOORS["native"](), "build", cwd=path)
    assert result.returncode == 0, result.stdout + result.stderr
    return path


@pytest.fixture
def built_project(venv_project):
    """The shared project without the artefacts of earlier tests."""
    shutil.rmtree(venv_project / "dist", ignore_errors=True)
    return venv_project


def wheel_lines(arch, libc, python):
    return (
        f"Building manylinux wheel for {arch} ({libc}) with Python {python}...\n"
        f"Manylinux wheel built for {arch}\n"
    )


@pytest.mark.parametrize(
    ("options", "arch", "libc", "python", "setup_lines", "builds"),
    [
        (["--wheel"], "x86_64", "glibc", "3.11", "", [(False, "manylinux_2_34_x86_64")]),
        (["--native-wheel", "--arch=armv7l", "--libc=musl"], "armv7l", "musl", "3.11", "",
         [(True, "musllinux_1_2_armv7l")]),
        (["--native-wheel", "--wheel", "--arch=aarch64", "--python=3.12",
          "--setup=yum install -y libffi-devel\nexport CC=gcc"],
         "aarch64", "glibc", "3.12", "yum install -y libffi-devel\nexport CC=gcc",
         [(False, "manylinux_2_34_aarch64"), (True, "manylinux_2_34_aarch64")]),
        (["--wheel", "--arch=riscv64", "--setup="], "riscv64", "glibc", "3.11", "",
         [(False, "manylinux_2_39_riscv64")]),
        (["--native-wheel", "--arch=armv7l", "--python=3.13"], "armv7l", "glibc", "3.13", "",
         [(True, "manylinux_2_35_armv7l")]),
    ],
)  # fmt: skip
def test_container_builds(tool, docker, built_project, options, arch, libc, python, setup_lines,
                          builds):  # fmt: skip
    result = tool("build", *options, cwd=built_project, env=docker.environment())
    assert result.returncode == 0, result.stderr
    assert result.stdout.endswith(wheel_lines(arch, libc, python) * len(builds))
    tag = "cp" + python.replace(".", "") + "-cp" + python.replace(".", "")
    expected_calls = []
    for native, image in builds:
        script = expected_build_script(native, arch, tag, setup_lines)
        check_script(script, "bash")
        expected_calls += [
            ["--version"],
            *([] if arch == "x86_64" else [EMULATOR_RUN]),
            expected_build_run(os.path.realpath(built_project), image, script),
        ]
    assert docker.calls == expected_calls


def test_sdist_then_pure_then_native_wheel(tool, docker, built_project):
    result = tool("build", "--native-wheel", "--wheel", "--sdist", cwd=built_project,
                  env=docker.environment())  # fmt: skip
    assert result.returncode == 0, result.stderr
    sdist_end = result.stdout.index("sdist built successfully\n")
    assert result.stdout.index("Building manylinux wheel for") > sdist_end
    assert result.stdout.endswith(wheel_lines("x86_64", "glibc", "3.11") * 2)
    assert [call[-1].splitlines()[8] for call in docker.calls if call[0] == "run"] == [
        "python -m build --wheel --config-setting=build_with_nuitka=false",
        "python -m build --wheel ",
    ]
    assert [p.name for p in (built_project / "dist").iterdir()] == ["demo-1.0.tar.gz"]


def test_failing_build_stops_the_later_builds_and_keeps_earlier_ones(tool, docker, built_project):
    docker.plan({2: 1})
    result = tool("build", "--sdist", "--wheel", "--native-wheel", cwd=built_project,
                  env=docker.environment())  # fmt: skip
    assert result.returncode == 1
    assert "Manylinux wheel built" not in result.stdout
    assert result.stdout.endswith(
        "Building manylinux wheel for x86_64 (glibc) with Python 3.11...\n"
    )
    assert len(docker.calls) == 2
    assert result.stderr.splitlines()[-1].endswith("returned non-zero exit status 1.")
    assert [p.name for p in (built_project / "dist").iterdir()] == ["demo-1.0.tar.gz"]


def test_without_docker_after_the_environment(tool, docker, built_project):
    docker.plan({1: 127})
    result = tool("build", "--wheel", "--native-wheel", cwd=built_project,
                  env=docker.environment())  # fmt: skip
    assert result.returncode == 1
    assert result.stderr == "Error: Docker is not available\n"
    assert "Building manylinux wheel" not in result.stdout
    assert docker.calls == [["--version"]]
