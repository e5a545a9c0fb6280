// The system's entry fields, n rows of n coefficients and a free term, laid out as the equations.
//
// The page keeps what the student meant where the window's key filter would silently give another
// number: a typed "." or "," is the decimal separator chosen on the page, and the dashes that phone
// keyboards give (−, –, ‐) are the minus sign. Anything else typed is dropped, and whatever is
// dropped or changed is said beside the fields at once. Backspace and Delete work on every
// keyboard (handled as input, not as keys); the window's Ctrl+C/V/X/Z stay discarded, by the
// key's place so that a Russian layout does the same.

// The example system that the window starts with.
export const EXAMPLE = ['1,14', '-2,15', '-5,11', '-4,16', '-0,71', '0,81', '-0,02', '-0,17', '0,42', '-1,13', '7,05', '6,15'];

const MINUS_SIGNS = { '\u2212': '−', '\u2013': '–', '\u2010': '‐' };

// "a11" … "a1n", "b1", "a21" …: the name of field k (from 0) of an n-equation system.
export function fieldName(n, k) {
  const i = Math.floor(k / (n + 1)) + 1;
  const j = (k % (n + 1)) + 1;
  return j === n + 1 ? `b${i}` : `a${i}${j}`;
}

// What typed `data` puts into a field with `separator`, and what was changed or dropped on the way.
//   "1.14" with "," -> {text: "1,14", notes: ["точка записана как «,»"]}
//   "−0,02"          -> {text: "-0,02", notes: ["«−» записан как минус «-»"]}
export function typedText(data, separator, { typed = true } = {}) {
  let text = '';
  const notes = [];
  const note = (s) => { if (!notes.includes(s)) notes.push(s); };
  for (const ch of data) {
    if (ch >= '0' && ch <= '9') {
      text += ch;
    } else if (ch === '.' || ch === ',') {
      text += separator;
      if (ch !== separator) note(`${ch === '.' ? 'точка записана' : 'запятая записана'} как «${separator}»`);
    } else if (ch === '-') {
      text += ch;
    } else if (MINUS_SIGNS[ch]) {
      text += '-';
      note(`«${MINUS_SIGNS[ch]}» записан как минус «-»`);
    } else if (typed) {
      note(ch === ' ' ? 'пробел не вводится' : `«${ch}» не вводится: только цифры, «${separator}» и «-»`);
    } else {
      text += ch;  // pasted: the parse decides, and says so
    }
  }
  return { text, notes };
}

function onKeyDown(event) {
  if ((event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && ['KeyC', 'KeyV', 'KeyX', 'KeyZ'].includes(event.code)) {
    event.preventDefault();
  }
}

export class EquationFields {
  constructor(rowsElement, getSeparator, noteElement) {
    this.rows = rowsElement;
    this.getSeparator = getSeparator;
    this.note = noteElement;
    this.n = 0;
    this.inputs = [];
  }

  // Lays out n equations; texts are kept for the fields that both sizes have.
  build(n, texts) {
    this.n = n;
    this.rows.replaceChildren();
    this.inputs = [];
    this.say('');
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
        input.inputMode = 'decimal';
        input.setAttribute('aria-label', j === n ? `Уравнение ${i + 1}, свободный член b${i + 1}` : `Уравнение ${i + 1}, коэффициент при X${j + 1}, ${name}`);
        input.setAttribute('aria-describedby', this.note.id);
        input.value = texts[k] ?? '';
        input.addEventListener('keydown', onKeyDown);
        input.addEventListener('beforeinput', (event) => this.filter(event));
        input.addEventListener('compositionend', (event) => this.takeComposed(event));
        input.addEventListener('input', () => this.fit(input));
        input.addEventListener('focus', () => {
          this.last = input;
          if (this.noted && this.noted !== input) this.say('');
        });
        row.append(input);
        if (j < n) {
          const label = document.createElement('span');
          label.className = 'unknown';
          label.setAttribute('aria-hidden', 'true');
          label.textContent = j === n - 1 ? `X${j + 1} =` : `X${j + 1} +`;
          row.append(label);
        }
        this.inputs.push(input);
        this.fit(input);
      }
      this.rows.append(row);
    }
    this.last = this.inputs[0];
  }

  // Wide enough to show the whole text (the style sets a least width).
  fit(input) {
    input.style.setProperty('--chars', String(Math.max(3, input.value.length)));
    input.removeAttribute('aria-invalid');
  }

  // Typed and pasted text is written as the student meant it (see above); deletion, undo and
  // the rest pass as they are.
  filter(event) {
    // An input method's text in the making (compositionstart … compositionend) is left alone:
    // changing it under the method breaks the composition. It is taken when it ends.
    if (event.isComposing) return;
    const typed = event.inputType === 'insertText' || event.inputType === 'insertReplacementText';
    const pasted = event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop';
    if (!typed && !pasted) return;
    const input = event.target;
    const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    const { text, notes } = typedText(data, this.getSeparator(), { typed });
    if (text === data) return;
    event.preventDefault();
    // Nothing left to write: the text and its selection stay as they were.
    if (text !== '') {
      input.setRangeText(text, input.selectionStart, input.selectionEnd, 'end');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }
    this.say(`Поле ${input.name}: ${notes.join('; ')}.`, input);
  }

  // The text an input method has just put in (a Chinese or Japanese one may give full-width
  // "１２．５", a phone's keyboard its own dashes), taken as typed text when the composition
  // ends: its full-width forms read as the ordinary ones, the rest as typing would have it.
  takeComposed(event) {
    const input = event.target;
    const data = event.data ?? '';
    const end = input.selectionEnd;
    const start = end - data.length;
    if (data === '' || start < 0 || input.value.slice(start, end) !== data) return;
    const { text, notes } = typedText(data.normalize('NFKC'), this.getSeparator());
    if (text === data) return;
    input.setRangeText(text, start, end, 'end');
    input.dispatchEvent(new Event('input', { bubbles: true }));
    if (notes.length > 0) this.say(`Поле ${input.name}: ${notes.join('; ')}.`, input);
  }

  // One line beside the fields, read by screen readers as it changes; it stays while the student
  // is in that field.
  say(text, input = null) {
    this.note.textContent = text;
    this.noted = input;
  }

  // After the tool refused field k (from 1): it is marked and gets the focus with its text selected.
  markRefused(k) {
    const input = this.inputs[k - 1];
    if (!input) return null;
    input.setAttribute('aria-invalid', 'true');
    return input;
  }

  // A minus sign put in front of the text of the field last in focus, or taken away (the ± key).
  toggleMinus() {
    const input = this.last ?? this.inputs[0];
    if (!input) return;
    input.value = input.value.startsWith('-') ? input.value.slice(1) : `-${input.value}`;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.focus();
    input.setSelectionRange(input.value.length, input.value.length);
  }

  texts() {
    return this.inputs.map((input) => input.value);
  }

  setTexts(texts) {
    this.inputs.forEach((input, k) => {
      input.value = texts[k] ?? '';
      this.fit(input);
    });
    this.say('');
  }

  focusFirst() {
    const first = this.inputs[0];
    if (first) {
      first.focus();
      first.select();
    }
  }
}
