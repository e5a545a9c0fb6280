// The calculation table in the page: a real <table> whose row 0 and column 0 are headers, the
// texts of each solve written over the earlier ones (a stopped solve leaves later cells with
// what they showed before, as the window does), and each written cell's hint shown on hover, on
// keyboard focus and on tap, and given to screen readers as the cell's description.
//
// One cell at a time is in the tab order (initially row 1, column 1); the arrow keys, Home and
// End move it, as the window's current cell moves.
//
// On a touch screen a hint first shows its short form, the formula with its numbers and the text
// written, and the whole hint on "подробнее"; it opens below the cell, or above it where the
// screen has no room below, so that the cell's row stays in sight.

export const EARLIER = ' (из предыдущего расчёта)';

// The short form of a cell's hint, cut from the tool's text (solver/cell_hint.h): after the
// cell's place, which ends at the first ": ", up to " → " and the text written; a hint without
// that arrow (a given number, a stopped cell) is all of it after the place.
//   "Строка 4 (…), столбец x2: a′12 = a12 / a11 = -2,15 / 1,14 = -1,885… → -1,8860 (дальше …)"
//   -> "a′12 = a12 / a11 = -2,15 / 1,14 = -1,885… → -1,8860"
export function shortHint(hint, text) {
  const place = hint.indexOf(': ');
  const body = place < 0 ? hint : hint.slice(place + 2);
  const written = text ? body.indexOf(` → ${text}`) : -1;
  return written < 0 ? body : body.slice(0, written + 3 + text.length);
}

export class CalcTable {
  constructor({ body, hintBox, onCopy }) {
    this.body = body;
    this.hintBox = hintBox;
    this.rows = 0;
    this.columns = 0;
    this.texts = [];
    this.hints = [];     // [r][c]: the hint of the text the cell shows, or ''
    this.earlier = [];   // [r][c]: the text is from an earlier solve
    this.fault = [];     // [r][c]: the hint explains a stop
    this.current = [1, 1];
    this.hovered = null;
    this.touch = window.matchMedia('(pointer: coarse)');
    // "подробнее" in the hint: the whole hint in place of its short form, and back ("короче").
    // The button stays where it is, with the focus a tap gave it.
    hintBox.addEventListener('click', (e) => {
      const more = e.target.closest('.hint-more');
      if (!more || !this.forms) return;
      const whole = more.getAttribute('aria-expanded') !== 'true';
      more.setAttribute('aria-expanded', String(whole));
      more.textContent = whole ? 'короче' : 'подробнее';
      this.hintBox.firstChild.textContent = whole ? this.forms.whole : this.forms.short;
      this.place(this.anchor);
    });
    body.addEventListener('keydown', (e) => this.onKey(e, onCopy));
    this.quietFocus = false;
    body.addEventListener('focusin', (e) => {
      // Focus that the page moves (after a solve) does not open a hint; the student's does.
      if (this.quietFocus) {
        this.quietFocus = false;
        return;
      }
      this.showHintFor(e.target.closest('[data-cell]'));
    });
    // A hint belongs where it was opened: it goes when anything scrolls.
    window.addEventListener('scroll', () => this.hideHint(), { capture: true, passive: true });
    // A tap on "подробнее" leaves the cell for the hint: the hint stays.
    const intoHint = (e) => e.relatedTarget && hintBox.contains(e.relatedTarget);
    body.addEventListener('focusout', (e) => { if (!this.hovered && !intoHint(e)) this.hideHint(); });
    hintBox.addEventListener('focusout', (e) => {
      if (!e.relatedTarget || (!hintBox.contains(e.relatedTarget) && !body.contains(e.relatedTarget))) this.hideHint();
    });
    // Hover opens a hint only once the pointer has moved since the table was written: a table
    // that appears (or scrolls) under a resting pointer gets mouse events too.
    this.hoverArmed = false;
    this.pointer = null;
    // (The mouseover of a move comes before its mousemove: both note where the pointer is.)
    const track = (e) => {
      if (!this.pointer || e.clientX !== this.pointer[0] || e.clientY !== this.pointer[1]) this.hoverArmed = true;
      this.pointer = [e.clientX, e.clientY];
    };
    document.addEventListener('mousemove', track, { capture: true, passive: true });
    body.addEventListener('mouseover', (e) => {
      track(e);
      // A touch screen has no hover: the mouse events a tap brings (and those sent when the hint
      // changes size under a finger that has gone) would open the hint of another cell.
      if (this.touch.matches || !this.hoverArmed) return;
      const cell = e.target.closest('[data-cell]');
      if (cell && cell !== this.hovered) {
        this.hovered = cell;
        this.showHintFor(cell);
      }
    });
    body.addEventListener('mouseleave', (e) => {
      if (intoHint(e)) return;
      this.hovered = null;
      const focused = document.activeElement?.closest?.('[data-cell]');
      if (focused && this.body.contains(focused)) this.showHintFor(focused); else this.hideHint();
    });
    body.addEventListener('click', (e) => {
      const cell = e.target.closest('[data-cell]');
      if (!cell) return;
      const again = document.activeElement === cell;
      this.moveTo(cell, true);
      // A second tap on the current cell opens its hint again (focus opens it the first time).
      if (again) this.showHintFor(cell);
    });
  }

