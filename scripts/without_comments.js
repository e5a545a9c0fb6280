// Writes the JavaScript module read from standard input without its comments, for the copy of
// the page's script that goes out inside index.html (its comments are a quarter of its bytes). The
// comments' places come from a real parser (Debian's node-acorn, on NODE_PATH), so that "//" in
// a string, a template or a regular expression stays as it is. A comment alone on its lines goes
// with its lines; one beside code leaves a space, or a line break where it held one (which may
// end a statement).
'use strict';
const acorn = require('acorn');

const source = require('fs').readFileSync(0, 'utf8');
const comments = [];
acorn.parse(source, {
  ecmaVersion: 'latest',
  sourceType: 'module',
  onComment: (block, text, start, end) => comments.push({ start, end }),
});
let out = '';
let at = 0;
for (const { start, end } of comments) {
  const text = source.slice(start, end);
  const lineStart = source.lastIndexOf('\n', start - 1) + 1;
  const lineEnd = source.indexOf('\n', end);
  const alone = source.slice(lineStart, start).trim() === '' &&
    source.slice(end, lineEnd === -1 ? source.length : lineEnd).trim() === '' && lineStart >= at;
  if (alone) {
    out += source.slice(at, lineStart);
    at = lineEnd === -1 ? source.length : lineEnd + 1;
  } else {
    out += source.slice(at, start) + (text.includes('\n') ? '\n' : ' ');
    at = end;
  }
}
process.stdout.write(out + source.slice(at));
