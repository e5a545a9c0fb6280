// Local storage that may be missing or full (private windows, storage turned off): the page then
// works as before and simply forgets on reload.
export function load(key) {
  try {
    return localStorage.getItem(key);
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
