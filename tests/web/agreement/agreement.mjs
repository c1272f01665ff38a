// The web core under node against the native build of the same sources, on
// random cases: every angle as its degree text, minute text and choice,
// and the two count texts, good and bad. Each case goes through core.js's
// calculate and through the native driver; the answers (kind, refused box,
// message, the three result texts, the texts written back after too close)
// must be identical.
//
//   node agreement.mjs --core DIR --native DRIVER [--cases N] [--seed S]
//                      [--good-only] [--report-only]
//
// The seed is fixed, so every run checks the same cases. The two builds'
// maths libraries differ in the last bit of sin, cos and asin now and
// then; that moved an integer in 4 of 6,000,000 good cases measured, all
// with the satellites' angles all but equal and results the Solution
// window already marks as errors. A seed that met such a case would fail.
//
// --good-only makes every text good, so that nearly every case reaches the
// solver; --report-only counts the differing cases instead of failing on
// them. Exits 77 (skipped) when the core was not built, except under CI.

import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const SKIPPED = 77;

function parseArguments(argv) {
  const options = { cases: 100000, seed: 16, goodOnly: false, reportOnly: false };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--core') options.core = argv[++i];
    else if (arg === '--native') options.native = argv[++i];
    else if (arg === '--cases') options.cases = Number(argv[++i]);
    else if (arg === '--seed') options.seed = Number(argv[++i]);
    else if (arg === '--good-only') options.goodOnly = true;
    else if (arg === '--report-only') options.reportOnly = true;
    else throw new Error(`unknown argument ${arg}`);
  }
  if (!options.core || !options.native || !(options.cases > 0)) {
    throw new Error('usage: agreement.mjs --core DIR --native DRIVER [--cases N] [--seed S]');
  }
  return options;
}

// mulberry32: small, fast and the same on every machine.
function makeRandom(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return { next, below, chance: (oneIn) => below(oneIn) === 0, pick: (list) => list[below(list.length)] };
}

const HOSTILE = [
  '', ' ', '\t \t', '+0', '-0', '-0.0', '.0', '0.', '00', '+', '-', '.', '1e', '1e+', '1d-',
  '12,5', '0x10', 'inf', 'nan', 'Infinity', '1e999', '-1e999', '1e-400', '4.9e-324',
  '2.2250738585072014e-308', '2147483648', '-2147483649', '99999999999999999999', '60', '-5',
  '181', '90.0000000001', '65001', '39', '4.55e1', '45 5', '45a', '\u00e9', '4\u00b05', '\u4e2d',
  '\u{1F600}', '\ud800', '40' + ' '.repeat(29) + 'x', '40' + ' '.repeat(30) + 'junk',
  '0'.repeat(32) + '45', '1.5e+' + '0'.repeat(26) + '1', '\x7f', '\n40', '40\n', '\u00a040',
  '\u066b', '\uff14\uff10',
];

const ALPHABET = '0123456789 \t+-.eEdDx,\u00e9\u4e2d';

function makeTexts(random, goodOnly) {
  const decimals = (value, most) => {
    const places = random.below(most + 1);
    return places ? value.toFixed(places) : String(Math.floor(value));
  };
  const garbage = () => {
    if (random.chance(2)) return random.pick(HOSTILE);
    let text = '';
    for (let n = random.below(40); n > 0; --n) text += ALPHABET[random.below(ALPHABET.length)];
    return text;
  };
  const hostile = () => !goodOnly && random.chance(16);
  const degrees = (maximum) => {
    if (hostile()) return garbage();
    const value = random.next() * maximum;
    switch (goodOnly ? 0 : random.below(10)) {
      case 1: return ' ' + decimals(value, 6) + '\t';
      case 2: return '0' + decimals(value, 3);
      case 3: return (value / 10).toFixed(4) + (random.chance(2) ? 'd1' : 'E+1');
      case 4: return String(Math.floor(value)) + '.';
      case 5: return String(Math.floor(value * 100) / 100) + 'e0';
      default: return decimals(value, 15);
    }
  };
  const minutes = () => (hostile() ? garbage() : String(random.below(60)));
  const count = () => (hostile() ? garbage() : String(40 + random.below(65000 - 40 + 1)));
  return { degrees, minutes, count };
}

