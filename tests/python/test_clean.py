"""`brolt clean` end to end."""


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
