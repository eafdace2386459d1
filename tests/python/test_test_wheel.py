"""`brolt test --wheel` end to end, against the recording Docker stand-in."""

import os

import pytest
from container_scripts import (
    EMULATOR_RUN,
    GLIBC_RUST,
    MUSL_GIT,
    MUSL_RUST,
    check_script,
    expected_test_run,
    expected_test_script,
)
from container_stand_ins import run_test_script

PURE = "demo-0.1-py3-none-any.whl"

# arch, libc, python -> Docker platform, image, the installers opening the script.
TARGETS = [
    ("x86_64", "glibc", "3.11", "linux/x86_64", "python:3.11", ""),
    ("x86_64", "musl", "3.12", "linux/x86_64", "python:3.12-alpine", MUSL_GIT),
    ("aarch64", "glibc", "3.11", "linux/aarch64", "python:3.11", ""),
    ("aarch64", "musl", "3.13", "linux/aarch64", "python:3.13-alpine", MUSL_GIT),
    ("i686", "glibc", "3.11", "linux/386", "python:3.11", GLIBC_RUST),
    ("i686", "musl", "3.11", "linux/386", "python:3.11-alpine", MUSL_RUST + MUSL_GIT),
    ("s390x", "glibc", "3.12", "linux/s390x", "python:3.12", GLIBC_RUST),
    ("s390x", "musl", "3.12", "linux/s390x", "python:3.12-alpine", MUSL_RUST + MUSL_GIT),
    ("riscv64", "glibc", "3.12", "linux/riscv64", "python:3.12", GLIBC_RUST),
    ("riscv64", "musl", "3.11", "linux/riscv64", "python:3.11-alpine", MUSL_RUST + MUSL_GIT),
    ("ppc64le", "glibc", "3.11", "linux/ppc64le", "python:3.11", ""),
    ("ppc64le", "musl", "3.11", "linux/ppc64le", "python:3.11-alpine", MUSL_RUST + MUSL_GIT),
    ("armv7l", "glibc", "3.11", "linux/arm/v7", "python:3.11", ""),
    ("armv7l", "musl", "3.11", "linux/arm/v7", "python:3.11-alpine", MUSL_RUST + MUSL_GIT),
    ("X86_64", "glibc", "3.11", "linux/X86_64", "python:3.11", ""),
]


def run_test_wheel(tool, docker, cwd, *options):
    return tool("test", "--wheel", *options, cwd=cwd, env=docker.environment())


@pytest.mark.parametrize(("arch", "libc", "python", "platform", "image", "installers"), TARGETS)
def test_container_test_of_each_target(tool, docker, project, arch, libc, python, platform,
                                       image, installers):  # fmt: skip
    project.write(f"dist/{PURE}")
    result = run_test_wheel(tool, docker, project.path, f"--arch={arch}", f"--libc={libc}",
                        f"--python={python}")  # fmt: skip
    assert (result.returncode, result.stderr) == (0, "")
    assert result.stdout == f"Testing wheel dist/{PURE} on {image}...\nWheel tests passed\n"
    script = expected_test_script(installers, f"dist/{PURE}")
    emulator = [] if arch == "x86_64" else [EMULATOR_RUN]
    assert docker.calls == [
        ["--version"],
        *emulator,
        expected_test_run(os.path.realpath(project.path), platform, image, script),
    ]
    check_script(script, "sh")
    assert not (project.path / ".venv").exists()


@pytest.mark.parametrize(
    ("setup", "setup_lines"),
    [
        (None, ""),
        ("", ""),
        ("apk add make", "apk add make"),
        ('export CFLAGS="-O2 $CFLAGS"\necho "set up in $(pwd)"', 'export CFLAGS="-O2 $CFLAGS"\necho "set up in $(pwd)"'),
    ],
)  # fmt: skip
def test_setup_snippet_goes_in_as_written(tool, docker, project, setup, setup_lines):
    project.write(f"dist/{PURE}")
    options = [] if setup is None else [f"--setup={setup}"]
    result = run_test_wheel(tool, docker, project.path, *options)
    assert result.returncode == 0, result.stderr
    script = docker.calls[-1][-1]
    assert script == expected_test_script("", f"dist/{PURE}", setup_lines)
    check_script(script, "sh")


@pytest.mark.parametrize(
    ("files", "tested"),
    [
        (["dist/demo-0.1-cp311-cp311-linux_aarch64.whl", f"dist/{PURE}"],
         "dist/demo-0.1-cp311-cp311-linux_aarch64.whl"),
        ([f"dist/{PURE}", "dist/demo-0.1.tar.gz"], f"dist/{PURE}"),
        (["wheelhouse/demo-0.1-cp311-cp311-linux_x86_64.whl",
          "dist/demo-0.1-cp311-cp311-linux_aarch64.whl"],
         "wheelhouse/demo-0.1-cp311-cp311-linux_x86_64.whl"),
        (["wheelhouse/notes.txt", "dist/demo-0.1-cp311-cp311-linux_aarch64.whl"],
         "dist/demo-0.1-cp311-cp311-linux_aarch64.whl"),
    ],
)  # fmt: skip
def test_wheel_search_order(tool, docker, project, files, tested):
    for name in files:
        project.write(name)
    result = run_test_wheel(tool, docker, project.path, "--arch=aarch64")
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith(f"Testing wheel {tested} on python:3.11...\n")
    assert docker.calls[-1][-1] == expected_test_script("", tested)


