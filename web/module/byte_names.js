// Put after the module's runtime, inside it. The runtime keeps file names as JavaScript strings,
// decoded from the C library's bytes as UTF-8 and encoded back: a name that is no UTF-8 (a
// Windows zip's cp1251 name) came out with U+FFFD for its bytes, another name than the file's,
// and two such names of one length became one. Here each byte that is not part of a well-formed
// UTF-8 character becomes a lone surrogate, U+DC80 + (byte - 0x80) (Python's "surrogateescape"),
// and such a surrogate becomes its byte again, so that every name goes through byte for byte;
// well-formed text converts as before, and no well-formed text has a lone surrogate.
// Module.pathText and Module.pathBytes give the same conversions to a host that reaches its
// files under these names (the Node command).
const trivektaStrictUtf8 = typeof TextDecoder === 'function' ? new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }) : undefined;

// The length of the well-formed UTF-8 character at heap[at] (before `end`), or 0.
function trivektaUtf8Length(heap, at, end) {
  const lead = heap[at];
  if (lead < 0x80) return 1;
  const length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length === 0 || at + length > end) return 0;
  const second = heap[at + 1];
  // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
  const low = lead === 0xE0 ? 0xA0 : lead === 0xF0 ? 0x90 : 0x80;
  const high = lead === 0xED ? 0x9F : lead === 0xF4 ? 0x8F : 0xBF;
  if (second < low || second > high) return 0;
  for (let k = 2; k < length; k++) {
    if ((heap[at + k] & 0xC0) !== 0x80) return 0;
  }
  return length;
}

UTF8ArrayToString = (heap, idx, maxBytesToRead) => {
  const limit = maxBytesToRead === undefined ? heap.length : Math.min(heap.length, idx + maxBytesToRead);
  let end = idx;
  while (end < limit && heap[end]) ++end;
  // `heap` is the module's memory, or a plain array of bytes (a terminal's line).
  if (trivektaStrictUtf8 !== undefined && heap.subarray) {
    try {
      return trivektaStrictUtf8.decode(heap.subarray(idx, end));
    } catch {
      // not UTF-8 throughout: decoded a character at a time below
    }
  }
  let text = '';
  for (let at = idx; at < end;) {
    const length = trivektaUtf8Length(heap, at, end);
    if (length === 0) {
      text += String.fromCharCode(0xDC00 + heap[at]);
      at += 1;
      continue;
    }
    let code = length === 1 ? heap[at] : heap[at] & (0xFF >> (length + 1));
    for (let k = 1; k < length; k++) code = (code << 6) | (heap[at + k] & 0x3F);
    text += String.fromCodePoint(code);
    at += length;
  }
  return text;
};

// The bytes of one character of `str` at `i` (a code point, or the byte of an escaped one), and
// how many UTF-16 units it took.
function trivektaCharBytes(str, i) {
  const code = str.codePointAt(i);
  if (code >= 0xDC80 && code <= 0xDCFF) return [[code - 0xDC00], 1];
  // Any other lone surrogate has no bytes of its own.
  if (code >= 0xD800 && code <= 0xDFFF) return [[0xEF, 0xBF, 0xBD], 1];
  if (code <= 0x7F) return [[code], 1];
  if (code <= 0x7FF) return [[0xC0 | (code >> 6), 0x80 | (code & 63)], 1];
  if (code <= 0xFFFF) return [[0xE0 | (code >> 12), 0x80 | ((code >> 6) & 63), 0x80 | (code & 63)], 1];
  return [[0xF0 | (code >> 18), 0x80 | ((code >> 12) & 63), 0x80 | ((code >> 6) & 63), 0x80 | (code & 63)], 2];
}

stringToUTF8Array = (str, heap, outIdx, maxBytesToWrite) => {
  if (!(maxBytesToWrite > 0)) return 0;
  const startIdx = outIdx;
  const endIdx = outIdx + maxBytesToWrite - 1;
  for (let i = 0; i < str.length;) {
    const [bytes, units] = trivektaCharBytes(str, i);
    if (outIdx + bytes.length > endIdx) break;
    for (const byte of bytes) heap[outIdx++] = byte;
    i += units;
  }
  heap[outIdx] = 0;
  return outIdx - startIdx;
};

lengthBytesUTF8 = (str) => {
  let length = 0;
  for (let i = 0; i < str.length;) {
    const [bytes, units] = trivektaCharBytes(str, i);
    length += bytes.length;
    i += units;
  }
  return length;
};

Module['pathText'] = (bytes) => UTF8ArrayToString(bytes, 0, bytes.length);
Module['pathBytes'] = (text) => {
  const bytes = new Uint8Array(lengthBytesUTF8(text) + 1);
  return bytes.subarray(0, stringToUTF8Array(text, bytes, 0, bytes.length));
};
