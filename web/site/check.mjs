// "Проверить мою таблицу": the student's own calculation table, typed or pasted into an empty grid
// of the table's shape for 2 to 9 equations, marked cell by cell by `trivekta-table check` as they
// go. The entries of each size stay in local storage until the student clears them.
//
// Typing goes row by row, as on paper: Enter, or a cell filled with a number of four decimals,
// moves on to the next cell; the arrows move between cells as well. A whole table pasted (the
// tool's text or csv, the page's own copy, a spreadsheet's, with or without headings) is read
// by the tool's check reader, not here.
import { EXAMPLE } from './fields.mjs';
import { loadChoice, loadTexts, store } from './storage.mjs';

const STORE_KEY = 'trivekta.check';
const SIZE_KEY = 'trivekta.check.size';
const SIZES = ['2', '3', '4', '5', '6', '7', '8', '9'];
// Longer than any number a student types in a cell: such an entry was not typed here.
const MAX_ENTRY = 200;

// Where a table of n equations keeps its entries (three equations where they always were).
function storeKey(n) {
  return n === 3 ? STORE_KEY : `${STORE_KEY}.${n}`;
}

// A system of n equations that the scheme solves to the end: 2 on the diagonal, 1 elsewhere. Its
// table has the cells of every complete solve of that size.
function shapeSystem(n) {
  return Array.from({ length: n * (n + 1) }, (_, k) => (k % (n + 1) === Math.floor(k / (n + 1)) ? '2' : '1'));
}
// Every verdict of `check`, in its order, with the mark and the words of its text report.
const VERDICTS = {
  correct: ['✓', 'верно'],
  carried: ['→', 'верно по своим числам'],
  from_key: ['↯', 'верно, но не из ваших чисел'],
  rounding: ['≈', 'ошибка округления'],
  wrong: ['✗', 'неверно'],
  unreadable: ['⌧', 'не число'],
  missing: ['?', 'не заполнено'],
};
// The verdicts that say a number is not the student's own right one.
const INVALID = new Set(['from_key', 'wrong', 'unreadable']);

// A cell is filled when its fourth decimal has just been typed at its end: the table's numbers
// are written with four ("-123,9005"). Only a typed digit at the end moves on, so an edit in the
// middle, a deletion or a longer number being written (a fifth decimal typed after a move back)
// keeps the focus where the student is.
const FILLED = /^[-−]?\d+[.,]\d{4}$/;

function filledByTyping(event, input) {
  return event.inputType === 'insertText' && /^\d$/.test(event.data ?? '') &&
    input.selectionStart === input.value.length && input.selectionEnd === input.value.length &&
    FILLED.test(input.value);
}