function makeCases(options) {
  const random = makeRandom(options.seed);
  const make = makeTexts(random, options.goodOnly);
  const choice = () => (!options.goodOnly && random.chance(200) ? -1 : random.below(2));
  const cases = [];
  for (let n = 0; n < options.cases; ++n) {
    const texts = {
      1002: make.degrees(90), 1003: make.minutes(), 1006: make.degrees(180), 1007: make.minutes(),
      1008: make.degrees(180), 1009: make.minutes(), 1021: make.degrees(180), 1022: make.minutes(),
      1012: make.count(), 1025: make.count(),
    };
    const choices = { 1000: choice(), 1004: choice(), 1010: choice(), 1023: choice() };
    if (!options.goodOnly && random.chance(10)) {
      // One satellite twice: too close.
      texts[1021] = texts[1008];
      texts[1022] = texts[1009];
      choices[1023] = choices[1010];
    }
    cases.push({ texts, choices });
  }
  return cases;
}

// The native driver's line: each text as four hexadecimal digits a UTF-16
// code unit, "-" when empty; then the choices; tab-separated.
function caseLine(form, boxIds, groupIds) {
  const hex = (text) => {
    if (text === '') return '-';
    let out = '';
    for (let i = 0; i < text.length; ++i) out += text.charCodeAt(i).toString(16).padStart(4, '0');
    return out;
  };
  return [...boxIds.map((id) => hex(form.texts[id])), ...groupIds.map((id) => form.choices[id])]
    .join('\t');
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const coreFile = path.join(options.core, 'core.js');
  if (!existsSync(coreFile) || !existsSync(options.native)) {
    const why = `web core not built (${coreFile}) or native driver missing (${options.native})`;
    if (process.env.CI === 'true') {
      console.error(`web agreement: ${why}`);
      return 1;
    }
    console.log(`web agreement: skipped: ${why}`);
    return SKIPPED;
  }
  const { loadCore } = await import(pathToFileURL(coreFile).href);
  const core = await loadCore();
  // The driver's order is the form's, which an object's keys do not keep.
  const { boxIds, groupIds } = core;

  const started = Date.now();
  const counts = { refused: 0, tooClose: 0, solved: 0 };
  const differing = [];
  // In slices, so that ten million cases need no more memory than a few
  // hundred thousand.
  const slice = 200000;
  for (let done = 0; done < options.cases; done += slice) {
    const cases = makeCases({ ...options, cases: Math.min(slice, options.cases - done),
                              seed: options.seed + done });
    const input = cases.map((c) => caseLine(c, boxIds, groupIds)).join('\n') + '\n';
    const output = execFileSync(options.native, [], { input, maxBuffer: 1 << 30, encoding: 'utf8' });
    const native = output.split('\n');
    cases.forEach((c, i) => {
      const web = JSON.stringify(core.calculate(c));
      const expected = JSON.stringify(JSON.parse(native[i]));
      counts[JSON.parse(expected).kind] += 1;
      if (web !== expected) differing.push({ case: c, web, native: expected });
    });
  }
  const seconds = (Date.now() - started) / 1000;
  console.log(`web agreement: ${options.cases} cases (seed ${options.seed}${options.goodOnly ? ', good texts only' : ''}) in ${seconds.toFixed(1)} s: ` +
              `${counts.solved} solved, ${counts.tooClose} too close, ${counts.refused} refused; ` +
              `${differing.length} differ`);
  // A result the Solution window does not already mark as an error: an
  // offset, and no negative value.
  const usable = (text) => {
    const answer = JSON.parse(text);
    const results = answer.solution?.filter((entry) => entry.id !== 0).map((entry) => entry.text) ?? [];
    return answer.kind === 'solved' && !results.some((t) => t === 'ERROR' || t.includes('-'));
  };
  const usableDiffering = differing.filter((d) => usable(d.web) || usable(d.native)).length;
  if (differing.length) console.log(`  of which ${usableDiffering} with a usable result on either side`);
  for (const d of differing.slice(0, 10)) {
    console.log(`  case ${JSON.stringify(d.case)}\n    web:    ${d.web}\n    native: ${d.native}`);
  }
  if (!options.reportOnly) {
    // Cases that never reach an outcome prove nothing about it.
    for (const [kind, count] of Object.entries(counts)) {
      if (count === 0 && !options.goodOnly) {
        console.error(`web agreement: no case was ${kind}`);
        return 1;
      }
    }
  }
  return differing.length && !options.reportOnly ? 1 : 0;
}

main().then((status) => { process.exitCode = status; }, (error) => {
  console.error(error);
  process.exitCode = 1;
});
