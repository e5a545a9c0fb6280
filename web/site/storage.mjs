// Local storage that may be missing or full (private windows, storage turned off): the page then
// works as before and simply forgets on reload. What is read back may be anything (another
// version of the page, an extension, a person at the console): the readers below take only a
// value the page could have written, and treat anything else as nothing stored.
export function load(key) {
  try {
    const value = localStorage.getItem(key);
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}

export function store(key, value) {
  try {
    if (value === null) localStorage.removeItem(key); else localStorage.setItem(key, value);
  } catch {
    // Nothing kept; nothing else depends on it.
  }
}

// One of `choices` (strings), or null.
export function loadChoice(key, choices) {
  const value = load(key);
  return choices.includes(value) ? value : null;
}

// An object of texts, as JSON: the members whose values are strings of at most `maxLength`
// characters; {} for anything else.
export function loadTexts(key, maxLength) {
  const text = load(key);
  let value = null;
  try {
    value = text === null ? null : JSON.parse(text);
  } catch {
    // unreadable: nothing stored
  }
  const texts = {};
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return texts;
  for (const [name, entry] of Object.entries(value)) {
    if (typeof entry === 'string' && entry.length <= maxLength) texts[name] = entry;
  }
  return texts;
}
