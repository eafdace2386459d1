"""The source distribution builds and installs on its own, as users get it from the index."""

import re
import subprocess
import sys
import tarfile
import tomllib
import zipfile
from pathlib import Path

import pytest
from sample_projects import GOOD

ROOT = Path(__file__).resolve().parents[2]
VERSION_LINE = (
    f"brolt {tomllib.loads((ROOT / 'pyproject.toml').read_text())['project']['version']}\n"
)

pytestmark = pytest.mark.slow

# What a program may load with no C++ runtime bundled: the C library, libm,
# the dynamic loader and the kernel's vDSO.
C_RUNTIME = re.compile(r"(linux-vdso|libc|libm|ld-linux[-\w]*)\.so[.\d]*")


def run(*command, cwd=None):
    completed = subprocess.run(
        [str(part) for part in command],
        check=False,
        cwd=cwd,
        capture_output=True,
        text=True,
        timeout=1200,
    )
    assert completed.returncode == 0, f"{command}\n{completed.stdout[-3000:]}{completed.stderr}"
    return completed


@pytest.fixture(scope="module")
def sdist(tmp_path_factory):
    out = tmp_path_factory.mktemp("sdist")
    run(sys.executable, "-m", "build", "--sdist", "--outdir", out, ROOT)
    (archive,) = out.glob("brolt-*.tar.gz")
    return archive


@pytest.fixture(scope="module")
def venv(tmp_path_factory, sdist):
    """A fresh virtual environment with the sdist installed by a plain `pip install`."""
    path = tmp_path_factory.mktemp("venv")
    run(sys.executable, "-m", "venv", path)
    run(path / "bin" / "python", "-m", "pip", "install", sdist)
    return path


@pytest.fixture(scope="module")
def wheel(tmp_path_factory, sdist, venv):
    out = tmp_path_factory.mktemp("wheel")
    run(venv / "bin" / "python", "-m", "pip", "wheel", "--no-deps", "--wheel-dir", out, sdist)
    (archive,) = out.glob("brolt-*.whl")
    return archive


def test_sdist_carries_the_vendored_toml_library(sdist):
    with tarfile.open(sdist) as archive:
        names = {name.split("/", 1)[1] for name in archive.getnames() if "/" in name}
    assert "third_party/tomlplusplus/LICENSE" in names
    assert "third_party/tomlplusplus/include/toml++/toml.hpp" in names


def test_installed_package_runs(venv, tmp_path):
    brolt = venv / "bin" / "brolt"
    python = venv / "bin" / "python"
    assert run(brolt, "--version").stdout == VERSION_LINE
    assert run(python, "-m", "brolt", "--version").stdout == VERSION_LINE
    (tmp_path / "pyproject.toml").write_text(GOOD)
    completed = run(brolt, "config-diff", cwd=tmp_path)
    assert (completed.stdout, completed.stderr) == ("", "")


def wheel_names(wheel):
    with zipfile.ZipFile(wheel) as archive:
        return archive.namelist()


def test_wheel_holds_the_package_and_the_native_command(wheel):
    names = wheel_names(wheel)
    expected = [
        r"brolt/__init__\..*so",
        r"brolt/__main__\.py",
        r"brolt/cli\.py",
        r"brolt/pyproject\.toml\.tpl",
        r"brolt/build\.yml\.tpl",
        r"brolt-[^/]*\.data/scripts/brolt",
        r"brolt-[^/]*\.dist-info/licenses/third_party/tomlplusplus/LICENSE",
    ]
    for pattern in expected:
        assert any(re.fullmatch(pattern, name) for name in names), (pattern, names)


def test_native_command_needs_only_the_c_runtime(wheel, tmp_path):
    (script,) = [name for name in wheel_names(wheel) if name.endswith(".data/scripts/brolt")]
    with zipfile.ZipFile(wheel) as archive:
        executable = Path(archive.extract(script, tmp_path))
    libraries = [line.split()[0] for line in run("ldd", executable).stdout.splitlines()]
    assert libraries
    assert [name for name in libraries if not C_RUNTIME.fullmatch(Path(name).name)] == []
