"""Runs the container scripts on this machine: the programs that the images
provide are stand-ins first on PATH, and the project directory stands for the
container's /src."""

import os
import shlex
import subprocess

OWNER = "1234:5678"
PURE_WHEEL = "demo-1.0-py3-none-any.whl"
UNREPAIRED_WHEEL = "demo-1.0-cp311-cp311-linux_x86_64.whl"
REPAIRED_WHEEL = "demo-1.0-cp311-cp311-manylinux_2_34_x86_64.whl"

# Like chown, fails on a path that does not exist: `chown -R OWNER [--] PATH...`.
CHOWN_CHECK = """\
shift 2
if [ "$1" = -- ]; then shift; fi
for path; do [ -e "$path" ] || { echo "chown: cannot access '$path'" >&2; exit 1; }; done
"""


def write_programs(directory, programs):
    """Writes each named shell program into `directory`, executable."""
    directory.mkdir()
    for name, body in programs.items():
        program = directory / name
        program.write_text("#!/bin/sh\n" + body)
        program.chmod(0o755)


def run_build_script(script, project, native, left_behind, stand_ins):
    """Runs the build script under `bash -e` in `project`. The back end writes
    the wheel to dist/ and makes the directories in `left_behind` (such as
    "demo.egg-info" or "build"); auditwheel repairs into wheelhouse/. Returns
    the CompletedProcess and the argument lists that chown received."""
    chown_log = stand_ins / "chown-calls"
    wheel = UNREPAIRED_WHEEL if native else PURE_WHEEL
    back_end = f"mkdir -p dist {shlex.join(left_behind)}\n: >dist/{wheel}\n"
    write_programs(
        stand_ins / "bin",
        {
            "manylinux-interpreters": "",
            "python": f'if [ "$2" = build ]; then\n{back_end}fi\n',
            "stat": f"echo {OWNER}\n",
            "chown": f'echo "$*" >>{shlex.quote(str(chown_log))}\n{CHOWN_CHECK}',
            "auditwheel": f"mkdir -p wheelhouse\n: >wheelhouse/{REPAIRED_WHEEL}\n",
        },
    )
    # The script enters the container's /src; here that line enters the project.
    assert script.count("\ncd /src\n") == 1
    at_project = script.replace("\ncd /src\n", f"\ncd {shlex.quote(str(project))}\n")
    path = f"{stand_ins / 'bin'}{os.pathsep}{os.environ['PATH']}"
    result = subprocess.run(
        ["bash", "-ec", at_project],
        check=False,
        capture_output=True,
        text=True,
        env={**os.environ, "PATH": path},
    )
    calls = chown_log.read_text().splitlines() if chown_log.exists() else []
    return result, [call.split(" ") for call in calls]


def run_test_script(script, project, stand_ins):
    """Runs the test script under `sh -e` in `project` with every program it
    calls stubbed and `cd` made a no-op, so that the script stays in the
    project, which stands for /src; returns the arguments that pip received.
    The script may change nothing in `project` and leave nothing but the
    record of pip's arguments beside the stubs."""
    record = f'for a in "$@"; do printf "%s\\0" "$a"; done >"{stand_ins}/pip-args"\n'
    stubs = ["git", "mkdir", "cp", "python", "apk", "apt-get"]
    write_programs(stand_ins / "bin", {"pip": record, **dict.fromkeys(stubs, "")})
    before = sorted(project.rglob("*"))
    subprocess.run(["/bin/sh", "-ec", "cd() { :; }\n" + script], cwd=project, check=True,
                   env={"PATH": str(stand_ins / "bin"), "HOME": str(stand_ins)})  # fmt: skip
    assert sorted(project.rglob("*")) == before
    assert sorted(p.name for p in stand_ins.iterdir()) == ["bin", "pip-args"]
    return (stand_ins / "pip-args").read_text().split("\0")[:-1]
