// The system's entry fields, n rows of n coefficients and a free term, laid out as the equations,
// with the window's key rules: only ",", "-" and the digits can be typed (and the page's decimal
// separator when it is not ","); Backspace and the Ctrl+C/V/X/Z shortcuts are discarded as the
// window discards them; Delete, the arrows, Shift+Insert and the context menu's paste work.
// No inputmode: the number pads of phones have no minus sign.

// The example system that the window starts with.
export const EXAMPLE = ['1,14', '-2,15', '-5,11', '-4,16', '-0,71', '0,81', '-0,02', '-0,17', '0,42', '-1,13', '7,05', '6,15'];

// "a11" … "a1n", "b1", "a21" …: the name of field k (from 0) of an n-equation system.
export function fieldName(n, k) {
  const i = Math.floor(k / (n + 1)) + 1;
  const j = (k % (n + 1)) + 1;
  return j === n + 1 ? `b${i}` : `a${i}${j}`;
}

function typedCharAllowed(ch, separator) {
  return ch === ',' || ch === '-' || (ch >= '0' && ch <= '9') || ch === separator;
}

function onKeyDown(event) {
  if (event.key === 'Backspace' && !event.ctrlKey && !event.altKey) {
    event.preventDefault();
    return;
  }
  if ((event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && ['c', 'v', 'x', 'z'].includes(event.key.toLowerCase())) {
    event.preventDefault();
  }
}

export class EquationFields {
  constructor(rowsElement, getSeparator) {
    this.rows = rowsElement;
    this.getSeparator = getSeparator;
    this.n = 0;
    this.inputs = [];
  }

  // Lays out n equations; texts are kept for the fields that both sizes have.
  build(n, texts) {
    this.n = n;
    this.rows.replaceChildren();
    this.inputs = [];
    for (let i = 0; i < n; i++) {
      const row = document.createElement('div');
      row.className = 'equation';
      for (let j = 0; j <= n; j++) {
        const k = i * (n + 1) + j;
        const name = fieldName(n, k);
        const input = document.createElement('input');
        input.type = 'text';
        input.name = name;
        input.id = `field-${name}`;
        input.autocomplete = 'off';
        input.spellcheck = false;
        input.setAttribute('aria-label', j === n ? `Уравнение ${i + 1}, свободный член b${i + 1}` : `Уравнение ${i + 1}, коэффициент при X${j + 1}, ${name}`);
        input.value = texts[k] ?? '';
        input.addEventListener('keydown', onKeyDown);
        input.addEventListener('beforeinput', (event) => this.filter(event));
        row.append(input);
        if (j < n) {
          const label = document.createElement('span');
          label.className = 'unknown';
          label.setAttribute('aria-hidden', 'true');
          label.textContent = j === n - 1 ? `X${j + 1} =` : `X${j + 1} +`;
          row.append(label);
        }
        this.inputs.push(input);
      }
      this.rows.append(row);
    }
  }

  // Typed characters go through the filter; pasted and dropped text, deletion and undo do not.
  filter(event) {
    if (event.inputType !== 'insertText' && event.inputType !== 'insertCompositionText') return;
    const data = event.data ?? '';
    const separator = this.getSeparator();
    for (const ch of data) {
      if (!typedCharAllowed(ch, separator)) {
        event.preventDefault();
        return;
      }
    }
  }

  texts() {
    return this.inputs.map((input) => input.value);
  }

  setTexts(texts) {
    this.inputs.forEach((input, k) => { input.value = texts[k] ?? ''; });
  }

  focusFirst() {
    const first = this.inputs[0];
    if (first) {
      first.focus();
      first.select();
    }
  }
}
