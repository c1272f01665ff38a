// The calibration core of the web form: the form's reading, checks and
// messages, the angles and the solver, all compiled from the desktop
// program's own C++ into WebAssembly. This file only carries values
// across; no rule of the form is written here.
//
// Two cores: the form's (ostraven-form-core), which the page opens with,
// and the pointing core (ostraven-core), with the magnetic model, loaded
// for the Pointing window when it is first opened.
//
//   import { loadCore, loadPointingCore } from './core.js';
//   const core = await loadCore();
//   core.calculate({texts: {1002: '40', ...}, choices: {1000: 0, ...}});
//   const pointing = await loadPointingCore();

import createOstravenFormCore from './ostraven-form-core.mjs';

function isNode() {
  return typeof process === 'object' && typeof process.versions === 'object' &&
         typeof process.versions.node === 'string' && typeof window === 'undefined';
}

async function instantiate(create, name, inlineId) {
  const options = {};
  const wasmUrl = new URL(`./${name}.wasm`, import.meta.url);
  if (isNode()) {
    // Node has no fetch of file: URLs; read the binary beside this file.
    const { readFile } = await import('node:fs/promises');
    options.wasmBinary = await readFile(wasmUrl);
  } else if (inlineId && typeof document === 'object' && document.getElementById(inlineId)) {
    // A page that carries the binary itself, as base64 in a data block. It
    // is compiled at once, in the task that opens the page: compiled
    // asynchronously, it would wait for that task, and for a first paint
    // of a page without its form.
    const bytes = decodeBase64(document.getElementById(inlineId).textContent);
    let failed;
    const failure = new Promise((resolve, reject) => { failed = reject; });
    options.instantiateWasm = (imports, receive) => {
      let module;
      let instance;
      try {
        module = new WebAssembly.Module(bytes);
        instance = new WebAssembly.Instance(module, imports);
      } catch {
        // A browser that compiles no module in the page's own task.
        WebAssembly.instantiate(bytes, imports).then((r) => receive(r.instance, r.module), failed);
        return {};
      }
      receive(instance, module);
      return instance.exports;
    };
    return Promise.race([create(options), failure]);
  } else {
    options.locateFile = () => wasmUrl.href;
  }
  return create(options);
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

/// What both cores' APIs rest on: the form's description (the core's own,
/// or `described`, the same as the page carries it), and a block of the
/// module's memory for what crosses.
function bind(m, described = null) {
  const answer = (pointer) => JSON.parse(m.UTF8ToString(pointer));
  described ??= answer(m._ostraven_describe());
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
  return { answer, described, boxIds, groupIds, readUnits, reserve };
}

/** Loads the form's core; resolves to its API. */
export async function loadCore() {
  const m = await instantiate(createOstravenFormCore, 'ostraven-form-core', 'ostraven-form-core-wasm');
  // A built page carries the core's description, written by the core when
  // the site was built (web/tools/inline-page.mjs): the page's first call
  // into the core is then the first Calculate.
  const inline = typeof document === 'object' && document.getElementById('ostraven-form-description');
  const { answer, described, boxIds, groupIds, readUnits, reserve } =
    bind(m, inline ? JSON.parse(inline.textContent) : null);

  /**
   * One press of Calculate. form: {texts: {controlId: string},
   * choices: {firstButtonId: 0 | 1 | -1}}; a missing box reads as empty,
   * a missing choice as neither button checked. Returns the form model's
   * step, for the page to do in order: {kind, message (the message box's
   * shown texts, or null), texts and choices to write back (too close),
   * solution (the Solution window's shown texts) and resultChars (solved),
   * focusId, select}.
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
    version: described.version,
  });
}

/** The form core's description as JSON text, as the core writes it. */
export async function formDescription() {
  const m = await instantiate(createOstravenFormCore, 'ostraven-form-core', null);
  return m.UTF8ToString(m._ostraven_describe());
}

/**
 * Loads the pointing core, once; resolves to its API: the Pointing window
 * and the pointing report.
 */
export function loadPointingCore() {
  pointingCore ??= loadPointing().catch((error) => {
    pointingCore = null; // a failed load is tried again on the next call
    throw error;
  });
  return pointingCore;
}

let pointingCore = null;

async function loadPointing() {
  // By its address, so that a bundler leaves it for this call to load.
  const { default: create } = await import(new URL('./ostraven-core.mjs', import.meta.url).href);
  const m = await instantiate(create, 'ostraven-core', null);
  const { answer, boxIds, groupIds, readUnits, reserve } = bind(m);

  /**
   * The pointing report for figures already read: {latitude, longitude,
   * height (metres above the WGS 84 ellipsoid), date: {year, month, day},
   * satellites: [longitude, ...] (the first two are satellites 1 and 2),
   * counts: [count1, count2] or null, third: {longitude, count (or null)}
   * or null, skyPlot: true to work out the sky plot}. Angles are signed
   * degrees, east and north positive. Works out nothing itself: every
   * figure comes back from the core with its shown text.
   */
  function pointingReport(input) {
    const sats = (input?.satellites ?? []).map(Number);
    const counts = input?.counts;
    const third = input?.third;
    const date = input?.date ?? {};
    const numbers = [
      input?.latitude, input?.longitude, input?.height ?? 0,
      date.year, date.month, date.day,
      counts ? 1 : 0, counts?.[0] ?? 0, counts?.[1] ?? 0,
      third ? 1 : 0, third?.longitude ?? 0, third && third.count != null ? 1 : 0,
      third?.count ?? 0,
      input?.skyPlot ? 1 : 0,
      sats.length, ...sats,
    ].map(Number);
    const at = reserve(8 * numbers.length);
    numbers.forEach((n, i) => { m.HEAPF64[(at >> 3) + i] = n; });
    return answer(m._ostraven_pointing_report(at, numbers.length));
  }

  const pointingInitial = answer(m._ostraven_pointing_initial());
  // The Pointing window's boxes in the order the core reads them, and its
  // pair, as the window's own list of fields gives them.
  const pointingBoxIds = Object.freeze([...pointingInitial.boxIds]);
  const pointingPairId = pointingInitial.groupId;

  /**
   * The Pointing window, opened or calculated. form as for calculate;
   * pointingWindow: {texts: {controlId: string}, choices: {firstButtonId:
   * choice}}, or null as the window opens (only the form is read then);
   * date: {year, month, day}, the magnetic model's; clock, for the Sun
   * section: {now: POSIX seconds, offset: the local offset now, seconds
   * east, before: the offset before the first of changes, changes: [[POSIX
   * seconds, offset from then on], ...]}, or none for a report without the
   * Sun. Returns the first refusal, {kind: 'refused', controlId, message},
   * or {kind: 'report', report, shown}: shown lists what the window shows,
   * [{id, text, name, description}, ...], control by control.
   */
  function pointing(form, pointingWindow, date, clock = null) {
    const formTexts = boxIds.map((id) => String(form?.texts?.[id] ?? '').slice(0, readUnits));
    const formChoices = groupIds.map((id) => {
      const choice = Number(form?.choices?.[id] ?? -1);
      return choice === 0 || choice === 1 ? choice : -1;
    });
    const windowTexts = pointingBoxIds.map(
      (id) => String(pointingWindow?.texts?.[id] ?? '').slice(0, readUnits));
    const side = Number(pointingWindow?.choices?.[pointingPairId] ?? -1);
    const texts = [...formTexts, ...windowTexts];
    const unitCount = texts.reduce((sum, text) => sum + text.length, 0);
    const lengthsOffset = (2 * unitCount + 3) & ~3;
    const choicesOffset = lengthsOffset + 4 * texts.length;
    const clockNumbers = clock
      ? [clock.now, clock.offset, clock.before ?? clock.offset, ...(clock.changes ?? []).flat()].map(Number)
      : [];
    const clockOffset = (choicesOffset + 4 * groupIds.length + 7) & ~7;
    const units = reserve(clockOffset + 8 * clockNumbers.length);
    let at = units >> 1;
    for (const text of texts) {
      for (let i = 0; i < text.length; ++i) m.HEAPU16[at++] = text.charCodeAt(i);
    }
    texts.forEach((text, i) => { m.HEAP32[((units + lengthsOffset) >> 2) + i] = text.length; });
    formChoices.forEach((choice, i) => { m.HEAP32[((units + choicesOffset) >> 2) + i] = choice; });
    clockNumbers.forEach((n, i) => { m.HEAPF64[((units + clockOffset) >> 3) + i] = n; });
    let windowUnits = units;
    for (const text of formTexts) windowUnits += 2 * text.length;
    return answer(m._ostraven_pointing(
      units, units + lengthsOffset, units + choicesOffset, pointingWindow ? 1 : 0,
      windowUnits, units + lengthsOffset + 4 * formTexts.length,
      side === 0 || side === 1 ? side : -1, date.year, date.month, date.day,
      units + clockOffset, clockNumbers.length));
  }

  const encoder = new TextEncoder();

  /**
   * The sky plot laid out in a box: plot, the report's skyPlot; the box's
   * width and height and the text's line height, in CSS pixels; measure,
   * (text) => its width in pixels in the page's font. Returns {width,
   * height, items: [{kind, role, box | points | centre and radius, text}]}
   * in painting order, every label placed: the page draws them and places
   * nothing itself.
   */
  function layoutSkyPlot(plot, width, height, lineHeight, measure) {
    const arc = plot?.arc ?? [];
    const longitudes = plot?.longitudes ?? [];
    const satellites = plot?.satellites ?? [];
    const elevationTicks = plot?.elevationTicks ?? [];
    const azimuthTicks = plot?.azimuthTicks ?? [];
    const sunPath = plot?.sunPath ?? [];
    const numbers = [
      width, height, lineHeight, plot?.leftDeg ?? 0, plot?.rightDeg ?? 0, plot?.topDeg ?? 0,
      arc.length, ...arc.flat(),
      longitudes.length, ...longitudes.flatMap((m) => [...m.at, ...m.toward]),
      satellites.length, ...satellites.flatMap((m) => m.at),
      elevationTicks.length, ...elevationTicks.map((t) => t.deg),
      azimuthTicks.length, ...azimuthTicks.map((t) => t.deg),
      sunPath.length, ...sunPath.flatMap((piece) => [piece.length, ...piece.flat()]),
      plot?.sunNow ? 1 : 0, ...(plot?.sunNow ?? []),
    ].map(Number);
    const texts = [
      plot?.caption, plot?.empty, plot?.sunLabel,
      ...longitudes.map((m) => m.label), ...satellites.map((m) => m.label),
      ...elevationTicks.map((t) => t.label), ...azimuthTicks.map((t) => t.label),
    ].map((text) => encoder.encode(String(text ?? '')));
    // The doubles, then the texts' lengths, then their bytes.
    const lengthsOffset = 8 * numbers.length;
    const bytesOffset = lengthsOffset + 4 * texts.length;
    const at = reserve(bytesOffset + texts.reduce((sum, bytes) => sum + bytes.length, 0));
    numbers.forEach((n, i) => { m.HEAPF64[(at >> 3) + i] = n; });
    let byte = at + bytesOffset;
    texts.forEach((bytes, i) => {
      m.HEAP32[((at + lengthsOffset) >> 2) + i] = bytes.length;
      m.HEAPU8.set(bytes, byte);
      byte += bytes.length;
    });
    m.ostravenMeasureText = (text) => measure(text);
    try {
      return answer(m._ostraven_sky_plot_layout(
        at, numbers.length, at + bytesOffset, at + lengthsOffset, texts.length));
    } finally {
      delete m.ostravenMeasureText;
    }
  }

  const fitInitial = answer(m._ostraven_fit_initial());
  const fitBoxIds = Object.freeze([...fitInitial.boxIds]);
  const fitGroupIds = Object.freeze([...fitInitial.groupIds]);

  /**
   * The window "Calibrate from more satellites...", opened or calculated.
   * form as for calculate; fitWindow: {texts: {controlId: string}, choices:
   * {firstButtonId: choice}}, or null as the window opens. Returns the first
   * refusal, {kind: 'refused', controlId, message}; on opening {kind:
   * 'opened', texts, choices}, the rows to write into the boxes; on
   * Calculate {kind: 'fit', status, shown: [{id, text, name, description}]}.
   */
  function fit(form, fitWindow) {
    const formTexts = boxIds.map((id) => String(form?.texts?.[id] ?? '').slice(0, readUnits));
    const formChoices = groupIds.map((id) => {
      const choice = Number(form?.choices?.[id] ?? -1);
      return choice === 0 || choice === 1 ? choice : -1;
    });
    const windowTexts = fitBoxIds.map(
      (id) => String(fitWindow?.texts?.[id] ?? '').slice(0, readUnits));
    const sides = fitGroupIds.map((id) => {
      const choice = Number(fitWindow?.choices?.[id] ?? -1);
      return choice === 0 || choice === 1 ? choice : -1;
    });
    // The code units of every text, form's first, then (4-byte aligned) the
    // lengths, the form's pairs and the rows' pairs.
    const texts = [...formTexts, ...windowTexts];
    const unitCount = texts.reduce((sum, text) => sum + text.length, 0);
    const lengthsOffset = (2 * unitCount + 3) & ~3;
    const choicesOffset = lengthsOffset + 4 * texts.length;
    const sidesOffset = choicesOffset + 4 * formChoices.length;
    const units = reserve(sidesOffset + 4 * sides.length);
    let at = units >> 1;
    for (const text of texts) {
      for (let i = 0; i < text.length; ++i) m.HEAPU16[at++] = text.charCodeAt(i);
    }
    texts.forEach((text, i) => { m.HEAP32[((units + lengthsOffset) >> 2) + i] = text.length; });
    formChoices.forEach((choice, i) => { m.HEAP32[((units + choicesOffset) >> 2) + i] = choice; });
    sides.forEach((choice, i) => { m.HEAP32[((units + sidesOffset) >> 2) + i] = choice; });
    let windowUnits = units;
    for (const text of formTexts) windowUnits += 2 * text.length;
    return answer(m._ostraven_fit(
      units, units + lengthsOffset, units + choicesOffset, fitWindow ? 1 : 0,
      windowUnits, units + lengthsOffset + 4 * formTexts.length, units + sidesOffset));
  }

  return Object.freeze({
    fit,
    /** The fit window's boxes and pairs in the order it reads them. */
    fitBoxIds,
    fitGroupIds,
    /** Its result boxes, which copy the number alone. */
    fitResultIds: Object.freeze([...fitInitial.resultIds]),
    /** What it shows before a Calculate, and its column on a phone. */
    fitShownEmpty: fitInitial.shown,
    fitColumn: fitInitial.column,
    pointingReport,
    pointing,
    layoutSkyPlot,
    /** The Pointing window's texts and pair as it opens. */
    pointingInitial: () => copyEntries(pointingInitial),
    /** The Pointing window's boxes in the order it reads them, and its pair. */
    pointingBoxIds,
    pointingPairId,
    /** The box for a height the page is given, and the sky plot's box. */
    pointingHeightId: pointingInitial.heightId,
    skyPlotId: pointingInitial.skyPlotId,
    /** The window in one column on a phone: its sections and rows. */
    pointingColumn: pointingInitial.column,
  });
}
