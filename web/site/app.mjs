// The page: the solve screen (the main window), "Проверить мою таблицу" and "Листы заданий".
// The solver loads in a worker in the background; the fields and the Solve button are usable at
// once, and a press before the solver has loaded is kept, shown as "считаю…", and answered when
// it has.
// The solver's worker first: it starts when its module runs, and the bundle runs modules in this order.
import { loadRunTool } from './runtime.mjs';
import { createEngine } from './engine.mjs';
import { EXAMPLE, EquationFields } from './fields.mjs';
import { CalcTable, EARLIER } from './table.mjs';
import { showAbout, showMessage } from './dialogs.mjs';
import { CheckScreen } from './check.mjs';
import { SheetScreen } from './sheets.mjs';
import { loadChoice, store } from './storage.mjs';

const $ = (id) => document.getElementById(id);
const live = $('live');

function announce(text) {
  // A changed text is what a live region reads; clearing first makes a repeated answer heard too.
  live.textContent = '';
  setTimeout(() => { live.textContent = text; }, 30);
}

// ---- decimal separator: the browser's language, until the user picks one -----------------------

const SEPARATOR_KEY = 'trivekta.separator';

function languageSeparator() {
  try {
    const parts = new Intl.NumberFormat(navigator.languages?.[0] ?? navigator.language).formatToParts(1.5);
    const decimal = parts.find((p) => p.type === 'decimal')?.value;
    return decimal === ',' ? ',' : '.';
  } catch {
    return ',';
  }
}

let separator = loadChoice(SEPARATOR_KEY, [',', '.']) ?? languageSeparator();
const separatorSelect = $('separator');
separatorSelect.value = separator;

// ---- the solver ---------------------------------------------------------------------------------

// Each run of the tool is counted on the document, so that a test can see that one solve is one run.
let toolRuns = 0;
const engineReady = loadRunTool().then((runTool) => createEngine((args, stdin) => {
  document.documentElement.dataset.toolRuns = String(++toolRuns);
  return runTool(args, stdin);
}, runTool.readTable));
let engine = null;

// ---- solve screen -------------------------------------------------------------------------------

const fields = new EquationFields($('equation-rows'), () => separator, $('field-note'));
let fieldsTouched = false;

function exampleTexts() {
  return separator === ',' ? EXAMPLE : EXAMPLE.map((t) => t.replace(',', separator));
}

fields.build(3, exampleTexts());

// Equations wider than their box (from four on a phone, seven on a laptop) scroll sideways; a
// line under them says so, and the edge with more beyond it fades.
{
  const box = $('equations-box');
  const wrap = $('equations-wrap');
  const cue = $('equations-cue');
  const update = () => {
    const more = box.scrollWidth - box.clientWidth > 1;
    wrap.classList.toggle('more-left', more && box.scrollLeft > 1);
    wrap.classList.toggle('more-right', more && box.scrollLeft + box.clientWidth < box.scrollWidth - 1);
    cue.hidden = !more;
  };
  box.addEventListener('scroll', update, { passive: true });
  const observer = new ResizeObserver(update);
  observer.observe(box);
  observer.observe($('equations'));
}
$('equation-rows').addEventListener('input', () => { fieldsTouched = true; });
fields.focusFirst();

const table = new CalcTable({ body: $('calc-body'), hintBox: $('cell-hint'), onCopy: copyTable });
let solveCount = 0;

function showResults() {
  $('entry').hidden = true;
  $('results').hidden = false;
}

function showEntry() {
  $('results').hidden = true;
  $('entry').hidden = false;
  $('table-caption').hidden = true;
  $('answer').hidden = true;
  $('exact').hidden = true;
  $('solve').focus();
}

// The answer lines with their hints, as the tool gives them.
function writeAnswer(result) {
  const list = $('answer-lines');
  list.replaceChildren();
  result.answer.forEach((line, i) => {
    const li = document.createElement('li');
    li.dataset.answer = String(i + 1);
    li.tabIndex = 0;
    li.textContent = line;
    const hint = result.answer_hints?.[i];
    if (hint) li.setAttribute('aria-description', hint);
    list.append(li);
  });
  $('table-caption').hidden = false;
  $('answer').hidden = false;
}

// After a stop, the answer in view is an earlier solve's: its hints and the copy say so.
function markAnswerEarlier() {
  document.querySelectorAll('#answer-lines [data-answer]').forEach((li) => {
    const hint = li.getAttribute('aria-description');
    if (hint && !hint.endsWith(EARLIER)) li.setAttribute('aria-description', hint + EARLIER);
  });
  if (copyAppendix.length > 0 && !copyAppendix[0].endsWith(EARLIER)) copyAppendix[0] += EARLIER;
}