  shape(rows, columns) {
    if (rows === this.rows && columns === this.columns) return;
    this.rows = rows;
    this.columns = columns;
    const grid = (v) => Array.from({ length: rows }, () => Array(columns).fill(v));
    this.texts = grid('');
    this.hints = grid('');
    this.headingHints = grid('');
    this.earlier = grid(false);
    this.fault = grid(false);
    this.current = [1, 1];
    this.body.replaceChildren();
    for (let r = 0; r < rows; r++) {
      const tr = document.createElement('tr');
      for (let c = 0; c < columns; c++) {
        let cell;
        if (r === 0 && c === 0) {
          cell = document.createElement('td');
          cell.className = 'corner';
        } else if (r === 0 || c === 0) {
          cell = document.createElement('th');
          cell.scope = r === 0 ? 'col' : 'row';
        } else {
          cell = document.createElement('td');
        }
        cell.dataset.cell = `${c},${r}`;
        cell.tabIndex = c === 1 && r === 1 ? 0 : -1;
        const text = document.createElement('span');
        text.className = 't';
        cell.append(text);
        if (c === 0 && r > 0) {
          // The block label alone ("A1") or nothing would not say which row a reader is in; the
          // number in sight is the one the hints name.
          const number = document.createElement('span');
          number.className = 'row-no';
          number.setAttribute('aria-hidden', 'true');
          number.textContent = String(r);
          const name = document.createElement('span');
          name.className = 'visually-hidden';
          name.textContent = ` строка ${r}`;
          cell.append(number, name);
        }
        tr.append(cell);
      }
      this.body.append(tr);
    }
  }

  cellElement(c, r) {
    return this.body.rows[r]?.cells[c] ?? null;
  }

  // One solve's json: its headings and block labels, and the cells its "explain" lists as written
  // (a stopped solve's faulted cell has no text and keeps what it showed).
  write(result) {
    const cells = result.cells;
    this.hoverArmed = false;
    this.shape(cells.length, cells[0].length);
    const writtenNow = new Set();
    const set = (c, r, text) => {
      this.texts[r][c] = text;
      this.cellElement(c, r).firstChild.textContent = text;
      writtenNow.add(`${c},${r}`);
    };
    for (let c = 1; c < this.columns; c++) if (cells[0][c] !== '') set(c, 0, cells[0][c]);
    for (let r = 1; r < this.rows; r++) if (cells[r][0] !== '') set(0, r, cells[r][0]);
    for (const entry of result.explain ?? []) {
      const [c, r] = entry.cell;
      if (entry.text !== null && entry.text !== undefined) set(c, r, entry.text);
    }
    // Hints: those of cells written now are the tool's; an earlier text keeps its hint, marked; an
    // earlier stop's explanation goes with the stop.
    for (let r = 1; r < this.rows; r++) {
      for (let c = 1; c < this.columns; c++) {
        if (writtenNow.has(`${c},${r}`)) {
          this.earlier[r][c] = false;
          this.hints[r][c] = '';
        } else if (this.fault[r][c]) {
          this.hints[r][c] = '';
        } else if (this.texts[r][c] !== '') {
          this.earlier[r][c] = true;
        }
        this.fault[r][c] = false;
      }
    }
    for (const entry of result.explain ?? []) {
      const [c, r] = entry.cell;
      this.hints[r][c] = entry.hint ?? '';
      this.fault[r][c] = Boolean(entry.fault);
      this.earlier[r][c] = false;
    }
    for (const { cell: [c, r], hint } of result.headings ?? []) this.headingHints[r][c] = hint;
    this.applyHints();
  }

  hintOf(c, r) {
    if (r === 0 || c === 0) return this.headingHints[r]?.[c] ?? '';
    const hint = this.hints[r]?.[c] ?? '';
    if (hint === '') return '';
    return this.earlier[r][c] ? hint + EARLIER : hint;
  }

