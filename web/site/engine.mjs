// Everything the page knows about a system comes from trivekta-table itself, run in memory: the
// page passes the same arguments as a person at a terminal would and shows what the tool's JSON
// (or, for worksheets, its HTML) says. Nothing here computes a number or reads the tool's prose.

// The tool reads an argument that begins with "-" and a letter as an option; "--" makes every
// field text a field text, whatever the student pasted.
function fieldArgs(fields) {
  return ['--', ...fields];
}

function firstJson(stdout) {
  const line = stdout.split('\n').find((l) => l.startsWith('{'));
  return line === undefined ? null : JSON.parse(line);
}

// The largest --count of `generate --size n`, which is also the last task a variant code of n
// equations names. The page keeps its sheet count within it; the page's tests hold this table to
// the tool (the count is accepted, one more is refused).
const MAX_SHEETS = { 2: 5000, 3: 4000, 4: 2000, 5: 1000, 6: 600, 7: 300, 8: 200, 9: 120 };

export function maxSheets(n) {
  return MAX_SHEETS[n] ?? 1;
}

export function createEngine(runTool, readTable) {
  return {
    // The json of `trivekta-table --format json --explain --exact`: the table, the answer, the
    // box's text, each cell's hint, the answer lines' hints and the exact solution, in one run.
    async solve(fields, separator) {
      const r = await runTool(['--format', 'json', '--explain', '--exact', '--separator', separator, ...fieldArgs(fields)], '');
      const result = firstJson(r.stdout);
      if (result === null) throw new Error(r.stderr.trim() || `trivekta-table: status ${r.status}`);
      return result;
    },

    // Whether the tool takes a system of n equations (n·(n+1) field texts).
    async takesSize(n) {
      const fields = Array.from({ length: n * (n + 1) }, (_, i) => String(i + 1));
      const r = await runTool(['--format', 'json', '--separator', ',', ...fieldArgs(fields)], '');
      return r.status !== 2;
    },

    // The json of `trivekta-table check --format json` for a table in the csv layout (with its
    // answer lines), of `size` equations when given, against the task of `variant` when given,
    // scored with `weights` ({cells, answer}: the points of the cells and of the answer lines).
    async check(csvText, separator, size, variant = '', weights = null) {
      const sizeArgs = size ? ['--size', String(size)] : [];
      const variantArgs = variant ? ['--variant', variant] : [];
      const weightArgs = weights ? ['--cell-points', String(weights.cells), '--answer-points', String(weights.answer)] : [];
      const r = await runTool(['check', '--format', 'json', '--separator', separator, ...sizeArgs, ...variantArgs, ...weightArgs, '-'], csvText);
      if (r.status === 2) return { failure: r.stderr.trim() };
      return firstJson(r.stdout);
    },

    // A pasted table as the tool's check reads it: {cells: rows of texts in the program's table's
    // places, heading_row, heading_column} or {error: the reader's Russian message}. A runtime
    // without the module's reader (the test server's stand-in) says that it cannot.
    async readTable(text) {
      if (!readTable) return { error: 'в этой сборке страницы таблицу целиком вставить нельзя' };
      return readTable(text);
    },

    // The worksheet of `generate --format html` (codes, rules, tasks, blank tables, key) as the
    // tool writes it; a refusal throws with the tool's message.
    async worksheet({ count, seed, size = 3, decimals, range, blankTables = false }, separator) {
      const r = await runTool(['generate', '--count', String(count), '--seed', String(seed), '--size', String(size),
        '--decimals', String(decimals), '--range', String(range), '--separator', separator, '--format', 'html',
        ...(blankTables ? ['--blank-tables'] : [])], '');
      if (r.status !== 0) throw new Error(r.stderr.trim());
      return r.stdout;
    },
  };
}
