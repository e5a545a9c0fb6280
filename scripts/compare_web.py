#!/usr/bin/env python3
"""Holds the Node command (the WebAssembly module) to the native trivekta-table, byte for byte.

Every run compares standard output, standard error and the exit status of both commands on:
  - random systems of every kind (compare_tables.py's), as a batch, in every format, with
    --explain and --exact where they apply, with a decimal comma and a point;
  - single systems given on the command line;
  - check on the native tool's own tables with planted slips (a digit changed, a cell blanked,
    a sign flipped), in every check format;
  - generate with the same seeds, in every format but PDF;
  - the command-line errors and the regional settings' separator for every locale name the C
    library lists.

  compare_web.py [--systems N] [--seed S] [--chunk C] [--light 1] [--jobs J] NATIVE -- NODE-COMMAND...
  (--light 1: the batches in json and csv only, without --explain, for runs of millions;
   --jobs: comparisons run side by side, default 2, one a core)

The cases are drawn first, in one order whatever --jobs is; the first that differs, in that
order, is the one reported.
"""
import json
import os
import pathlib
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_tables import system  # noqa: E402

BATCH_VARIANTS = [
    ["--format", "json", "--explain", "--exact"],
    ["--format", "text", "--explain", "--exact"],
    ["--format", "csv"],
    ["--format", "markdown"],
    ["--format", "html"],
    ["--format", "latex"],
    ["--format", "json"],
]


class Mismatch(Exception):
    pass


def clean_environment(extra=None):
    env = {k: v for k, v in os.environ.items() if not (k.startswith("LC_") or k in ("LANG", "LANGUAGE"))}
    env.update(extra or {})
    return env


def run(command, args, data=b"", env=None):
    result = subprocess.run(command + args, input=data, capture_output=True, env=clean_environment(env))
    return result.returncode, result.stdout, result.stderr


# Runs the comparisons side by side (main sets it up for --jobs).
pool = None


def compare_all(native, node, cases):
    """Compares every (args, data, what) case; raises the Mismatch of the first that differs."""
    futures = [pool.submit(compare, native, node, args, data, None, what) for args, data, what in cases]
    try:
        for future in futures:
            future.result()
    finally:
        for future in futures:
            future.cancel()


def compare(native, node, args, data=b"", env=None, what=""):
    a, b = run(native, args, data, env), run(node, args, data, env)
    if a == b:
        return a
    for name, x, y in (("status", a[0], b[0]), ("output", a[1], b[1]), ("messages", a[2], b[2])):
        if x != y:
            detail = f"{x!r} / {y!r}"
            if isinstance(x, bytes):
                at = next((i for i in range(min(len(x), len(y))) if x[i] != y[i]), min(len(x), len(y)))
                detail = f"first difference at byte {at}: {x[max(0, at - 80):at + 80]!r}\n  node: {y[max(0, at - 80):at + 80]!r}"
            raise Mismatch(f"{what} {' '.join(args)[:200]}: {name} differs, {detail}")
    raise Mismatch(what)


LIGHT_VARIANTS = [["--format", "json"], ["--format", "csv"]]


def batches(native, node, rnd, systems, chunk, variants):
    done = 0
    variant = 0
    cases = []
    while done < systems:
        count = min(chunk, systems - done)
        lines = [";".join(system(rnd)) for _ in range(count)]
        args = variants[variant % len(variants)]
        # Every other chunk with a decimal point: the same numbers, the other separator.
        if variant % 2 == 1:
            lines = [line.replace(",", ".") for line in lines]
            args = args + ["--separator", "."]
        else:
            args = args + ["--separator", ","]
        cases.append((args, ("\n".join(lines) + "\n").encode(), f"batch at system {done + 1}"))
        done += count
        variant += 1
        # Runs of millions: compared as they are drawn, a few batches at a time.
        if systems > 100000 and (len(cases) == 8 or done == systems):
            compare_all(native, node, cases)
            cases = []
            print(f"compare_web: {done} systems identical so far", file=sys.stderr, flush=True)
    compare_all(native, node, cases)
    return done