@pytest.mark.parametrize("files", [[], ["dist/demo-0.1.tar.gz", "wheelhouse/.hidden.whl"]])
def test_no_wheel_found(tool, docker, project, files):
    for name in files:
        project.write(name)
    result = run_test_wheel(tool, docker, project.path, "--arch=aarch64")
    assert result.returncode == 1
    assert result.stdout == ""
    assert result.stderr.endswith(
        "FileNotFoundError: Error: No wheel found for architecture aarch64\n"
    )
    assert docker.calls == [["--version"]]


def test_riscv64_with_python_311_on_glibc_only_warns(tool, docker, project):
    project.write(f"dist/{PURE}")
    result = run_test_wheel(tool, docker, project.path, "--arch=riscv64")
    assert (result.returncode, result.stdout) == (0, "")
    assert result.stderr == (
        "WARNING: python image does not support cp311-manylinux_2_39_riscv64, exiting without error\n"
    )
    assert docker.calls == [["--version"]]


def test_riscv64_warning_comes_after_the_wheel_search(tool, docker, project):
    result = run_test_wheel(tool, docker, project.path, "--arch=riscv64")
    assert result.returncode == 1
    assert result.stderr.endswith("Error: No wheel found for architecture riscv64\n")


@pytest.mark.parametrize("docker_state", ["missing", "failing"])
def test_without_docker(tool, docker, project, docker_state):
    project.write(f"dist/{PURE}")
    env = docker.environment()
    if docker_state == "missing":
        env["PATH"] = str(project.path / "no-programs-here")
    else:
        docker.plan({1: 1})
    result = tool("test", "--wheel", cwd=project.path, env=env)
    assert (result.returncode, result.stdout, result.stderr) == (
        1,
        "",
        "Error: Docker is not available\n",
    )
    assert not (project.path / ".venv").exists()


@pytest.mark.parametrize(("arch", "failing_call"), [("x86_64", 2), ("aarch64", 2), ("aarch64", 3)])
def test_failing_container_run(tool, docker, project, arch, failing_call):
    project.write(f"dist/{PURE}")
    docker.plan({failing_call: 3})
    result = run_test_wheel(tool, docker, project.path, f"--arch={arch}")
    assert result.returncode == 1
    assert "Wheel tests passed" not in result.stdout
    assert len(docker.calls) == failing_call
    last_line = result.stderr.splitlines()[-1]
    assert "CalledProcessError: Command '['docker', 'run', " in last_line
    assert last_line.endswith("returned non-zero exit status 3.")


@pytest.mark.parametrize("arch", ["x86_64", "aarch64"])
def test_docker_vanishing_after_the_check(tool, docker, project, arch):
    project.write(f"dist/{PURE}")
    docker.plan({1: "vanish"})
    # Only the stand-in on PATH: no other docker program to fall back on.
    env = {**docker.environment(), "PATH": str(docker.directory)}
    result = tool("test", "--wheel", f"--arch={arch}", cwd=project.path, env=env)
    assert result.returncode == 1
    assert "FileNotFoundError: " in result.stderr.splitlines()[-1]
    assert "docker" in result.stderr.splitlines()[-1]
    assert docker.calls == [["--version"]]


def test_failing_test_container_runs_after_the_announcement(native, docker, project):
    project.write(f"dist/{PURE}")
    docker.plan({2: 1})
    result = native("test", "--wheel", cwd=project.path, env=docker.environment())
    assert result.stdout == f"Testing wheel dist/{PURE} on python:3.11...\n"


HOSTILE_NAMES = [
    'q"uote$(echo x>pwned)`echo x>pwned`.whl',
    'back\\slash\\"; echo x>pwned; ".whl',
    "dollar$HOME${HOME}_x86_64.whl",
    "tick`echo x >pwned`\\\\.whl",
]


@pytest.mark.parametrize("name", HOSTILE_NAMES)
def test_wheel_names_cannot_change_the_script(tool, docker, project, tmp_path_factory, name):
    project.write(f"dist/{name}")
    result = run_test_wheel(tool, docker, project.path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith(f"Testing wheel dist/{name} on python:3.11...\n")
    script = docker.calls[-1][-1]
    check_script(script, "sh")
    assert run_test_script(script, project.path, tmp_path_factory.mktemp("harmless")) == [
        "install",
        "--root-user-action=ignore",
        f"dist/{name}[test]",
    ]


def test_pip_gets_the_wheel_with_its_extra_beside_look_alike_files(tool, docker, project,
                                                                  tmp_path_factory):  # fmt: skip
    """Files named like the wheel plus one letter of "test" leave pip's word alone."""
    for name in [PURE, f"{PURE}t", f"{PURE}e", f"{PURE}s"]:
        project.write(f"dist/{name}")
    result = run_test_wheel(tool, docker, project.path)
    assert result.returncode == 0, result.stderr
    script = docker.calls[-1][-1]
    assert run_test_script(script, project.path, tmp_path_factory.mktemp("stand-ins")) == [
        "install",
        "--root-user-action=ignore",
        f"dist/{PURE}[test]",
    ]
