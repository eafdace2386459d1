"""Whole-process timing shared by the benchmarks: medians over repeated runs."""

import statistics
import subprocess
import time


def median_seconds(args, runs=21, cwd=None, prepare=None):
    """Median wall time of running `args`; `prepare()` runs untimed before each run."""
    times = []
    for _ in range(runs + 1):
        if prepare:
            prepare()
        start = time.perf_counter()
        subprocess.run(
            args, check=False, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        times.append(time.perf_counter() - start)
    return statistics.median(times[1:])


def report(name, measured, baseline, target, better="lower"):
    ratio = measured / baseline
    met = ratio <= target if better == "lower" else ratio >= target
    verdict = "meets" if met else "MISSES"
    sign = "<=" if better == "lower" else ">="
    print(
        f"{name:<44} {measured * 1000:9.2f} ms vs {baseline * 1000:9.2f} ms"
        f"  ratio {ratio:7.3f}  ({verdict} target {sign} {target})"
    )


def interleaved_medians(a_args, b_args, runs=11, cwd=None, env=None):
    """Median wall times of `a_args` and `b_args`, run alternately (A B A B ...)
    after one untimed run of each, so drift on the machine touches both alike."""
    times = {0: [], 1: []}
    for round_number in range(runs + 1):
        for which, args in enumerate((a_args, b_args)):
            start = time.perf_counter()
            subprocess.run(
                args, check=False, cwd=cwd, env=env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            )  # fmt: skip
            if round_number > 0:
                times[which].append(time.perf_counter() - start)
    return statistics.median(times[0]), statistics.median(times[1])
