// Everything the page knows about a system comes from trivekta-table itself, run in memory: the
// page passes the same arguments as a person at a terminal would and reads the tool's JSON (and,
// for the hints, its --explain text, which carries the window's own wording). Nothing here
// computes a number.

// The tool reads an argument that begins with "-" and a letter as an option; "--" makes every
// field text a field text, whatever the student pasted.
function fieldArgs(fields) {
  return ['--', ...fields];
}

function firstJson(stdout) {
  const line = stdout.split('\n').find((l) => l.startsWith('{'));
  return line === undefined ? null : JSON.parse(line);
}

// The error box's text: the message, with a period when its last character sorts after "."
// (so "…by zero" gets one and "…!!!" or "….'" keep theirs).
export function errorBoxText(message) {
  if (message === '' || message.charCodeAt(message.length - 1) <= 46) return message;
  return `${message}.`;
}

// "17. Строка 4, столбец x2: …" → the text after the number; the list follows the order of
// the json "explain" array, one line per written cell.
function explainLines(stdout) {
  const lines = [];
  for (const line of stdout.split('\n')) {
    const m = /^(\d+)\. (.*)$/.exec(line);
    if (m && Number(m[1]) === lines.length + 1) lines.push(m[2]);
  }
  return lines;
}

// "x1 = 0,2265790551…, погрешность ответа 0,00002094491828…" after "Точное решение:".
function exactLines(stdout) {
  const out = { x: [], error: [], summary: '', singular: '' };
  const lines = stdout.split('\n');
  const start = lines.indexOf('Точное решение:');
  if (start < 0) {
    out.singular = lines.find((l) => l.startsWith('Точного решения нет')) || '';
    return out;
  }
  for (const line of lines.slice(start + 1)) {
    const m = /^x(\d+) = (.*?)(?:, погрешность ответа (.*))?$/.exec(line);
    if (m) {
      out.x.push(m[2]);
      out.error.push(m[3] || '');
    } else if (line.trim() !== '') {
      out.summary = line;
      break;
    }
  }
  return out;
}

export function createEngine(runTool) {
  return {
    // The json of `trivekta-table --format json --explain --exact`.
    async solve(fields, separator) {
      const r = await runTool(['--format', 'json', '--explain', '--exact', '--separator', separator, ...fieldArgs(fields)], '');
      const result = firstJson(r.stdout);
      if (result === null) throw new Error(r.stderr.trim() || `trivekta-table: status ${r.status}`);
      return result;
    },

    // The hint of each written cell, in the order of the json "explain", and the exact solution's
    // lines as the text output words them.
    async explain(fields, separator) {
      const r = await runTool(['--explain', '--exact', '--separator', separator, ...fieldArgs(fields)], '');
      return { cells: explainLines(r.stdout), exact: exactLines(r.stdout) };
    },

    // Whether the tool takes a system of n equations (n·(n+1) field texts).
    async takesSize(n) {
      const fields = Array.from({ length: n * (n + 1) }, (_, i) => String(i + 1));
      const r = await runTool(['--format', 'json', '--separator', ',', ...fieldArgs(fields)], '');
      return r.status !== 2;
    },

    // The json of `trivekta-table check --format json` for a table in the csv layout, of `size`
    // equations when given.
    async check(csvText, separator, size) {
      const sizeArgs = size ? ['--size', String(size)] : [];
      const r = await runTool(['check', '--format', 'json', '--separator', separator, ...sizeArgs, '-'], csvText);
      if (r.status === 2) return { failure: r.stderr.trim() };
      return firstJson(r.stdout);
    },

    // The systems of `generate`, each as its field texts.
    async generate({ count, seed, size = 3, decimals, range }, separator) {
      const r = await runTool(['generate', '--count', String(count), '--seed', String(seed), '--size', String(size),
        '--decimals', String(decimals), '--range', String(range), '--separator', separator, '--format', 'lines'], '');
      if (r.status !== 0) throw new Error(r.stderr.trim());
      return r.stdout.split('\n').filter((l) => l !== '').map((l) => l.split(';'));
    },
  };
}