def single_systems(native, node, rnd, count):
    cases = []
    for _ in range(count):
        fields = system(rnd)
        for args in (["--format", "json", "--explain", "--exact"], ["--explain", "--exact"], []):
            cases.append((args + ["--separator", ",", "--"] + fields, b"", "command line"))
    compare_all(native, node, cases)


def planted_slips(native, node, rnd, count):
    formats = ["json", "text", "markdown", "html"]
    cases = []
    for k in range(count):
        fields = system(rnd) if rnd.random() < 0.3 else typical_system(rnd)
        status, table, _ = run(native, ["--format", "csv", "--separator", ",", "--"] + fields)
        if status != 0 or not table:
            continue
        rows = [row.split(";") for row in table.decode().split("\n")]
        for _ in range(rnd.randrange(0, 4)):
            r = rnd.randrange(4, min(13, len(rows)))
            c = rnd.randrange(1, min(8, len(rows[r])))
            cell = rows[r][c]
            if not cell:
                continue
            slip = rnd.randrange(3)
            if slip == 0:
                at = rnd.choice([i for i, ch in enumerate(cell) if ch.isdigit()])
                cell = cell[:at] + str((int(cell[at]) + rnd.randrange(1, 10)) % 10) + cell[at + 1:]
            elif slip == 1:
                cell = ""
            else:
                cell = cell[1:] if cell.startswith("-") else "-" + cell
            rows[r][c] = cell
        student = "\n".join(";".join(row) for row in rows).encode()
        with_fields = ["--"] + (["-"] + fields if k % 2 == 0 else [])
        cases.append((["check", "--format", formats[k % len(formats)], "--separator", ","] + with_fields, student,
                      "check"))
    compare_all(native, node, cases)


def typical_system(rnd):
    fields = [f"{rnd.randrange(-999, 1000) / 100:.2f}".replace(".", ",") for _ in range(12)]
    for i in (0, 5, 10):
        fields[i] = str(rnd.choice([-1, 1]) * rnd.randrange(20, 40)) + "," + str(rnd.randrange(10, 100))
    return fields


def generated(native, node, rnd, count):
    formats = ["lines", "markdown", "html", "latex"]
    cases = []
    for k in range(count):
        args = ["generate", "--seed", str(rnd.randrange(2**64)), "--count", str(rnd.randrange(1, 30)),
                "--format", formats[k % len(formats)]]
        if rnd.random() < 0.5:
            args += ["--decimals", str(rnd.randrange(0, 5)), "--range", str(rnd.randrange(1, 1001))]
        if rnd.random() < 0.5:
            args += ["--separator", rnd.choice([",", ".", "٫"])]
        cases.append((args, b"", "generate"))
    compare_all(native, node, cases)


def command_lines(native, node):
    cases = [
        ["--help"], ["--version"], ["check", "--help"], ["generate", "--help"],
        ["--format", "pdf"], ["--separator", ",,"], ["1", "2", "3"], ["--bogus"],
        ["check", "--format", "xml"], ["check", "/nonexistent/table.csv"],
        ["generate", "--count", "0"], ["generate", "--separator", ";"], ["generate", "--format", "pdf"],
    ]
    compare_all(native, node, [(args, b"", "command line") for args in cases])


# Where the native tool's locale data (Qt's copy of CLDR) and Node's (ICU's) disagree: languages
# that Qt does not know, so that it falls back to "C", and a separator that CLDR has changed since.
KNOWN_DATA_DIFFERENCES = {"ar_IN", "az_IR", "cv_RU", "km_KH", "lij_IT", "oc_FR", "szl_PL"}


