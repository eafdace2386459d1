"""Parse time of long requirement strings: 10 kB against 100 kB.

Usage: BROLT_BUILD_DIR=<build dir with -DBROLT_PYTHON=ON> pep_long_input.py

For each shape of input the ratio of the two times should stay near 10
(linear); a ratio near 100 would mean quadratic work.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["BROLT_BUILD_DIR"], "python-probes"))
import pep_probe


def repeat(unit, size, head="", tail=""):
    return head + unit * ((size - len(head) - len(tail)) // len(unit)) + tail


SHAPES = {
    "many specifiers": lambda n: repeat(",>=1.0", n, head="name>=1"),
    "and-chain marker": lambda n: repeat(" and os_name == 'a'", n, head="name; os_name == 'a'"),
    "long quoted value": lambda n: repeat("x", n, head="name; os_name == '", tail="'"),
    "long url": lambda n: repeat("a", n, head="name @ https://x.org/"),
    "long version": lambda n: repeat(".1", n, head="name==1"),
    "long name (invalid)": lambda n: repeat("a", n, tail="-"),
    "deep parentheses (invalid)": lambda n: repeat("(", n, head="name; "),
    "unclosed quote (invalid)": lambda n: repeat("x", n, head="name; os_name == '"),
}


def parse_time(text, rounds=5):
    best = float("inf")
    for _ in range(rounds):
        start = time.perf_counter()
        try:
            pep_probe.requirement(text)
        except ValueError:
            pass
        best = min(best, time.perf_counter() - start)
    return best


def main():
    print(f"{'input':28} {'10 kB':>10} {'100 kB':>10} {'ratio':>6}")
    for name, make in SHAPES.items():
        small, large = parse_time(make(10_000)), parse_time(make(100_000))
        print(f"{name:28} {small * 1e3:8.3f}ms {large * 1e3:8.3f}ms {large / small:6.1f}")


if __name__ == "__main__":
    main()
