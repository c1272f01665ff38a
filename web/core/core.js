// The calibration core of the web form: the form's reading, checks and
// messages, the angles and the solver, all compiled from the desktop
// program's own C++ into ostraven-core.wasm. This file only carries values
// across; no rule of the form is written here.
//
//   import { loadCore } from './core.js';
//   const core = await loadCore();
//   core.calculate({texts: {1002: '40', ...}, choices: {1000: 0, ...}});

import createOstravenCore from './ostraven-core.mjs';

const wasmUrl = new URL('./ostraven-core.wasm', import.meta.url);

function isNode() {
  return typeof process === 'object' && typeof process.versions === 'object' &&
         typeof process.versions.node === 'string' && typeof window === 'undefined';
}

async function instantiate() {
  const options = {};
  if (isNode()) {
    // Node has no fetch of file: URLs; read the binary beside this file.
    const { readFile } = await import('node:fs/promises');
    options.wasmBinary = await readFile(wasmUrl);
  } else if (typeof document === 'object' && document.getElementById('ostraven-core-wasm')) {
    // A page that carries the binary itself, as base64 in a data block.
    options.wasmBinary = decodeBase64(document.getElementById('ostraven-core-wasm').textContent);
  } else {
    options.locateFile = (name) => new URL(name, import.meta.url).href;
  }
  return createOstravenCore(options);
}

// The browser's own decoder where it has one: a loop over each character
// takes milliseconds.
function decodeBase64(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function copyEntries(entries) {
  const texts = {};
  const choices = {};
  for (const [id, text] of Object.entries(entries.texts)) texts[id] = text;
  for (const [id, choice] of Object.entries(entries.choices)) choices[id] = choice;
  return { texts, choices };
}

/** Loads the module; resolves to the core's API. */
export async function loadCore() {
  const m = await instantiate();
  const answer = (pointer) => JSON.parse(m.UTF8ToString(pointer));
  const described = answer(m._ostraven_describe());
  const boxIds = described.boxIds;
  const groupIds = described.groupIds;
  // A box is read from its first few code units only; the rest of a long
  // paste need not cross.
  const readUnits = described.boxTextUnits;

  // One block for the texts' code units, the lengths and the choices,
  // grown when a call needs more.
  let block = 0;
  let blockBytes = 0;
  function reserve(bytes) {
    if (bytes > blockBytes) {
      if (block) m._free(block);
      blockBytes = Math.max(bytes, 2 * blockBytes, 1024);
      block = m._malloc(blockBytes);
      if (!block) throw new Error('ostraven core: out of memory');
    }
    return block;
  }

  /**
   * One press of Calculate. form: {texts: {controlId: string},
   * choices: {firstButtonId: 0 | 1 | -1}}; a missing box reads as empty,
   * a missing choice as neither button checked.
   */
  function calculate(form) {
    const texts = boxIds.map((id) => String(form?.texts?.[id] ?? '').slice(0, readUnits));
    const choices = groupIds.map((id) => {
      const choice = Number(form?.choices?.[id] ?? -1);
      return Number.isInteger(choice) && Math.abs(choice) < 2 ** 31 ? choice : -1;
    });
    // The code units of all ten texts, then (4-byte aligned) their lengths
    // and the choices.
    const unitCount = texts.reduce((sum, text) => sum + text.length, 0);
    const lengthsOffset = (2 * unitCount + 3) & ~3;
    const choicesOffset = lengthsOffset + 4 * boxIds.length;
    const units = reserve(choicesOffset + 4 * groupIds.length);
    const lengths = units + lengthsOffset;
    const choiceWords = units + choicesOffset;
    let at = units >> 1;
    for (const text of texts) {
      for (let i = 0; i < text.length; ++i) m.HEAPU16[at++] = text.charCodeAt(i);
    }
    texts.forEach((text, i) => { m.HEAP32[(lengths >> 2) + i] = text.length; });
    choices.forEach((choice, i) => { m.HEAP32[(choiceWords >> 2) + i] = choice; });
    return answer(m._ostraven_calculate(units, lengths, choiceWords));
  }

  return Object.freeze({
    /** What the form shows when it opens. */
    initialForm: () => copyEntries(described.initialForm),
    calculate,
    /** The boxes and the pairs (by first button), in the order the form reads them. */
    boxIds: Object.freeze([...boxIds]),
    groupIds: Object.freeze([...groupIds]),
    messages: Object.freeze({ ...described.messages }),
    version: described.version,
  });
}
