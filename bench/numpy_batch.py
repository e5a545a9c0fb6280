#!/usr/bin/env python3
"""trivekta-table's json batch beside what a user would write instead: numpy.linalg.solve in a
Python loop over the same systems, reading the same lines and printing only the solution.

  python3 bench/numpy_batch.py [path/to/trivekta-table] [systems]

Prints both times (the best of three runs each) and their ratio; the goal is a ratio of 2 or
more (the tool at least twice as fast, with its whole table).
"""
import io
import os
import random
import subprocess
import sys
import tempfile
import time

import numpy


def batch(count):
    """Two-decimal coefficients from -9,99 to 9,99 without 0, as a student types them."""
    rnd = random.Random(20240615)
    lines = []
    for _ in range(count):
        fields = []
        for _ in range(12):
            h = rnd.randrange(1, 1000)
            fields.append(("-" if rnd.random() < 0.5 else "") + f"{h // 100},{h % 100:02d}")
        lines.append(";".join(fields))
    return "\n".join(lines) + "\n"


def numpy_loop(text, out):
    """The user's loop: parse each line, solve, print x1, x2, x3 with four decimals."""
    for line in text.splitlines():
        v = [float(f.replace(",", ".")) for f in line.split(";")]
        a = numpy.array([v[0:3], v[4:7], v[8:11]])
        b = numpy.array([v[3], v[7], v[11]])
        try:
            x = numpy.linalg.solve(a, b)
        except numpy.linalg.LinAlgError:
            print("singular", file=out)
            continue
        print(f"x1= {x[0]:.4f} x2= {x[1]:.4f} x3= {x[2]:.4f}", file=out)


def best_of(runs, work):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    tool = sys.argv[1] if len(sys.argv) > 1 else "build/cli/trivekta-table"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
    text = batch(count)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
        path = f.name
    try:
        def run_tool():
            with open(path, "rb") as stdin, open(os.devnull, "wb") as stdout:
                subprocess.run([tool, "--format", "json", "--separator", ","], stdin=stdin, stdout=stdout,
                               stderr=subprocess.DEVNULL, check=False)

        tool_seconds = best_of(3, run_tool)
        numpy_seconds = best_of(3, lambda: numpy_loop(text, io.StringIO()))
    finally:
        os.unlink(path)
    print(f"{count} systems")
    print(f"trivekta-table --format json  {tool_seconds:8.3f} s  ({count / tool_seconds:,.0f} systems/s)")
    print(f"numpy.linalg.solve loop       {numpy_seconds:8.3f} s  ({count / numpy_seconds:,.0f} systems/s)")
    print(f"ratio numpy / tool            {numpy_seconds / tool_seconds:8.2f}  (goal: 2 or more)")


if __name__ == "__main__":
    main()
