// "Листы заданий": the systems of `trivekta-table generate` for a count, a seed, a number of
// equations, decimals and a range, laid out for A4: the tasks first, then the key (each system's table and answer) from a
// new page. The browser's print makes the PDF.

const TITLE = 'Решите системы уравнений методом Гаусса (схема единственного деления)';

function el(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

// "−8,15·x₁ − 2,84·x₂ − 5,38·x₃ = 4,94": signs between the terms, as written by hand.
function equationLine(texts, n) {
  const line = el('p', undefined, 'task-equation');
  texts.slice(0, n).forEach((t, j) => {
    const negative = t.startsWith('-');
    const sign = j === 0 ? (negative ? '−' : '') : (negative ? ' − ' : ' + ');
    line.append(sign, negative ? t.slice(1) : t, '·x');
    line.append(el('sub', String(j + 1)));
  });
  line.append(' = ', texts[n].replace(/^-/, '−'));
  return line;
}

function keyTable(cells, caption) {
  const table = el('table', undefined, 'calc key');
  table.append(el('caption', caption));
  cells.forEach((row, r) => {
    const tr = el('tr');
    row.forEach((text, c) => {
      const cell = el(r === 0 && c === 0 ? 'td' : r === 0 || c === 0 ? 'th' : 'td');
      cell.append(el('span', text, 't'));
      if (r === 0 && c > 0) cell.scope = 'col';
      if (c === 0 && r > 0) {
        cell.scope = 'row';
        cell.append(el('span', ` строка ${r}`, 'visually-hidden'));
      }
      tr.append(cell);
    });
    table.append(tr);
  });
  return table;
}

export class SheetScreen {
  constructor({ engineReady, getSeparator, announce }) {
    this.engineReady = engineReady;
    this.getSeparator = getSeparator;
    this.announce = announce;
    this.sheet = document.getElementById('sheet');
    this.print = document.getElementById('sheet-print');
    document.getElementById('sheet-form').addEventListener('submit', (e) => {
      e.preventDefault();
      this.make();
    });
    this.print.addEventListener('click', () => window.print());
  }

  async make() {
    const engine = await this.engineReady;
    const form = document.getElementById('sheet-form');
    if (!form.reportValidity()) return;
    const value = (name) => Number(form.elements[name].value);
    const separator = this.getSeparator();
    let systems;
    try {
      systems = await engine.generate({ count: value('count'), seed: form.elements.seed.value.trim(), size: value('size'),
        decimals: value('decimals'), range: value('range') }, separator);
    } catch (error) {
      this.sheet.replaceChildren(el('p', error.message, 'sheet-error'));
      return;
    }
    const tasks = el('section', undefined, 'sheet-tasks');
    tasks.append(el('h3', TITLE));
    const key = el('section', undefined, 'sheet-key');
    key.append(el('h3', 'Ответы'));
    for (const [i, texts] of systems.entries()) {
      const n = Math.round((Math.sqrt(1 + 4 * texts.length) - 1) / 2);
      const task = el('div', undefined, 'task');
      task.append(el('h4', `Задача ${i + 1}`));
      for (let row = 0; row < n; row++) task.append(equationLine(texts.slice(row * (n + 1), (row + 1) * (n + 1)), n));
      tasks.append(task);
      const result = await engine.solve(texts, separator);
      const item = el('div', undefined, 'key-item');
      item.append(keyTable(result.cells, `Задача ${i + 1}`));
      item.append(el('p', `ОТВЕТ: ${(result.answer ?? []).join('  ')}`, 'key-answer'));
      key.append(item);
    }
    this.sheet.replaceChildren(tasks, key);
    this.print.disabled = false;
    this.announce(`Составлено систем: ${systems.length}`);
  }
}
