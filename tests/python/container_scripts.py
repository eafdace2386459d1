"""The container command lines and scripts the wheel build and test must give
Docker, written out line by line, and the shell checks run on the scripts."""

import shutil
import subprocess

import pytest

REGISTRY = "quay.io"
EMULATOR_RUN = ["run", "--privileged", "--rm", "tonistiigi/binfmt", "--install", "all"]
GIT_EMAIL = "test-runner@example.com"

MUSL_RUST = "apk add --no-cache gcc musl-dev python3-dev libffi-dev openssl-dev cargo pkgconfig;"
GLIBC_RUST = 'apt-get update;DEBIAN_FRONTEND="noninteractive" apt-get install -y rustc cargo;'
MUSL_GIT = "apk add --no-cache git;"


def expected_build_script(native, arch, tag, setup_lines=""):
    lines = [
        "",
        "set -e",
        f'manylinux-interpreters ensure "{tag}"',
        f'PATH="/opt/python/{tag}/bin:$PATH"',
        "cd /src",
        setup_lines,
        "rm -rf build/",
        "python -m pip install --upgrade build",
        "python -m build --wheel " + ("" if native else "--config-setting=build_with_nuitka=false"),
        f"auditwheel repair dist/*_{arch}.whl" if native else "",
        "owner=$(stat -c '%u:%g' .)",
        (
            "for path in dist/ *.egg-info/ build/; do"
            ' if [ -d "$path" ]; then chown -R "$owner" -- "$path"; fi; done'
        ),
        f"rm -f dist/*_{arch}.whl" if native else "",
        "mv wheelhouse/* dist/" if native else "",
        "rm -rf wheelhouse/",
    ]
    return "".join(line + "\n" for line in lines)


def expected_build_run(project_path, image, script):
    return ["run", "--rm", "-v", f"{project_path}:/src", f"{REGISTRY}/pypa/{image}:latest",
            "/bin/bash", "-ec", script]  # fmt: skip


def expected_test_script(installers, wheel_word, setup_lines=""):
    lines = [
        installers,
        "set -e",
        "cd /src",
        setup_lines,
        f'pip install --root-user-action=ignore "{wheel_word}[test]"',
        f"git config --global user.email '{GIT_EMAIL}'",
        'git config --global user.name "Test Runner"',
        "git config --global init.defaultBranch trunk",
        "mkdir -p /tmp/test",
        "cd /tmp/test;",
        "cp -r /src/tests .",
        "python -m pytest -vv tests",
    ]
    return "".join(line + "\n" for line in lines)


def expected_test_run(project_path, platform, image, script):
    return ["run", "--rm", "--volume", f"{project_path}:/src", f"--platform={platform}", image,
            "/bin/sh", "-ec", script]  # fmt: skip


def check_script(script, shell):
    """The script parses under `shell` and shellcheck finds nothing in it."""
    subprocess.run([shell, "-n", "-c", script], check=True)
    if shutil.which("shellcheck") is None:
        pytest.fail("shellcheck is missing: run scripts/bootstrap")
    result = subprocess.run(
        ["shellcheck", f"--shell={shell}", "-"],
        check=False,
        input=script,
        capture_output=True,
        text=True,
    )
    assert result.returncode == 0, result.stdout
