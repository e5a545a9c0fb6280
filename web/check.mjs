// "Проверить мою таблицу": the student's own calculation table, typed or pasted into an empty grid
// of the table's shape, marked cell by cell by `trivekta-table check` as they go. The entries stay
// in local storage until the student clears them.
import { EXAMPLE } from './fields.mjs';
import { load, store } from './storage.mjs';

const STORE_KEY = 'trivekta.check';
const VERDICTS = {
  correct: ['✓', 'верно'],
  carried: ['→', 'верно по своим числам'],
  rounding: ['≈', 'ошибка округления'],
  wrong: ['✗', 'неверно'],
  missing: ['?', 'не заполнено'],
};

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
    this.inputs = new Map();  // "c,r" → input
    this.built = null;
    this.timer = 0;
    this.markCount = 0;
    document.getElementById('check-clear').addEventListener('click', () => this.clear());
    document.getElementById('check-from-fields').addEventListener('click', () => this.fromFields());
  }

  // The grid's shape is the table of a complete solve: the headings and the cells it writes.
  async shown() {
    if (!this.built) this.built = this.engineReady.then((engine) => this.build(engine));
    await this.built;
  }

  async build(engine) {
    this.engine = engine;
    const shape = (await engine.solve(EXAMPLE, ',')).cells;
    this.rows = shape.length;
    this.columns = shape[0].length;
    let saved = {};
    try {
      saved = JSON.parse(load(STORE_KEY) ?? '{}') ?? {};
    } catch {
      // An unreadable entry is dropped.
    }
    for (let r = 0; r < this.rows; r++) {
      const tr = document.createElement('tr');
      for (let c = 0; c < this.columns; c++) {
        let cell;
        if (r === 0 || c === 0) {
          cell = document.createElement(r === 0 && c === 0 ? 'td' : 'th');
          if (r === 0 && c > 0) cell.scope = 'col';
          if (c === 0 && r > 0) cell.scope = 'row';
          cell.textContent = shape[r][c];
          if (c === 0 && r > 0) {
            const name = document.createElement('span');
            name.className = 'visually-hidden';
            name.textContent = ` строка ${r}`;
            cell.append(name);
          }
        } else {
          cell = document.createElement('td');
          if (shape[r][c] !== '') {
            const input = document.createElement('input');
            input.type = 'text';
                input.autocomplete = 'off';
            input.spellcheck = false;
            input.name = `c${c}r${r}`;
            input.setAttribute('aria-label', `Строка ${r}, столбец ${shape[0][c]}`);
            input.value = saved[`${c},${r}`] ?? '';
            input.addEventListener('input', () => this.changed());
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
      // E − S of the student's numbers, rows 4 to 9.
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
    this.mark();
  }

  separatorChanged() {
    if (this.engine) this.mark();
  }

  changed() {
    const saved = {};
    for (const [key, input] of this.inputs) if (input.value !== '') saved[key] = input.value;
    store(STORE_KEY, Object.keys(saved).length === 0 ? null : JSON.stringify(saved));
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.mark(), 150);
  }

  // A block from a spreadsheet (tab-separated, one row a line) lands from the cell pasted into,
  // cell for cell; places of the grid that hold no entry take nothing.
  paste(event, c0, r0) {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (!/[\t\n]/.test(text.replace(/\n$/, ''))) return;
    event.preventDefault();
    const lines = text.replace(/\r/g, '').replace(/\n$/, '').split('\n');
    lines.forEach((line, i) => {
      line.split('\t').forEach((value, j) => {
        const input = this.inputs.get(`${c0 + j},${r0 + i}`);
        if (input) input.value = value.trim();
      });
    });
    this.changed();
  }

  fromFields() {
    const texts = this.getFields();
    if (texts.length !== 12) return;
    for (let i = 0; i < 3; i++) {
      for (let j = 0; j < 4; j++) {
        const input = this.inputs.get(`${j + 1},${i + 1}`);
        if (input) input.value = texts[i * 4 + j];
      }
    }
    this.changed();
  }

  clear() {
    for (const input of this.inputs.values()) input.value = '';
    store(STORE_KEY, null);
    this.mark();
    this.announce('Таблица стёрта');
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
    const given = [1, 2, 3].some((r) => [...this.inputs].some(([k, input]) => k.endsWith(`,${r}`) && input.value.trim() !== ''));
    if (!given) {
      this.resetMarks();
      this.say('Впишите систему в строки 1–3 (или возьмите её из полей решения).');
      return;
    }
    const result = await this.engine.check(this.csv(), this.getSeparator());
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
      if (v.verdict === 'wrong') input.setAttribute('aria-invalid', 'true');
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
