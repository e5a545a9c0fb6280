// The message box, the error box and the About box, in the page: modal, the focus kept inside
// while open and given back afterwards. The message and error boxes close with OK, Enter and
// Escape; the About box only with its OK button, as the window's does.

const FOCUSABLE = 'button, [href], input, select, textarea, [tabindex]:not([tabindex="-1"])';

function trapFocus(dialog, event) {
  if (event.key !== 'Tab') return;
  const items = [...dialog.querySelectorAll(FOCUSABLE)].filter((e) => !e.disabled && e.offsetParent !== null);
  if (items.length === 0) return;
  const first = items[0];
  const last = items[items.length - 1];
  if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}

function openModal(backdrop, dialog, okButton, closeOnEscape) {
  const previous = document.activeElement;
  const main = document.querySelector('main');
  const header = document.querySelector('header');
  return new Promise((resolve) => {
    const close = () => {
      backdrop.hidden = true;
      main.inert = false;
      header.inert = false;
      dialog.removeEventListener('keydown', onKey);
      okButton.removeEventListener('click', close);
      if (previous && previous.isConnected && previous.offsetParent !== null) previous.focus();
      resolve();
    };
    const onKey = (event) => {
      if (event.key === 'Escape' && closeOnEscape) {
        event.preventDefault();
        close();
      } else {
        trapFocus(dialog, event);
      }
    };
    dialog.addEventListener('keydown', onKey);
    okButton.addEventListener('click', close);
    main.inert = true;
    header.inert = true;
    backdrop.hidden = false;
    okButton.focus();
  });
}

// The message box: the text, "OK". With `error`, the error box: the stop sign beside the text.
// With `field`, a line below naming the field that the text is about.
export function showMessage(text, { error = false, field = null } = {}) {
  const backdrop = document.getElementById('message-backdrop');
  document.getElementById('message-text').textContent = text;
  const fieldLine = document.getElementById('message-field');
  fieldLine.textContent = field ? `Поле ${field}.` : '';
  fieldLine.hidden = !field;
  document.getElementById('message-icon').hidden = !error;
  const dialog = document.getElementById('message');
  dialog.classList.toggle('error', error);
  return openModal(backdrop, dialog, document.getElementById('message-ok'), true);
}

export function showAbout() {
  return openModal(document.getElementById('about-backdrop'), document.getElementById('about'),
    document.getElementById('about-ok'), false);
}
