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
const VARIANT_KEY = 'trivekta.check.variant';
// The weights the page asks `check` for (its defaults, named so that the score line's "из"
// figures are the ones the marks were given by).
export const WEIGHTS = { cells: 70, answer: 30 };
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
// The verdicts that count as errors in `check`'s report.
const ERRORS = new Set(['from_key', 'rounding', 'wrong', 'unreadable']);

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

// A cell as wide as its text, so that nothing typed is hidden (the style sets the least width).
function fit(input) {
  input.style.setProperty('--chars', String(input.value.length));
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
    // The variant code of a worksheet's task: typed, or chosen from the sheet made on the page.
    this.variant = document.getElementById('check-variant');
    this.variants = document.getElementById('check-variants');
    this.variant.value = loadTexts(VARIANT_KEY, 40).code ?? '';
    this.variant.addEventListener('input', () => {
      const code = this.variant.value.trim();
      store(VARIANT_KEY, code === '' ? null : JSON.stringify({ code }));
      this.changed();
    });
    // The answer lines x1 … xn under the table, as on the worksheet.
    this.answerBox = document.getElementById('check-answer-lines');
    this.answers = [];
  }

  // The codes of the worksheet last made on the page, offered in the variant field.
  offerVariants(codes) {
    this.variants.replaceChildren(...codes.map((code) => {
      const option = document.createElement('option');
      option.value = code;
      return option;
    }));
  }

  // A task of a worksheet to be checked: its code, and a grid of its size.
  async takeVariant(code, n) {
    this.variant.value = code;
    store(VARIANT_KEY, JSON.stringify({ code }));
    await this.resize(n);
    if (this.engine) this.changed();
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
            const input = this.entry(`c${c}r${r}`, `Строка ${r}, столбец ${shape[0][c]}`, saved[`${c},${r}`], c, r);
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
    this.headings = shape[0];
    // The answer lines: x1 = … xn = under the table, after its last cell in the typing order.
    this.answers = [];
    const lines = [];
    for (let i = 1; i <= n; i++) {
      const label = document.createElement('label');
      label.className = 'check-answer';
      const name = document.createElement('span');
      name.textContent = `x${i} =`;
      const input = this.entry(`x${i}`, `Ответ, x${i}`, saved[`x${i}`], 0, this.rows + i);
      input.dataset.answerInput = String(i);
      const mark = document.createElement('span');
      mark.className = 'mark';
      mark.setAttribute('aria-hidden', 'true');
      label.append(name, input, mark);
      lines.push(label);
      this.answers.push(input);
    }
    this.answerBox.replaceChildren(...lines);
    this.order = [...this.inputs.values(), ...this.answers];  // row by row, as the grid was built
    this.mark();
  }

  // One entry of the table or of the answer: typed row by row, and as wide as its text.
  entry(name, label, value, c, r) {
    const input = document.createElement('input');
    input.type = 'text';
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.enterKeyHint = 'next';
    input.name = name;
    input.setAttribute('aria-label', label);
    input.value = value ?? '';
    fit(input);
    input.addEventListener('input', (e) => {
      fit(input);
      // An input method's text in the making is neither marked nor moved on from: it is taken
      // when the composition ends.
      if (e.isComposing) return;
      this.changed();
      if (filledByTyping(e, input)) this.step(input, 1);
    });
    input.addEventListener('compositionend', () => this.changed());
    input.addEventListener('keydown', (e) => this.onKey(e, input, c, r));
    return input;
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

  // Every entry of the table and the answer, by the name it is stored under.
  entries() {
    return [...this.inputs, ...this.answers.map((input) => [input.name, input])];
  }

  changed() {
    for (const [, input] of this.entries()) fit(input);
    if (this.wiped) this.forgetWipe();
    this.note.textContent = '';
    const saved = {};
    for (const [key, input] of this.entries()) if (input.value !== '') saved[key] = input.value;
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
    for (const [key, input] of this.entries()) if (input.value !== '') entries[key] = input.value;
    this.wiped = { n: this.n, entries };
    for (const [, input] of this.entries()) {
      input.value = '';
      fit(input);
    }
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
    for (const [key, input] of this.entries()) input.value = Object.hasOwn(wiped.entries, key) ? wiped.entries[key] : '';
    this.changed();
    this.announce('Таблица возвращена');
    this.order[0]?.focus();
  }

  forgetWipe() {
    this.wiped = null;
    this.undoBox.hidden = true;
  }

  // The table in the csv layout of `check`, then the answer lines as a worksheet has them.
  csv() {
    const lines = [];
    for (let r = 1; r < this.rows; r++) {
      const row = [];
      for (let c = 1; c < this.columns; c++) row.push(csvField(this.inputs.get(`${c},${r}`)?.value ?? ''));
      lines.push(row.join(';'));
    }
    for (const input of this.answers) if (input.value.trim() !== '') lines.push(`${input.name}=;${csvField(input.value)}`);
    return `${lines.join('\n')}\n`;
  }

  resetMarks() {
    for (const input of [...this.inputs.values(), ...this.answers]) {
      const holder = input.closest('td') ?? input.parentElement;
      holder.classList.remove(...[...holder.classList].filter((c) => c.startsWith('v-')));
      delete holder.dataset.verdict;
      input.nextSibling.textContent = '';
      input.removeAttribute('aria-description');
      input.removeAttribute('aria-invalid');
    }
    this.body.querySelectorAll('[data-es-row]').forEach((td) => { td.textContent = ''; td.className = 'es-flag'; });
  }

  // A cell, an answer line or a flagged row gets its verdict's colour, mark and words.
  showVerdict(input, verdict) {
    const holder = input.closest('td') ?? input.parentElement;
    const [glyph, word] = VERDICTS[verdict] ?? ['', verdict];
    holder.classList.add(`v-${verdict}`);
    holder.dataset.verdict = verdict;
    input.nextSibling.textContent = glyph;
    input.setAttribute('aria-description', word);
    if (INVALID.has(verdict)) input.setAttribute('aria-invalid', 'true');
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
    const separator = this.getSeparator();
    const result = await this.engine.check(this.csv(), separator, n, this.variant.value.trim(), WEIGHTS);
    if (id !== this.markCount) return;  // a later change is being marked
    this.resetMarks();
    this.report.dataset.marked = String(id);
    if (!result || result.failure) {
      this.say(result?.failure ?? 'Таблицу не удалось прочитать.');
      return;
    }
    for (const v of result.verdicts ?? []) {
      const input = this.inputs.get(`${v.cell[0]},${v.cell[1]}`);
      if (input) this.showVerdict(input, v.verdict);
    }
    for (const a of result.answers ?? []) {
      const input = this.answers[a.x - 1];
      if (input) this.showVerdict(input, a.verdict);
    }
    for (const row of result.rows ?? []) {
      const td = this.body.querySelector(`[data-es-row="${row.row}"]`);
      if (!td || !row.checked) continue;
      td.textContent = row.flagged ? `${row.e_minus_s} ⚑` : row.e_minus_s;
      td.classList.toggle('flagged', Boolean(row.flagged));
      if (row.flagged) td.setAttribute('aria-label', `E − S = ${row.e_minus_s}, больше допустимого ${row.bound}`);
      else td.removeAttribute('aria-label');
    }
    this.say(...this.reportLines(result, separator));
    this.report.lastChild.className = 'score';
  }

  // The words of `check`'s text report, line by line, put together from its json: what was read
  // otherwise than written, the counts, the answer, the first error, the control sums and the
  // score with its parts. The numbers are the tool's; the page only writes them down.
  reportLines(result, separator) {
    const lines = [...(result.notes ?? [])];
    const counts = result.counts ?? {};
    const cells = Object.keys(VERDICTS).reduce((sum, key) => sum + (counts[key] ?? 0), 0);
    lines.push(`Клеток: ${cells}. ${Object.entries(VERDICTS).map(([key, [, word]]) => `${word}: ${counts[key] ?? 0}`).join(', ')}.`);

    const answers = result.answers ?? [];
    const word = (verdict) => VERDICTS[verdict]?.[1] ?? verdict;
    lines.push(`Ответ:${answers.map((a) => {
      let text = ` x${a.x} ${a.student === '' ? '—' : a.student} — ${word(a.verdict)}`;
      if (a.verdict === 'carried' && !a.near_exact) text += `, но не ближе 0,0001 к точному решению ${a.exact} — без баллов`;
      if (a.verdict !== 'correct') {
        text += ` (в ключе ${a.expected}`;
        if (a.verdict !== 'missing' && a.verdict !== 'unreadable' && a.carried !== a.expected) text += `, по вашим числам ${a.carried}`;
        text += ')';
      }
      return text;
    }).join(';')}.`);

    const blank = counts.missing ?? 0;
    const blankAnswers = answers.filter((a) => a.verdict === 'missing').length;
    const answerFault = answers.some((a) => ERRORS.has(a.verdict));
    const first = result.first_error;
    if (!first) {
      if (answerFault) lines.push('В клетках ошибок нет, ошибка в ответе.');
      else if (blank === 0 && blankAnswers === 0) lines.push('Ошибок нет.');
      else lines.push(`Ошибок в заполненных клетках нет, но не заполнено клеток: ${blank}${blankAnswers > 0 ? `, строк ответа: ${blankAnswers}` : ''}.`);
    } else {
      const [c, r] = first.cell;
      // Rows 1 to n hold the system itself: a slip there is a number copied wrong.
      const givenCell = r <= this.n && c <= this.n + 1;
      let line = `Первая ошибка: строка ${r}, столбец ${this.headings[c]} (` +
        `${givenCell && first.verdict === 'wrong' ? 'коэффициент системы переписан неверно' : word(first.verdict)}). `;
      if (first.verdict !== 'unreadable' && !givenCell) line += `${first.hint}. `;
      line += `${givenCell ? 'В задании' : 'В ключе'} ${first.expected}, у вас ${first.student}`;
      if (first.verdict === 'from_key' && first.carried) line += `, по вашим числам ${first.carried}`;
      lines.push(`${line}.`);
      if (blank > 0) lines.push(`Не заполнено клеток: ${blank}.`);
    }

    const rows = result.rows ?? [];
    const blockB = (row) => row > this.rows - 1 - this.n;
    const flagged = rows.filter((row) => row.checked && row.flagged).map((row) =>
      `строка ${row.row}${blockB(row.row) ? ': x̄ − (x + 1) = ' : ': E − S = '}${row.e_minus_s}, округление объясняет до ${row.bound}`);
    const notMade = rows.filter((row) => !row.checked).map((row) =>
      `${row.row} (${row.why === 'blank' ? 'E или S не заполнены' : 'ведущий элемент равен нулю'})`);
    const score = result.score ?? {};
    if (flagged.length > 0) {
      lines.push(`Контрольные суммы не сходятся сверх округления (впервые в строке ${score.first_flagged_row}, ` +
        `расхождение оставлено): ${flagged.join('; ')}.`);
    } else if (rows.some((row) => row.checked)) {
      lines.push('Контрольные суммы: расхождений E и S сверх округления нет.');
    }
    if (notMade.length > 0) lines.push(`Контрольная проверка не сделана в строках ${notMade.join(', ')}.`);

    // The tool's points come to a tenth, with a point; written with the page's separator.
    const points = (x) => String(x).replace('.', separator);
    let scoreLine = `Баллы: ${score.total} из ${points(WEIGHTS.cells + WEIGHTS.answer)} (клетки ${points(score.cells)} из ` +
      `${points(WEIGHTS.cells)}, ответ ${points(score.answer)} из ${points(WEIGHTS.answer)}`;
    if (score.control_penalty > 0) scoreLine += `, за несошедшиеся контрольные суммы (строк: ${flagged.length}) −${points(score.control_penalty)}`;
    lines.push(`${scoreLine}).`);
    return lines;
  }

  say(...paragraphs) {
    this.report.replaceChildren(...paragraphs.map((text) => {
      const p = document.createElement('p');
      p.textContent = text;
      return p;
    }));
  }
}
