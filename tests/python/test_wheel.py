"""The `brolt.wheel` module from Python, against the recording Docker stand-in."""

import os
import subprocess
from pathlib import Path

import pytest
from container_scripts import (
    EMULATOR_RUN,
    check_script,
    expected_build_run,
    expected_build_script,
    expected_test_run,
    expected_test_script,
)
from container_stand_ins import OWNER, PURE_WHEEL, REPAIRED_WHEEL, run_build_script

import brolt.wheel


@pytest.fixture
def on_path(docker, project, monkeypatch):
    """The stand-in first on PATH and the project as the working directory."""
    monkeypatch.setenv("PATH", docker.environment()["PATH"])
    monkeypatch.chdir(project.path)
    return docker


def test_settings_name_public_images():
    assert brolt.wheel.IMAGE_REGISTRY == "quay.io"
    assert brolt.wheel.EMULATOR_IMAGE == "tonistiigi/binfmt"
    assert brolt.wheel.TEST_GIT_EMAIL == "test-runner@example.com"


@pytest.mark.parametrize(("status", "usable"), [(0, True), (1, False), (125, False)])
def test_check_docker_reads_the_version_command_status(on_path, status, usable):
    on_path.plan({1: status})
    assert brolt.wheel.check_docker() is usable
    assert on_path.calls == [["--version"]]


def test_check_docker_without_the_program(project, monkeypatch):
    monkeypatch.setenv("PATH", str(project.path))
    assert brolt.wheel.check_docker() is False


def test_interpreter_and_image_names():
    assert brolt.wheel.get_python_interpreter("3.11") == "cp311-cp311"
    assert brolt.wheel.get_python_interpreter(python_version="3.12.1") == "cp3121-cp3121"
    assert brolt.wheel.get_manylinux_image("armv7l", "musl") == "musllinux_1_2_armv7l"
    assert brolt.wheel.get_manylinux_image(arch="riscv64", libc="glibc") == "manylinux_2_39_riscv64"


# native, arch, libc, python -> image
BUILDS = [
    (False, "x86_64", "glibc", "3.11", "manylinux_2_34_x86_64"),
    (True, "x86_64", "glibc", "3.12", "manylinux_2_34_x86_64"),
    (False, "aarch64", "glibc", "3.11", "manylinux_2_34_aarch64"),
    (True, "aarch64", "musl", "3.13", "musllinux_1_2_aarch64"),
    (True, "armv7l", "glibc", "3.11", "manylinux_2_35_armv7l"),
    (True, "armv7l", "musl", "3.11", "musllinux_1_2_armv7l"),
    (False, "riscv64", "glibc", "3.12", "manylinux_2_39_riscv64"),
    (True, "i686", "glibc", "3.10", "manylinux_2_34_i686"),
    (True, "X86_64", "glibc", "3.11", "manylinux_2_34_X86_64"),
]


@pytest.mark.parametrize(("native", "arch", "libc", "python", "image"), BUILDS)
@pytest.mark.parametrize(
    ("setup", "setup_lines"),
    [(None, ""), ("", ""), ("yum install -y libffi-devel\nexport CC=gcc", "yum install -y libffi-devel\nexport CC=gcc")],
)  # fmt: skip
def test_build(on_path, capfd, native, arch, libc, python, image, setup, setup_lines):
    brolt.wheel.build_manylinux_wheel(native, arch=arch, libc=libc, python=python, setup=setup)
    out, err = capfd.readouterr()
    assert err == ""
    assert out == (
        f"Building manylinux wheel for {arch} ({libc}) with Python {python}...\n"
        f"Manylinux wheel built for {arch}\n"
    )
    tag = brolt.wheel.get_python_interpreter(python)
    script = expected_build_script(native, arch, tag, setup_lines)
    emulator = [] if arch == "x86_64" else [EMULATOR_RUN]
    assert on_path.calls == [
        ["--version"],
        *emulator,
        expected_build_run(os.getcwd(), image, script),
    ]
    check_script(script, "bash")


def test_build_takes_its_parameters_by_position(on_path):
    brolt.wheel.build_manylinux_wheel(True, "aarch64", "glibc", "3.11", None)
    assert on_path.calls[-1][4] == "quay.io/pypa/manylinux_2_34_aarch64:latest"
    assert 'manylinux-interpreters ensure "cp311-cp311"\n' in on_path.calls[-1][-1]


