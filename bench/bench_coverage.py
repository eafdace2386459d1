"""Requirement coverage: brolt.config.requirements_not_satisfied_by against the
same algorithm written in Python on `packaging`, on generated lists."""

import random
import time
from collections import defaultdict

from packaging.requirements import Requirement
from packaging.specifiers import SpecifierSet
from packaging.utils import canonicalize_name
from packaging.version import Version
from timing import report

from brolt.config import requirements_not_satisfied_by

ENTRIES = 1_000
NAMES = 300
MARKERS = [
    "python_version >= '3.11'",
    "python_version < '3.12'",
    "sys_platform == 'linux'",
    "sys_platform != 'win32' and python_version >= '3.10'",
    "platform_system == 'Darwin' or python_full_version >= '3.11.0'",
]


def generate(rng):
    entries = []
    for _ in range(ENTRIES):
        name = f"Package_{rng.randrange(NAMES)}"
        extras = rng.choice(["", "[a]", "[a,b]"])
        spec = rng.choice(["", f">={rng.randrange(10)}.{rng.randrange(10)}", f"=={rng.randrange(5)}.0",
                           f">={rng.randrange(3)},<{rng.randrange(3, 9)}", "~=1.4", "!=2.0"])  # fmt: skip
        marker = f"; {rng.choice(MARKERS)}" if rng.random() < 1 / 3 else ""
        entries.append(f"{name}{extras}{spec}{marker}")
    return entries


def reference(expected, actual, requires_python):
    """The coverage rule on packaging, for comparison."""

    def get_min(spec):
        for member in spec:
            if member.operator in (">=", "=="):
                return member.version
        return None

    def exact(spec):
        return next((m.version for m in spec if m.operator == "=="), None)

    def specifier_covers(exp_spec, act_spec):
        exp_exact, act_exact = exact(exp_spec), exact(act_spec)
        if exp_exact:
            if act_exact:
                return exp_exact == act_exact
            act_min = get_min(act_spec)
            return act_min is not None and Version(act_min) >= Version(exp_exact)
        exp_min, act_min = get_min(exp_spec), get_min(act_spec)
        if exp_min is None:
            return True
        return act_min is not None and Version(act_min) >= Version(exp_min)

    def environments():
        spec = SpecifierSet(requires_python)
        version = next((m.version for m in spec if m.operator == ">="), requires_python)
        return [
            {"python_version": version, "python_full_version": version + ".0",
             "sys_platform": p, "platform_system": p.capitalize()}
            for p in ("linux", "darwin", "win32")
        ]  # fmt: skip

    def marker_covers(exp_marker, act_marker):
        if exp_marker == act_marker or act_marker is None:
            return True
        for env in environments():
            try:
                exp_result = exp_marker is None or exp_marker.evaluate(environment=env)
                if exp_result and not act_marker.evaluate(environment=env):
                    return False
            except Exception:  # noqa: BLE001, S112 - the rule skips such environments
                continue
        return True

    groups1, groups2 = defaultdict(list), defaultdict(list)
    for text in expected:
        req = Requirement(text)
        groups1[canonicalize_name(req.name)].append(req)
    for text in actual:
        req = Requirement(text)
        groups2[canonicalize_name(req.name)].append(req)
    not_covered = []
    for name, reqs in groups1.items():
        for exp in reqs:
            if not any(
                marker_covers(exp.marker, act.marker)
                and exp.extras <= act.extras
                and specifier_covers(exp.specifier, act.specifier)
                for act in groups2.get(name, [])
            ):
                not_covered.append(str(exp))
    return not_covered


def best_of(function, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    rng = random.Random(20261214)
    expected, actual = generate(rng), generate(rng)
    ours = best_of(lambda: requirements_not_satisfied_by(expected, actual, ">=3.11"))
    theirs = best_of(lambda: reference(expected, actual, ">=3.11"))
    report("coverage speed-up, packaging time / brolt time", theirs, ours, 20, better="higher")


if __name__ == "__main__":
    main()
