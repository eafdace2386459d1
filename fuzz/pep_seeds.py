"""Write pep_fuzz seeds: the requirement strings of the pyproject corpus.

Usage: pep_seeds.py CORPUS_DIR OUT_DIR

Each requirement string becomes one seed, and so do its marker and its
specifier part, so that every parser starts from real input.
"""

import hashlib
import pathlib
import sys
import tomllib


def requirement_strings(corpus):
    for path in sorted(pathlib.Path(corpus).glob("*.toml")):
        data = tomllib.loads(path.read_text(encoding="utf-8"))
        project = data.get("project", {})
        lists = [
            data.get("build-system", {}).get("requires", []),
            project.get("dependencies", []),
            *project.get("optional-dependencies", {}).values(),
            *data.get("dependency-groups", {}).values(),
        ]
        for entries in lists:
            yield from (e for e in entries if isinstance(e, str))


def main(corpus, out):
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    seeds = set()
    for text in requirement_strings(corpus):
        requirement, _, marker = text.partition(";")
        seeds.update({text, marker.strip(), requirement.lstrip("abcdefghijklmnopqrstuvwxyz-_.")})
    for seed in seeds - {""}:
        data = seed.encode()
        (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
    print(f"{len(seeds)} seeds in {out}")


if __name__ == "__main__":
    main(*sys.argv[1:])