// The exact solution's lines as the tool's text output writes them.
function writeExact(lines) {
  const body = $('exact-body');
  body.replaceChildren(...lines.map((line) => {
    const p = document.createElement('p');
    p.textContent = line;
    return p;
  }));
  $('exact').hidden = false;
}

// What a copy of the table ends with: the answer in view and the exact solution, as the window's
// copy has them.
let copyAppendix = [];

// A press being worked on (the solver still loading, or its run under way) shows "считаю…" on the
// button; presses meanwhile are the same press, answered once with the fields as they are then.
const solveButton = $('solve');
let pressed = null;
let pressedAgain = false;

function setBusy(busy) {
  $('solve-busy').hidden = !busy;
  if (busy) solveButton.setAttribute('aria-busy', 'true'); else solveButton.removeAttribute('aria-busy');
  document.documentElement.dataset.solving = busy ? 'yes' : '';
}

function press() {
  if (pressed) {
    pressedAgain = true;
    return;
  }
  setBusy(true);
  pressed = (async () => {
    do {
      pressedAgain = false;
      try {
        await solve();
      } catch {
        // The solver failed to load: said once, by the loader's own message.
        break;
      }
    } while (pressedAgain);
  })().finally(() => {
    pressed = null;
    setBusy(false);
  });
}

// The Solve button: one run of the tool gives the table, the answer, the hints and the box.
async function solve() {
  const start = performance.now();
  if (!engine) engine = await engineReady;
  const texts = fields.texts();
  const sep = separator;
  const id = ++solveCount;
  const result = await engine.solve(texts, sep);
  setBusy(false);
  if (!result.table_shown) {
    // Refused, or a field the parse refuses: nothing was shown. The box names the field, which
    // then gets the focus.
    const input = result.field ? fields.markRefused(result.field) : null;
    await showMessage(result.box, { error: result.refused === null, field: input?.name });
    if (input) {
      input.focus();
      input.select();
    }
    return;
  }
  table.hideHint();
  showResults();
  table.write(result);
  if (result.answer) {
    writeAnswer(result);
    copyAppendix = [$('answer').querySelector('.answer-heading').textContent, ...result.answer];
    if (result.exact_line) copyAppendix.push(result.exact_line);
    announce(`ОТВЕТ: ${result.answer.join(', ')}`);
  } else {
    markAnswerEarlier();
  }
  if (result.exact_lines) writeExact(result.exact_lines);
  document.documentElement.dataset.solved = String(id);
  document.documentElement.dataset.hints = String(id);
  // How long the press took to the updated table (with the solver's loading, when it was pressed
  // before), for the speed figures.
  document.documentElement.dataset.solveMs = String(performance.now() - start);
  if (result.box !== null) await showMessage(result.box, { error: true });
  table.focusCurrent();
  // The answer is what the press was for: in sight, the table above it as far as the screen holds.
  if (result.answer) $('answer').scrollIntoView({ block: 'nearest' });
}

function copyTable() {
  const { text, html } = table.copyTexts(copyAppendix);
  const onCopy = (event) => {
    event.clipboardData.setData('text/plain', text);
    event.clipboardData.setData('text/html', html);
    event.preventDefault();
  };
  document.addEventListener('copy', onCopy, { once: true });
  const copied = document.execCommand('copy');
  document.removeEventListener('copy', onCopy);
  if (copied || !navigator.clipboard?.write) {
    announce(copied ? 'Таблица скопирована' : 'Не удалось скопировать таблицу');
    return;
  }
  // Browsers without the copy command: the asynchronous clipboard.
  const item = new ClipboardItem({
    'text/plain': new Blob([text], { type: 'text/plain' }),
    'text/html': new Blob([html], { type: 'text/html' }),
  });
  navigator.clipboard.write([item]).then(() => announce('Таблица скопирована'), () => announce('Не удалось скопировать таблицу'));
}

// The answer lines show their hints as the cells do: hover, keyboard focus, tap.
{
  const lines = $('answer-lines');
  const show = (event) => {
    const li = event.target.closest('[data-answer]');
    if (li) table.showText(li, li.getAttribute('aria-description'));
  };
  lines.addEventListener('mouseover', show);
  lines.addEventListener('focusin', show);
  lines.addEventListener('click', show);
  lines.addEventListener('mouseleave', () => table.hideHint());
  lines.addEventListener('focusout', () => table.hideHint());
}