  applyHints() {
    for (let r = 0; r < this.rows; r++) {
      for (let c = 0; c < this.columns; c++) {
        const el = this.cellElement(c, r);
        const hint = this.hintOf(c, r);
        if (hint) el.setAttribute('aria-description', hint); else el.removeAttribute('aria-description');
        el.classList.toggle('has-hint', hint !== '');
        el.classList.toggle('faulted', this.fault[r][c]);
      }
    }
  }

  showHintFor(cell) {
    if (!cell) return;
    const [c, r] = cell.dataset.cell.split(',').map(Number);
    const hint = this.hintOf(c, r);
    let short = '';
    if (hint && r > 0 && c > 0) {
      short = shortHint(this.hints[r][c], this.texts[r][c]);
      if (this.earlier[r][c]) short += EARLIER;
    }
    this.showText(cell, hint, short);
  }

  // The hint box by `element` with `hint` (also used by the answer lines); on a touch screen
  // `short` first, when given.
  showText(element, hint, short = '') {
    if (!hint) {
      this.hideHint();
      return;
    }
    this.anchor = element;
    this.forms = null;
    if (short && short !== hint && this.touch.matches) {
      const text = document.createElement('span');
      text.className = 'hint-text';
      text.textContent = short;
      const more = document.createElement('button');
      more.type = 'button';
      more.className = 'hint-more';
      more.setAttribute('aria-expanded', 'false');
      more.textContent = 'подробнее';
      this.forms = { short, whole: hint };
      this.hintBox.replaceChildren(text, ' ', more);
    } else {
      this.hintBox.textContent = hint;
    }
    this.hintBox.hidden = false;
    this.place(element);
  }

  // Below the cell, or above it when the screen has no room below but has above: never over the
  // cell's row. Fixed to the screen (a scroll closes it anyway), so that nothing on the page moves
  // or scrolls when it opens or grows.
  place(cell) {
    if (!cell || this.hintBox.hidden) return;
    const rect = cell.getBoundingClientRect();
    const width = this.hintBox.offsetWidth;
    const height = this.hintBox.offsetHeight;
    const left = Math.max(4, Math.min(rect.left, window.innerWidth - width - 4));
    const below = rect.bottom + 4 + height <= window.innerHeight || rect.top - 4 - height < 0;
    this.hintBox.style.left = `${left}px`;
    this.hintBox.style.top = `${below ? rect.bottom + 4 : rect.top - 4 - height}px`;
    this.hintBox.dataset.side = below ? 'below' : 'above';
  }

  hideHint() {
    this.hintBox.hidden = true;
    this.forms = null;
  }

  moveTo(cell, focus) {
    const [c, r] = cell.dataset.cell.split(',').map(Number);
    this.cellElement(this.current[0], this.current[1]).tabIndex = -1;
    this.current = [c, r];
    cell.tabIndex = 0;
    if (focus) cell.focus();
  }

  // Keyboard focus to the current cell, without opening its hint.
  focusCurrent() {
    const cell = this.cellElement(this.current[0], this.current[1]);
    if (!cell) return;
    this.quietFocus = document.activeElement !== cell;
    cell.focus({ preventScroll: true });
    this.quietFocus = false;
  }

  onKey(event, onCopy) {
    // By the key's place, not its letter: under a Russian layout Ctrl+C gives the key "с".
    const copy = ((event.ctrlKey || event.metaKey) && event.code === 'KeyC') ||
      (event.ctrlKey && !event.shiftKey && event.code === 'Insert');
    if (copy) {
      event.preventDefault();
      onCopy();
      return;
    }
    if (event.key === 'Escape') {
      this.hideHint();
      return;
    }
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    let [c, r] = this.current;
    if (moves[event.key]) {
      c = Math.min(this.columns - 1, Math.max(0, c + moves[event.key][0]));
      r = Math.min(this.rows - 1, Math.max(0, r + moves[event.key][1]));
    } else if (event.key === 'Home') {
      c = 0;
    } else if (event.key === 'End') {
      c = this.columns - 1;
    } else {
      return;
    }
    event.preventDefault();
    this.moveTo(this.cellElement(c, r), true);
  }

  // The whole table as the window copies it: tab-separated lines, each ending in a newline, and
  // an HTML table of plain cells; then, after an empty line, the `appendix` lines (the answer and
  // the exact solution), one paragraph each in the HTML.
  copyTexts(appendix = []) {
    let text = this.texts.map((row) => `${row.join('\t')}\n`).join('');
    if (appendix.length > 0) text += `\n${appendix.map((line) => `${line}\n`).join('')}`;
    const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
    const html = `<table>${this.texts.map((row) => `<tr>${row.map((t) => `<td>${esc(t)}</td>`).join('')}</tr>`).join('')}</table>` +
      appendix.map((line) => `<p>${esc(line)}</p>`).join('');
    return { text, html };
  }
}