@pytest.mark.parametrize("native", [False, True], ids=["pure", "native"])
@pytest.mark.parametrize(
    "left_behind",
    [[], ["demo.egg-info", "build"], ["demo.egg-info"], ["build"]],
    ids=["dist-only", "all-three", "no-build", "no-egg-info"],
)
def test_build_script_hands_back_what_the_back_end_left(on_path, project, tmp_path_factory,
                                                        native, left_behind):  # fmt: skip
    brolt.wheel.build_manylinux_wheel(native, "x86_64", "glibc", "3.11", None)
    script = on_path.calls[-1][-1]
    stand_ins = tmp_path_factory.mktemp("stand-ins")
    result, chown_calls = run_build_script(script, project.path, native, left_behind, stand_ins)
    assert result.returncode == 0, result.stderr
    assert chown_calls == [["-R", OWNER, "--", f"{path}/"] for path in ["dist", *left_behind]]
    assert [p.name for p in (project.path / "dist").iterdir()] == [
        REPAIRED_WHEEL if native else PURE_WHEEL
    ]
    assert not (project.path / "wheelhouse").exists()


@pytest.mark.parametrize(("failing_call", "runs"), [(2, 2), (3, 3)])
def test_failing_build_container_raises(on_path, capfd, failing_call, runs):
    on_path.plan({failing_call: 2})
    with pytest.raises(subprocess.CalledProcessError) as raised:
        brolt.wheel.build_manylinux_wheel(False, "aarch64", "glibc", "3.11", None)
    assert raised.value.returncode == 2
    assert raised.value.cmd[:2] == ["docker", "run"]
    assert (raised.value.stdout, raised.value.stderr) == (None, None)
    assert len(on_path.calls) == runs
    assert "built" not in capfd.readouterr().out


@pytest.mark.parametrize("operation", ["build", "test"])
def test_without_docker_the_process_ends_with_status_1(on_path, capfd, operation):
    on_path.plan({1: 1})
    with pytest.raises(SystemExit) as raised:
        if operation == "build":
            brolt.wheel.build_manylinux_wheel(False, "x86_64", "glibc", "3.11", None)
        else:
            brolt.wheel.test_manylinux_wheel(None, "x86_64", "glibc", "3.11", None)
    assert raised.value.code == 1
    assert capfd.readouterr() == ("", "Error: Docker is not available\n")
    assert on_path.calls == [["--version"]]


@pytest.mark.parametrize("as_type", [str, os.fsencode, Path])
def test_given_wheel_path_as_str_bytes_or_pathlike(on_path, project, capfd, as_type):
    project.write("elsewhere/demo-0.1-py3-none-any.whl")
    project.write("dist/other-0.1-py3-none-any.whl")
    path = as_type("elsewhere/demo-0.1-py3-none-any.whl")
    brolt.wheel.test_manylinux_wheel(path, arch="x86_64", libc="glibc", python="3.12", setup=None)
    assert capfd.readouterr().out == (
        "Testing wheel elsewhere/demo-0.1-py3-none-any.whl on python:3.12...\nWheel tests passed\n"
    )
    script = expected_test_script("", "elsewhere/demo-0.1-py3-none-any.whl")
    assert on_path.calls[-1] == expected_test_run(
        os.getcwd(), "linux/x86_64", "python:3.12", script
    )


def test_given_wheel_path_that_does_not_exist(on_path, project):
    project.write("dist/demo-0.1-py3-none-any.whl")
    with pytest.raises(FileNotFoundError, match="^Error: No wheel found for architecture i686$"):
        brolt.wheel.test_manylinux_wheel("dist/gone.whl", "i686", "glibc", "3.11", None)
    assert on_path.calls == [["--version"]]


@pytest.mark.parametrize("arch", ["i686", "s390x", "riscv64"])
def test_unknown_libc_reaching_the_rust_installer(on_path, project, arch):
    project.write("dist/demo-0.1-py3-none-any.whl")
    with pytest.raises(NotImplementedError, match="^ERROR: Unknown libc uclibc$"):
        brolt.wheel.test_manylinux_wheel(None, arch, "uclibc", "3.11", None)
    assert on_path.calls == [["--version"]]


@pytest.mark.parametrize(
    ("arch", "platform"), [("x86_64", "linux/x86_64"), ("armv7l", "linux/arm/v7")]
)
def test_unknown_libc_elsewhere_gets_the_plain_image(on_path, project, arch, platform):
    project.write("dist/demo-0.1-py3-none-any.whl")
    brolt.wheel.test_manylinux_wheel(None, arch, "uclibc", "3.11", None)
    script = expected_test_script("", "dist/demo-0.1-py3-none-any.whl")
    assert on_path.calls[-1] == expected_test_run(os.getcwd(), platform, "python:3.11", script)
