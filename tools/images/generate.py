"""Draws every picture of the game into <out>/ (cards/, rest/, tables/, buttons/, icons/).

Usage: generate.py OUT_DIR [GROUP ...]   (groups: cards rest tables ui; all when none is given)
"""

import importlib
import multiprocessing
import os
import sys

GROUPS = ("cards", "rest", "tables", "ui")


def _run(job):
    module_name, index, out = job
    function, args = importlib.import_module(module_name).TASKS[index]
    function(out, *args)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = argv[1]
    groups = argv[2:] or GROUPS
    unknown = [g for g in groups if g not in GROUPS]
    if unknown:
        print(f"unknown group(s): {' '.join(unknown)}", file=sys.stderr)
        return 2
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import fonts_check  # noqa: E402  (after the path is set)

    fonts_check.require()
    jobs = [(g, i, out) for g in groups for i in range(len(importlib.import_module(g).TASKS))]
    with multiprocessing.Pool(min(len(jobs), os.cpu_count() or 2)) as pool:
        pool.map(_run, jobs, chunksize=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
