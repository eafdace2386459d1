"""`brolt clean` end to end."""

import os
import shutil


def test_clean_removes_artefacts_and_reports(tool, project):
    for name in ["build/lib/x.py", "dist/demo.tar.gz", ".venv/pyvenv.cfg", "demo.egg-info/PKG-INFO",
                 "demo/__pycache__/a.cpython-313.pyc", "stray.pyc", "demo/module.py"]:  # fmt: skip
        project.write(name)
    result = tool("clean", cwd=project.path)
    assert (result.returncode, result.stdout, result.stderr) == (
        0,
        "Cleaning build artifacts...\nClean complete\n",
        "",
    )
    remaining = sorted(str(p.relative_to(project.path)) for p in project.path.rglob("*"))
    assert remaining == ["demo", "demo/module.py"]


def test_clean_failure_ends_with_status_1_and_no_completion(native, project):
    (project.path / "target").mkdir()
    (project.path / "build").symlink_to(project.path / "target")
    result = native("clean", cwd=project.path)
    assert result.returncode == 1
    assert result.stdout == "Cleaning build artifacts...\n"
    assert result.stderr == "OSError: Cannot call rmtree on a symbolic link\n"
    assert (project.path / "target").is_dir()


def test_clean_never_creates_a_venv(tool, project):
    assert tool("clean", cwd=project.path).returncode == 0
    assert not (project.path / ".venv").exists()


def make_deep(top, depth, name):
    """Opens `depth` nested directories `name` below `top`, making them; returns the last fd."""
    fd = os.open(top, os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(depth):
        os.mkdir(name, dir_fd=fd)
        inner = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = inner
    return fd


def test_clean_reaches_below_the_path_length_limit(tool, project):
    # 2,500 levels of "a/" make a path longer than 4,096 bytes.
    bottom = make_deep(project.path, 2500, "a")
    os.mkdir("__pycache__", dir_fd=bottom)
    os.close(os.open("__pycache__/m.cpython-313.pyc", os.O_CREAT | os.O_WRONLY, dir_fd=bottom))
    os.close(os.open("stray.pyc", os.O_CREAT | os.O_WRONLY, dir_fd=bottom))
    os.close(os.open("keep.py", os.O_CREAT | os.O_WRONLY, dir_fd=bottom))
    (project.path / "build").mkdir()
    os.close(make_deep(project.path / "build", 10000, "b"))

    result = tool("clean", cwd=project.path)

    assert (result.returncode, result.stderr) == (0, "")
    assert os.listdir(bottom) == ["keep.py"]
    assert not (project.path / "build").exists()
    os.close(bottom)
    shutil.rmtree(project.path / "a")