function csvField(text) {
  return /[";\n\r]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

export class CheckScreen {
  constructor({ engineReady, getSeparator, getFields, announce }) {
    this.engineReady = engineReady;
    this.getSeparator = getSeparator;
    this.getFields = getFields;
    this.announce = announce;
    this.body = document.getElementById('check-body');
    this.report = document.getElementById('check-report');
    // What became of a paste, beside the grid where the student pasted.
    this.note = document.getElementById('check-note');
    this.inputs = new Map();  // "c,r" → input
    this.built = null;
    this.timer = 0;
    this.markCount = 0;
    this.pasteCount = 0;
    this.sizeSelect = document.getElementById('check-size');
    this.n = Number(loadChoice(SIZE_KEY, SIZES) ?? '3');
    this.sizeSelect.value = String(this.n);
    this.sizeSelect.addEventListener('change', () => {
      if (SIZES.includes(this.sizeSelect.value)) this.resize(Number(this.sizeSelect.value));
    });
    // Wiping asks first, inside the page (some phone browsers block window.confirm), and can be
    // undone until the table is edited again.
    this.wipeBox = document.getElementById('check-wipe');
    this.undoBox = document.getElementById('check-undo');
    this.clearButton = document.getElementById('check-clear');
    this.clearButton.addEventListener('click', () => this.askWipe());
    document.getElementById('check-wipe-yes').addEventListener('click', () => this.clear());
    document.getElementById('check-wipe-no').addEventListener('click', () => this.closeWipe(true));
    this.wipeBox.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') this.closeWipe(true);
    });
    document.getElementById('check-undo-button').addEventListener('click', () => this.undo());
    this.wiped = null;
    document.getElementById('check-from-fields').addEventListener('click', () => this.fromFields());
  }

  // The grid's shape is the table of a complete solve: the headings and the cells it writes.
  async shown() {
    this.wanted = true;
    if (!this.built) this.rebuild();
    await this.built;
  }

  // A grid that fails to build says so, and is built again when asked for.
  rebuild() {
    const built = this.engineReady.then((engine) => this.build(engine)).catch((error) => {
      this.gridSize = undefined;
      if (this.built === built) this.built = null;
      this.say(`Таблицу не удалось построить: ${error?.message ?? error}`);
    });
    this.built = built;
  }

  // Another size: the grid of that size, with the entries kept for it.
  async resize(n) {
    if (n === this.n && n === this.gridSize) return;
    this.n = n;
    this.sizeSelect.value = String(n);
    store(SIZE_KEY, n === 3 ? null : String(n));
    if (!this.wanted) return;
    await this.built;
    this.rebuild();
    await this.built;
  }

  async build(engine) {
    this.engine = engine;
    const n = this.n;
    const shape = (await engine.solve(n === 3 ? EXAMPLE : shapeSystem(n), ',')).cells;
    if (n !== this.n) return;  // resized while the shape was on its way
    this.gridSize = n;
    this.rows = shape.length;
    this.columns = shape[0].length;
    this.body.replaceChildren();
    this.inputs.clear();
    const saved = loadTexts(storeKey(n), MAX_ENTRY);
    for (let r = 0; r < this.rows; r++) {
      const tr = document.createElement('tr');
      for (let c = 0; c < this.columns; c++) {
        let cell;
        if (r === 0 || c === 0) {
          cell = document.createElement(r === 0 && c === 0 ? 'td' : 'th');
          if (r === 0 && c > 0) cell.scope = 'col';
          if (c === 0 && r > 0) cell.scope = 'row';
          cell.textContent = shape[r][c];
          if (r === 0 && c === 0) cell.className = 'corner';
          if (c === 0 && r > 0) {
            // The row's number in sight: the report's hints name rows by it.
            const number = document.createElement('span');
            number.className = 'row-no';
            number.setAttribute('aria-hidden', 'true');
            number.textContent = String(r);
            const name = document.createElement('span');
            name.className = 'visually-hidden';
            name.textContent = ` строка ${r}`;
            cell.append(number, name);
          }
        } else {
          cell = document.createElement('td');
          if (shape[r][c] !== '') {
            const input = document.createElement('input');
            input.type = 'text';
            input.autocomplete = 'off';
            input.spellcheck = false;
            input.enterKeyHint = 'next';
            input.name = `c${c}r${r}`;
            input.setAttribute('aria-label', `Строка ${r}, столбец ${shape[0][c]}`);
            input.value = Object.hasOwn(saved, `${c},${r}`) ? saved[`${c},${r}`] : '';
            input.addEventListener('input', (e) => {
              this.changed();
              if (filledByTyping(e, input)) this.step(input, 1);
            });
            input.addEventListener('keydown', (e) => this.onKey(e, input, c, r));
            input.addEventListener('paste', (e) => this.paste(e, c, r));
            const mark = document.createElement('span');
            mark.className = 'mark';
            mark.setAttribute('aria-hidden', 'true');
            cell.append(input, mark);
            this.inputs.set(`${c},${r}`, input);
          }
        }
        cell.dataset.cell = `${c},${r}`;
        tr.append(cell);
      }
      // E − S of the student's numbers, the rows that have both (4 to 9 of three equations).
      const flag = document.createElement('td');
      flag.className = 'es-flag';
      flag.dataset.esRow = String(r);
      if (r === 0) {
        const th = document.createElement('th');
        th.scope = 'col';
        th.textContent = 'E − S';
        tr.append(th);
      } else {
        tr.append(flag);
      }
      this.body.append(tr);
    }
    this.order = [...this.inputs.values()];  // row by row, as the grid was built
    this.mark();
  }

  // The cell `by` places after (or before) `input` in the row-by-row order; at the ends nothing.
  step(input, by) {
    const next = this.order[this.order.indexOf(input) + by];
    if (next) {
      next.focus();
      next.select();
    }
  }

  // The nearest cell of column c above or below row r (the grid has gaps in each column).
  vertical(c, r, by) {
    for (let row = r + by; row > 0 && row < this.rows; row += by) {
      const input = this.inputs.get(`${c},${row}`);
      if (input) return input;
    }
    return null;
  }

  onKey(event, input, c, r) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.isComposing) return;
    const atStart = input.selectionStart === 0 && input.selectionEnd === 0;
    const atEnd = input.selectionStart === input.value.length && input.selectionEnd === input.value.length;
    let target = null;
    if (event.key === 'Enter') {
      event.preventDefault();
      this.step(input, event.shiftKey ? -1 : 1);
      return;
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      target = this.vertical(c, r, event.key === 'ArrowUp' ? -1 : 1);
    } else if (event.key === 'ArrowLeft' && atStart) {
      target = this.order[this.order.indexOf(input) - 1];
    } else if (event.key === 'ArrowRight' && atEnd) {
      target = this.order[this.order.indexOf(input) + 1];
    }
    if (!target) return;
    event.preventDefault();
    target.focus();
    target.select();
  }

  separatorChanged() {
    if (this.engine) this.mark();
  }

  changed() {
    if (this.wiped) this.forgetWipe();
    this.note.textContent = '';
    const saved = {};
    for (const [key, input] of this.inputs) if (input.value !== '') saved[key] = input.value;
    store(storeKey(this.n), Object.keys(saved).length === 0 ? null : JSON.stringify(saved));
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.mark(), 150);
  }

  // A whole table (the tool's text or csv output, the page's copy, a spreadsheet's, with or
  // without its headings and row labels) is read by the tool's check reader and fills the grid of
  // its size, each cell in its place. A block of a spreadsheet that is not a whole table lands
  // from the cell pasted into, cell for cell (tab-separated, one row a line). A single text is
  // the browser's own paste.
  async paste(event, c0, r0) {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (!/[\t\n]/.test(text.replace(/\r?\n$/, ''))) return;
    event.preventDefault();
    const id = ++this.pasteCount;
    let read;
    try {
      read = await this.engine.readTable(text);
    } catch {
      read = { error: 'текст слишком велик или модуль не справился с ним' };
    }
    if (id !== this.pasteCount) return;
    if (read?.cells) {
      const n = read.cells[0].length - 5;
      if (n !== this.n) await this.resize(n);
      for (const [key, input] of this.inputs) {
        const [c, r] = key.split(',').map(Number);
        input.value = read.cells[r]?.[c] ?? '';
      }
      this.changed();
      this.note.textContent = 'Таблица вставлена.';
      return;
    }
    if (text.includes('\t')) {
      const lines = text.replace(/\r/g, '').replace(/\n$/, '').split('\n');
      lines.forEach((line, i) => {
        line.split('\t').forEach((value, j) => {
          const input = this.inputs.get(`${c0 + j},${r0 + i}`);
          if (input) input.value = value.trim();
        });
      });
      this.changed();
      return;
    }
    this.note.textContent = `Вставленный текст не прочитан как таблица: ${read?.error ?? 'причина неизвестна'}. ` +
      'Вставьте таблицу целиком (с заголовками или без) или столбцы через табуляцию.';
  }

  // The system of the solve screen's fields, in a grid of its size.
  async fromFields() {
    const texts = this.getFields();
    let n = 2;
    while (n < 9 && n * (n + 1) < texts.length) n++;
    if (n * (n + 1) !== texts.length) return;
    await this.resize(n);
    for (let i = 0; i < n; i++) {
      for (let j = 0; j <= n; j++) {
        const input = this.inputs.get(`${j + 1},${i + 1}`);
        if (input) input.value = texts[i * (n + 1) + j];
      }
    }
    this.changed();
  }

  askWipe() {
    this.undoBox.hidden = true;
    this.wipeBox.hidden = false;
    this.clearButton.setAttribute('aria-expanded', 'true');
    document.getElementById('check-wipe-no').focus();
  }

  closeWipe(refocus) {
    this.wipeBox.hidden = true;
    this.clearButton.setAttribute('aria-expanded', 'false');
    if (refocus) this.clearButton.focus();
  }

  // Wiped: the entries are kept in memory for "Вернуть" until the table is edited again.
  clear() {
    this.closeWipe(false);
    const entries = {};
    for (const [key, input] of this.inputs) if (input.value !== '') entries[key] = input.value;
    this.wiped = { n: this.n, entries };
    for (const input of this.inputs.values()) input.value = '';
    store(storeKey(this.n), null);
    this.mark();
    this.undoBox.hidden = false;
    document.getElementById('check-undo-button').focus();
    this.announce('Таблица стёрта. Её можно вернуть.');
  }

  async undo() {
    const wiped = this.wiped;
    if (!wiped) return;
    this.forgetWipe();
    if (wiped.n !== this.n) await this.resize(wiped.n);
    for (const [key, input] of this.inputs) input.value = Object.hasOwn(wiped.entries, key) ? wiped.entries[key] : '';
    this.changed();
    this.announce('Таблица возвращена');
    this.order[0]?.focus();
  }

  forgetWipe() {
    this.wiped = null;
    this.undoBox.hidden = true;
  }

  csv() {
    const lines = [];
    for (let r = 1; r < this.rows; r++) {
      const row = [];
      for (let c = 1; c < this.columns; c++) row.push(csvField(this.inputs.get(`${c},${r}`)?.value ?? ''));
      lines.push(row.join(';'));
    }
    return `${lines.join('\n')}\n`;
  }

  resetMarks() {
    for (const input of this.inputs.values()) {
      input.closest('td').className = '';
      input.nextSibling.textContent = '';
      input.removeAttribute('aria-description');
      input.removeAttribute('aria-invalid');
    }
    this.body.querySelectorAll('[data-es-row]').forEach((td) => { td.textContent = ''; td.className = 'es-flag'; });
  }

  async mark() {
    const id = ++this.markCount;
    const n = this.n;
    const givenRows = Array.from({ length: n }, (_, i) => i + 1);
    const given = givenRows.some((r) => [...this.inputs].some(([k, input]) => k.endsWith(`,${r}`) && input.value.trim() !== ''));
    if (!given) {
      this.resetMarks();
      this.say(`Впишите систему в строки 1–${n} (или возьмите её из полей решения).`);
      return;
    }
    const result = await this.engine.check(this.csv(), this.getSeparator(), n);
    if (id !== this.markCount) return;  // a later change is being marked
    this.resetMarks();
    if (!result || result.failure) {
      this.say(result?.failure ?? 'Таблицу не удалось прочитать.');
      return;
    }
    for (const v of result.verdicts ?? []) {
      const input = this.inputs.get(`${v.cell[0]},${v.cell[1]}`);
      if (!input) continue;
      const [glyph, word] = VERDICTS[v.verdict] ?? ['', v.verdict];
      input.closest('td').className = `v-${v.verdict}`;
      input.closest('td').dataset.verdict = v.verdict;
      input.nextSibling.textContent = glyph;
      input.setAttribute('aria-description', word);
      if (INVALID.has(v.verdict)) input.setAttribute('aria-invalid', 'true');
    }
    for (const row of result.rows ?? []) {
      const td = this.body.querySelector(`[data-es-row="${row.row}"]`);
      if (!td) continue;
      td.textContent = row.flagged ? `${row.e_minus_s} ⚑` : row.e_minus_s;
      td.classList.toggle('flagged', Boolean(row.flagged));
      if (row.flagged) td.setAttribute('aria-label', `E − S = ${row.e_minus_s}, больше допустимого ${row.bound}`);
      else td.removeAttribute('aria-label');
    }
    const counts = result.counts ?? {};
    const summary = Object.entries(VERDICTS).map(([key, [, word]]) => `${word}: ${counts[key] ?? 0}`).join(', ');
    const parts = [summary];
    const first = result.first_error;
    if (first) {
      const word = VERDICTS[first.verdict]?.[1] ?? first.verdict;
      parts.push(`Первая ошибка (${word}): ${first.hint}. В ключе ${first.expected}, у вас ${first.student || 'пусто'}.`);
    } else if (counts.missing) {
      parts.push('Ошибок в заполненных клетках нет.');
    } else {
      parts.push('Ошибок нет.');
    }
    const flagged = (result.rows ?? []).filter((r) => r.flagged).map((r) => r.row);
    if (flagged.length) parts.push(`E − S больше допустимого в строках ${flagged.join(', ')}.`);
    this.say(...parts);
  }

  say(...paragraphs) {
    this.report.replaceChildren(...paragraphs.map((text) => {
      const p = document.createElement('p');
      p.textContent = text;
      return p;
    }));
  }
}