solveButton.addEventListener('click', press);
// The ± key keeps the focus (and a phone's keyboard) in the field it changes.
$('minus').addEventListener('pointerdown', (event) => event.preventDefault());
$('minus').addEventListener('click', () => fields.toggleMinus());
$('clear').addEventListener('click', () => {
  fields.setTexts([]);
  fieldsTouched = true;
  fields.focusFirst();
});
$('example').addEventListener('click', () => {
  if (fields.n !== 3) {
    sizeSelect.value = '3';
    fields.build(3, exampleTexts());
  } else {
    fields.setTexts(exampleTexts());
  }
  fieldsTouched = false;
  fields.focusFirst();
});
$('back').addEventListener('click', showEntry);
$('copy-table').addEventListener('click', copyTable);
$('logo').addEventListener('click', () => { showAbout(); });

separatorSelect.addEventListener('change', () => {
  const old = separator;
  separator = separatorSelect.value;
  store(SEPARATOR_KEY, separator);
  if (!fieldsTouched && fields.n === 3) fields.setTexts(fields.texts().map((t) => t.replace(old, separator)));
  checkScreen.separatorChanged();
});

// ---- size switch: every size the tool takes -----------------------------------------------------

const sizeSelect = $('size');
for (let n = 2; n <= 9; n++) {
  const option = document.createElement('option');
  option.value = String(n);
  option.textContent = String(n);
  option.disabled = n !== 3;
  sizeSelect.append(option);
}
sizeSelect.value = '3';
sizeSelect.addEventListener('change', () => {
  const n = Number(sizeSelect.value);
  const old = fields.n;
  const texts = fields.texts();
  const kept = [];
  for (let i = 0; i < n; i++) {
    for (let j = 0; j <= n; j++) {
      const jOld = j === n ? old : j;
      kept.push(i < old && (j === n || j < old) ? texts[i * (old + 1) + jOld] : '');
    }
  }
  fields.build(n, kept);
  fieldsTouched = true;
});

// ---- screens ------------------------------------------------------------------------------------

const checkScreen = new CheckScreen({ engineReady, getSeparator: () => separator, getFields: () => fields.texts(), announce });
// A worksheet made here offers its variant codes to the check screen; a task's "Проверить" opens
// that screen on its code.
new SheetScreen({
  engineReady, getSeparator: () => separator, announce,
  offerVariants: (codes) => checkScreen.offerVariants(codes),
  checkVariant: (code, n) => {
    location.hash = '#check';
    checkScreen.takeVariant(code, n);
  },
});

function showScreen() {
  const name = (location.hash || '#solve').slice(1);
  const known = ['solve', 'check', 'sheets'].includes(name) ? name : 'solve';
  document.querySelectorAll('[data-screen]').forEach((s) => { s.hidden = s.dataset.screen !== known; });
  document.querySelectorAll('[data-screen-link]').forEach((a) => {
    if (a.dataset.screenLink === known) a.setAttribute('aria-current', 'page'); else a.removeAttribute('aria-current');
  });
  if (known === 'check') checkScreen.shown();
}
window.addEventListener('hashchange', showScreen);
showScreen();

engineReady.then((e) => {
  engine = e;
  document.documentElement.dataset.ready = String(performance.now());
  // Sizes other than 3 are offered once the tool takes them; asking costs a run each, so after
  // the page is usable. A first solve warms the module up, so that the student's first is quick.
  setTimeout(async () => {
    await engine.solve(EXAMPLE, ',');
    for (const option of sizeSelect.options) {
      if (option.disabled) option.disabled = !(await engine.takesSize(Number(option.value)));
    }
    document.documentElement.dataset.sizes = [...sizeSelect.options].filter((o) => !o.disabled).map((o) => o.value).join(' ');
  }, 0);
}, (error) => {
  document.documentElement.dataset.ready = 'failed';
  showMessage(`Не удалось загрузить решатель: ${error.message}`, { error: true });
});

// Everything above is wired: a press of Решить is taken from here on.
document.documentElement.dataset.live = String(performance.now());

// The service worker keeps the site for offline use. It is started once the page has loaded and
// the solver has come (or failed), so that its copy of the files finds them already in the HTTP
// cache instead of fetching them beside the first visit's own fetches.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const loaded = new Promise((resolve) => {
    if (document.readyState === 'complete') resolve(); else window.addEventListener('load', resolve, { once: true });
  });
  Promise.allSettled([loaded, engineReady]).then(() => navigator.serviceWorker.register('sw.js')).catch(() => {});
}