def locales(native, node):
    """The separator each locale name gives, seen in a generated worksheet line.

    The native tool runs once a name. The Node command takes no more from a locale name than the
    separator its locale.mjs finds (the module gets only that): the function runs for every name in
    one Node process, and the command once for each separator found, with the first name that
    gives it; each name's native line is held to that run's."""
    names = ["C", "POSIX", "", "ru_RU.UTF-8", "de_DE", "en_US.UTF-8", "ar_EG.UTF-8", "xx_YY"]
    try:
        with open("/usr/share/i18n/SUPPORTED") as supported:
            names += [line.split()[0] for line in supported if line.strip()]
    except OSError:
        pass
    args = ["generate", "--count", "1", "--decimals", "2"]
    separators = node_separators(node, names)
    first = {}
    for name, separator in zip(names, separators):
        first.setdefault(separator, name)
    node_runs = dict(zip(first, pool.map(lambda name: run(node, args, env={"LC_ALL": name}), first.values())))

    def differs(item):
        name, separator = item
        return run(native, args, env={"LC_ALL": name}) != node_runs[separator] and \
            name.split(".")[0] not in KNOWN_DATA_DIFFERENCES

    differ = [name for name, d in zip(names, pool.map(differs, zip(names, separators))) if d]
    return names, differ


def node_separators(node, names):
    """The separator that the Node command's locale.mjs finds for each locale name, as LC_ALL."""
    script = node[-1]
    locale = os.path.join(os.path.dirname(os.path.abspath(script)), "locale.mjs")
    program = ("import fs from 'node:fs';\n"
               "import { localeSeparatorText } from " + json.dumps(pathlib.Path(locale).as_uri()) + ";\n"
               "const names = JSON.parse(fs.readFileSync(0, 'utf8'));\n"
               "process.stdout.write(JSON.stringify(names.map((n) => localeSeparatorText({ LC_ALL: n }))));\n")
    result = subprocess.run(node[:-1] + ["--input-type=module", "-e", program], input=json.dumps(names).encode(),
                            capture_output=True, env=clean_environment(), check=True)
    separators = json.loads(result.stdout)
    if len(separators) != len(names):
        raise Mismatch(f"locale.mjs gave {len(separators)} separators for {len(names)} names")
    return separators


def main():
    argv = sys.argv[1:]
    options = {"--systems": 10000, "--seed": 1, "--chunk": 2000, "--light": 0, "--jobs": 2}
    while argv and argv[0] in options:
        options[argv[0]] = int(argv[1])
        argv = argv[2:]
    if "--" not in argv or argv.index("--") in (0, len(argv) - 1):
        print(__doc__, file=sys.stderr)
        return 2
    split = argv.index("--")
    native, node = argv[:split], argv[split + 1:]
    global pool
    pool = ThreadPoolExecutor(max_workers=max(1, options["--jobs"]))
    rnd = random.Random(options["--seed"])
    try:
        variants = LIGHT_VARIANTS if options["--light"] else BATCH_VARIANTS
        systems = batches(native, node, rnd, options["--systems"], options["--chunk"], variants)
        single_systems(native, node, rnd, 20)
        planted_slips(native, node, rnd, 60)
        generated(native, node, rnd, 24)
        command_lines(native, node)
        names, differ = locales(native, node)
    except Mismatch as error:
        print(f"compare_web: {error}", file=sys.stderr)
        return 1
    print(f"compare_web: {systems} systems in batches, 20 on the command line, 60 marked tables, "
          f"24 worksheets and the command-line errors: identical")
    if differ:
        print(f"compare_web: the regional settings give another separator for {len(differ)} of {len(names)} "
              f"locale names: {' '.join(differ)}", file=sys.stderr)
        return 1
    print(f"compare_web: the regional settings' separator agrees for all {len(names)} locale names but those of "
          f"{len(KNOWN_DATA_DIFFERENCES)} locales that the two copies of CLDR disagree on")
    return 0


if __name__ == "__main__":
    sys.exit(main())
