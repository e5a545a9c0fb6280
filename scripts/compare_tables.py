#!/usr/bin/env python3
"""Runs two builds of trivekta-table on the same random systems and requires the same bytes.

Used to hold one back end of the extended type to the other (x87 and soft on x86-64), and an
aarch64 build run under qemu to the x86-64 build. The systems are of many kinds: what a student
types, integers with zero pivots, near-singular ones, long digit strings, exponent forms at the
edges of the double range, ties at the fourth decimal. Both outputs (JSON tables on standard
output, messages on standard error) and the exit status must agree.

The systems are parted into --jobs batches (default 2, one a core) that run side by side, each
through both commands; each batch's outputs must be the same bytes.

  compare_tables.py --systems 10000 --seed 1 [--jobs 2] -- build/cli/trivekta-table -- qemu-aarch64 ... trivekta-table
"""
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def number(rnd):
    """One field text, with the decimal comma."""
    kind = rnd.randrange(10)
    sign = "-" if rnd.random() < 0.4 else ""
    if kind == 0:  # two decimals, as in the example system
        return sign + f"{rnd.randrange(0, 2000) / 100:.2f}".replace(".", ",")
    if kind == 1:  # small integers
        return sign + str(rnd.randrange(1, 10))
    if kind == 2:  # six significant digits at a random scale
        digits = str(rnd.randrange(100000, 1000000))
        point = rnd.randrange(0, 7)
        return sign + (digits[:point] or "0") + "," + digits[point:]
    if kind == 3:  # a tie at the fourth decimal
        return sign + f"{rnd.randrange(0, 100000)}".rjust(5, "0")[:1] + "," + f"{rnd.randrange(0, 1000):03d}" + "5"
    if kind == 4:  # long digit strings, beyond 19 digits
        return sign + str(rnd.randrange(10**18, 10**24)) + "," + str(rnd.randrange(10**10))
    if kind == 5:  # exponent forms across the double range, and beyond it
        return sign + f"{rnd.randrange(1, 10)},{rnd.randrange(0, 100000)}E{rnd.choice('+-')}{rnd.randrange(0, 330)}"
    if kind == 6:  # near the edges: overflow of sums and products, subnormal results
        return sign + rnd.choice(["1,7976E308", "9E307", "2,2E-308", "4,9E-324", "1E-320", "1E300", "1E-300"])
    if kind == 7:  # zeros that pass the completeness check
        return rnd.choice(["0,0", "-0", "0,00", ",0"])
    if kind == 8:  # tiny values, below the four decimals
        return sign + "0,0000" + str(rnd.randrange(1, 100))
    return sign + str(rnd.randrange(1, 1000)) + "," + str(rnd.randrange(0, 10**rnd.randrange(1, 8)))


def system(rnd):
    """Twelve field texts."""
    style = rnd.randrange(4)
    if style == 0:  # diagonally dominant, two decimals: a typical exercise
        fields = [f"{rnd.randrange(-999, 1000) / 100:.2f}".replace(".", ",") for _ in range(12)]
        for i in (0, 5, 10):
            fields[i] = str(rnd.choice([-1, 1]) * rnd.randrange(20, 40)) + "," + str(rnd.randrange(10, 100))
        return fields
    if style == 1:  # near-singular: the third row nearly the sum of the first two
        rows = [[rnd.randrange(-9, 10) for _ in range(4)] for _ in range(2)]
        third = [rows[0][k] + rows[1][k] for k in range(4)]
        third[rnd.randrange(4)] += rnd.choice([0, 1e-4, -1e-3, 1e-7])
        flat = rows[0] + rows[1] + third
        return [repr(v).replace(".", ",").replace("e", "E") if v != 0 else "0,0" for v in flat]
    return [number(rnd) for _ in range(12)]


def run(command, data):
    result = subprocess.run(command + ["--format", "json", "--separator", ","], input=data, capture_output=True)
    return result.returncode, result.stdout, result.stderr


def main():
    # Options first; then the two commands, parted by "--" (argparse would swallow it).
    argv = sys.argv[1:]
    options = {"--systems": 10000, "--seed": 1, "--jobs": 2}
    while argv and argv[0] in options:
        options[argv[0]] = int(argv[1])
        argv = argv[2:]
    if "--" not in argv or argv.index("--") == 0 or argv.index("--") == len(argv) - 1:
        print(__doc__, file=sys.stderr)
        return 2
    split = argv.index("--")
    first, second = argv[:split], argv[split + 1:]
    systems, seed = options["--systems"], options["--seed"]
    jobs = max(1, min(options["--jobs"], systems))

    rnd = random.Random(seed)
    lines = [";".join(system(rnd)) for _ in range(systems)]
    # The same systems whatever the number of batches; each batch starts at starts[k].
    starts = [systems * k // jobs for k in range(jobs + 1)]
    batches = [("\n".join(lines[starts[k]:starts[k + 1]]) + "\n").encode() for k in range(jobs)]
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [(pool.submit(run, first, data), pool.submit(run, second, data)) for data in batches]
        results = [(a.result(), b.result()) for a, b in runs]

    solved = stopped = size = 0
    for k, (a, b) in enumerate(results):
        out_a, out_b = a[1].split(b"\n"), b[1].split(b"\n")
        for i, (x, y) in enumerate(zip(out_a, out_b)):
            if x != y:
                at = starts[k] + i
                print(f"system {at + 1} differs: {lines[at]}\n  {x[:400]!r}\n  {y[:400]!r}", file=sys.stderr)
                return 1
        if a != b:
            print(f"outputs differ (length, messages or exit status) in the batch of systems {starts[k] + 1} to "
                  f"{starts[k + 1]}", file=sys.stderr)
            return 1
        solved += sum(1 for line in out_a if b'"error": null' in line and b'"answer": [' in line)
        stopped += sum(1 for line in out_a if b'"error": {' in line)
        size += len(a[1]) + len(a[2])
    print(f"{systems} systems, {size} bytes: identical "
          f"({solved} solved, {stopped} stopped by a fault or an error, the rest refused)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
