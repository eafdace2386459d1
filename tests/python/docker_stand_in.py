"""A recording stand-in for the Docker client: no engine runs in the tests.

An executable named `docker` in its own directory, put first on PATH. Each call
appends its argument list (the script argument kept whole) to a log and exits
with the status planned for that call (0 when none is planned); a call planned
as "vanish" removes the program, as if Docker were uninstalled meanwhile.
"""

import json
import os
import sys
from pathlib import Path

STAND_IN = """\
#!{python}
import json, pathlib, sys
here = pathlib.Path(__file__).parent
with open(here / "calls.jsonl", "a") as log:
    log.write(json.dumps(sys.argv[1:]) + "\\n")
number = len((here / "calls.jsonl").read_text().splitlines())
status = json.loads((here / "plan.json").read_text()).get(str(number), 0)
if status == "vanish":
    pathlib.Path(__file__).unlink()
    status = 0
sys.exit(status)
"""


class DockerStandIn:
    def __init__(self, directory: Path):
        self.directory = directory
        program = directory / "docker"
        program.write_text(STAND_IN.format(python=sys.executable))
        program.chmod(0o755)
        self.plan({})

    def plan(self, statuses):
        """Exit statuses (or "vanish") by call number, counting from 1: {2: 1}
        fails the second call."""
        (self.directory / "plan.json").write_text(
            json.dumps({str(k): v for k, v in statuses.items()})
        )

    @property
    def calls(self):
        log = self.directory / "calls.jsonl"
        if not log.exists():
            return []
        return [json.loads(line) for line in log.read_text().splitlines()]

    def environment(self):
        """The test's environment with the stand-in first on PATH."""
        return {**os.environ, "PATH": f"{self.directory}{os.pathsep}{os.environ['PATH']}"}
