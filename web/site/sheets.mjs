// "Листы заданий": the worksheet of `trivekta-table generate --format html` for a count, a seed, a
// number of equations, decimals and a range (the lines for name, group and date, the rules, each
// task with its variant code, blank tables when asked, then the key), shown in the page as the
// tool wrote it. The browser's print makes the PDF.
//
// The page's security policy refuses a <style> element and style attributes, so the tool's style
// sheet is handed to the document through the CSS object model, scoped to the sheet; the tool's
// markup is parsed inert (nothing in it runs) and moved into the page.
import { maxSheets } from './engine.mjs';

function el(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

export class SheetScreen {
  constructor({ engineReady, getSeparator, announce, offerVariants, checkVariant }) {
    this.engineReady = engineReady;
    // The sheet's codes go to the check screen; a task's "Проверить" opens it on that task's code.
    this.offerVariants = offerVariants;
    this.checkVariant = checkVariant;
    this.getSeparator = getSeparator;
    this.announce = announce;
    this.sheet = document.getElementById('sheet');
    this.print = document.getElementById('sheet-print');
    this.style = new CSSStyleSheet();
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, this.style];
    const form = document.getElementById('sheet-form');
    // No more systems than a variant code of that size can name.
    const count = form.elements.count;
    const size = form.elements.size;
    const bound = () => { count.max = String(maxSheets(Number(size.value))); };
    size.addEventListener('change', bound);
    size.addEventListener('input', bound);
    bound();
    form.addEventListener('submit', (e) => {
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
    let html;
    try {
      html = await engine.worksheet({ count: value('count'), seed: form.elements.seed.value.trim(), size: value('size'),
        decimals: value('decimals'), range: value('range'), blankTables: form.elements.blank.checked }, this.getSeparator());
    } catch (error) {
      this.sheet.replaceChildren(el('p', error.message, 'sheet-error'));
      this.print.disabled = true;
      return;
    }
    // A template's content is inert: its <style> is not applied (which the policy would refuse and
    // report), nothing loads and nothing runs.
    const template = document.createElement('template');
    template.innerHTML = html;
    const content = template.content;
    const css = [...content.querySelectorAll('style')].map((s) => s.textContent).join('\n');
    this.style.replaceSync(`@scope (#sheet) {\n${css}\n}`);
    content.querySelectorAll('style, script, title, meta').forEach((e) => e.remove());
    // Screen readers get a name for the headers that print empty (the corner and the rows of a
    // block after its label).
    for (const table of content.querySelectorAll('table')) {
      [...table.rows].forEach((tr, r) => {
        const th = tr.cells[0];
        if (th?.tagName === 'TH' && th.textContent === '') {
          const name = document.createElement('span');
          name.className = 'visually-hidden';
          name.dataset.page = '';
          name.textContent = r === 0 ? 'Блок' : `строка ${r}`;
          th.append(name);
        }
      });
    }
    // Each task's variant code (the tool marks it up as such) can be checked at once: a button
    // beside it on screen, the codes offered in the check screen's variant field.
    const size = value('size');
    const codes = [];
    for (const span of content.querySelectorAll('.variant')) {
      const code = span.textContent.trim().split(/\s+/).pop();
      codes.push(code);
      const button = el('button', 'Проверить', 'secondary screen-only check-variant');
      button.type = 'button';
      button.dataset.page = '';  // the page's own, not the tool's
      button.setAttribute('aria-label', `Проверить таблицу варианта ${code}`);
      button.addEventListener('click', () => this.checkVariant?.(code, size));
      span.after(button);
    }
    this.offerVariants?.(codes);
    this.sheet.replaceChildren(content);
    this.print.disabled = false;
    this.announce(`Лист заданий составлен: систем ${value('count')}`);
  }
}
