"""A project whose linters are stand-ins: tiny modules named like the tools.

Each stand-in sleeps for a chosen time and exits with a chosen code (a negative
one by killing itself with that signal), as `LINT_STANDIN_<TOOL>="<seconds>
<code>"` in its environment says. It prints one line naming its arguments and
its PYTHONPATH to standard output, and one to standard error; it appends its
process id to the file named by LINT_STANDIN_PIDS. On SIGINT it takes a moment,
notes the interrupt in LINT_STANDIN_PIDS and exits.
"""

import os
import subprocess
import sys
import sysconfig
from pathlib import Path

TOOLS = ["ruff", "basedpyright", "dodgy", "pyroma", "brolt"]

STANDIN = """\
import os, signal, sys, time

TOOL = {tool!r}


def note(text):
    log = os.environ.get("LINT_STANDIN_PIDS")
    if log:
        with open(log, "a") as file:
            file.write(text + "\\n")


def interrupted(signum, frame):
    time.sleep(0.1)
    note(f"{{TOOL}} interrupted")
    os._exit(130)


signal.signal(signal.SIGINT, interrupted)
note(str(os.getpid()))
seconds, code = os.environ.get("LINT_STANDIN_" + TOOL.upper(), "0 0").split()
print(f"{{TOOL}} {{sys.argv[1:]}} PYTHONPATH={{os.environ.get('PYTHONPATH')!r}}")
print(f"{{TOOL}} complains", file=sys.stderr)
sys.stdout.flush()
time.sleep(float(seconds))
if int(code) < 0:
    os.kill(os.getpid(), -int(code))
sys.exit(int(code))
"""

PYPROJECT = """\
[build-system]
requires = ["hatchling>=1.26"]
build-backend = "hatchling.build"

[project]
name = "standin"
version = "0.1.0"

[project.optional-dependencies]
lint = []
web = ["pip>999"]
test = []

[tool.pyright]
exclude = [".venv", "build", "dist"]

[tool.ruff]
exclude = [".venv", "build", "dist"]
"""


def _fake_distribution(site_packages, name):
    """Makes pip see `name` as installed, so the lint tool set is already there."""
    info = site_packages / f"{name}-99.0.dist-info"
    info.mkdir()
    (info / "METADATA").write_text(f"Metadata-Version: 2.1\nName: {name}\nVersion: 99.0\n")
    (info / "INSTALLER").write_text("standin\n")
    (info / "RECORD").write_text("")


def make_project(root):
    """A project at `root` with a .venv holding the stand-in linters and a
    directory `root/standin-bin` holding the stand-in `brolt`."""
    root = Path(root)
    (root / "pyproject.toml").write_text(PYPROJECT)
    (root / "standin").mkdir()
    (root / "standin" / "__init__.py").write_text("")
    subprocess.run(
        [sys.executable, "-m", "venv", "--system-site-packages", root / ".venv"], check=True
    )
    purelib = sysconfig.get_path("purelib", vars={"base": root / ".venv"})
    site_packages = Path(purelib)
    for tool in TOOLS[:4]:
        package = site_packages / tool
        package.mkdir()
        (package / "__init__.py").write_text("")
        (package / "__main__.py").write_text(STANDIN.format(tool=tool))
        _fake_distribution(site_packages, tool)
    _fake_distribution(site_packages, "vulture")
    bin_dir = root / "standin-bin"
    bin_dir.mkdir()
    brolt = bin_dir / "brolt"
    brolt.write_text(f"#!{sys.executable}\n" + STANDIN.format(tool="brolt"))
    brolt.chmod(0o755)
    return root


def environment(project, behaviours, **extra):
    """The tool's environment for a run: the stand-in `brolt` first on PATH and
    each tool's (seconds, code) from `behaviours`."""
    env = dict(os.environ)
    env.pop("PYTHONPATH", None)
    env["PATH"] = f"{project / 'standin-bin'}{os.pathsep}{env['PATH']}"
    env["LINT_STANDIN_PIDS"] = str(project / "pids.log")
    for tool, (seconds, code) in behaviours.items():
        env[f"LINT_STANDIN_{tool.upper()}"] = f"{seconds} {code}"
    env.update(extra)
    return env
