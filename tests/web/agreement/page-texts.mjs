// Every sentence the page looks up is in the catalogue that the form core
// describes, and every one the catalogue gives the page is looked up: the
// page's modules are read for their lookups, text('name', ...), and a
// lookup whose name cannot be read from its source fails here. Then the
// page's lookup itself: an unknown name throws, and a template is filled
// as the C++ fills it.
//
//   node page-texts.mjs --core DIR --site web/site
//
// Exits 77 (skipped) when the core was not built, except under CI.

import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// Described for the form's own outcome, not looked up by the page.
const kNotLookedUp = new Set(['satellitesTooClose', 'negativeValues']);
const kLookup = /\b(?:text|catalogueText)\(/g;

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--core') options.core = argv[++i];
    else if (argv[i] === '--site') options.site = argv[++i];
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!options.core || !options.site) throw new Error('usage: page-texts.mjs --core DIR --site DIR');
  return options;
}

/// The first argument of the call that opens at `at`: up to its first comma
/// or closing parenthesis outside brackets and quotes.
function firstArgument(source, at) {
  let depth = 0;
  let quote = null;
  for (let i = at; i < source.length; ++i) {
    const c = source[i];
    if (quote) {
      if (c === '\\') ++i;
      else if (c === quote) quote = null;
    } else if (c === '\'' || c === '"' || c === '`') {
      quote = c;
    } else if (c === '(' || c === '[' || c === '{') {
      ++depth;
    } else if (c === ')' || c === ']' || c === '}') {
      if (depth-- === 0) return source.slice(at, i);
    } else if (c === ',' && depth === 0) {
      return source.slice(at, i);
    }
  }
  return source.slice(at);
}

/// Every lookup of the page: [file, line, names], names read from the
/// first argument's quoted words ('a' or, for a choice, c ? 'a' : 'b').
function pageLookups(siteDir) {
  const lookups = [];
  for (const file of readdirSync(siteDir).filter((f) => f.endsWith('.js')).sort()) {
    if (file === 'texts.js') continue;
    const source = readFileSync(path.join(siteDir, file), 'utf8');
    for (const match of source.matchAll(kLookup)) {
      // A method of something else (ctx.measureText, el.textContent) is no
      // lookup of ours.
      if (/[.\w]$/.test(source.slice(0, match.index))) continue;
      const argument = firstArgument(source, match.index + match[0].length);
      const line = source.slice(0, match.index).split('\n').length;
      const names = [...argument.matchAll(/'([A-Za-z0-9]+)'/g)].map((m) => m[1]);
      lookups.push({ file, line, argument, names });
    }
  }
  return lookups;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const coreFile = path.join(options.core, 'core.js');
  if (!existsSync(coreFile)) {
    if (process.env.CI === 'true') {
      console.error(`page texts: ${coreFile} is missing`);
      return 1;
    }
    console.log('page texts: skipped, the core was not built');
    return 77;
  }
  const { formDescription } = await import(pathToFileURL(coreFile).href);
  const messages = JSON.parse(await formDescription()).messages;
  const faults = [];

  const lookups = pageLookups(options.site);
  const used = new Set();
  for (const { file, line, argument, names } of lookups) {
    if (names.length === 0)
      faults.push(`${file}:${line}: a lookup whose name is not written out: text(${argument.trim()}`);
    for (const name of names) {
      used.add(name);
      if (typeof messages[name] !== 'string')
        faults.push(`${file}:${line}: the catalogue has no sentence named ${name}`);
    }
  }
  for (const name of Object.keys(messages)) {
    if (!used.has(name) && !kNotLookedUp.has(name))
      faults.push(`the catalogue's ${name} is looked up by no page module`);
  }
  if (lookups.length === 0) faults.push('no lookup found in the page\'s modules');

  // The lookup itself, on the catalogue as the core describes it.
  const { text, useTexts } = await import(pathToFileURL(path.resolve(options.site, 'texts.js')).href);
  useTexts(messages);
  try {
    assert.throws(() => text('noSuchSentence'), /noSuchSentence/);
    assert.throws(() => text('constructor'), /constructor/);
    assert.equal(text('offlineReady'), 'Ready to work offline.');
    assert.equal(text('locationAccuracy', 15), 'Location found, accurate to about 15 m.');
    assert.equal(text('compassSatelliteTurn', 1, '%2', 'on it'),
      'Satellite 1: magnetic azimuth %2, on it', 'a filled value is not filled again');
    assert.equal(text('turnRight', 12), 'turn 12\u00b0 right', 'UTF-8 crosses as it is');
  } catch (error) {
    faults.push(error.message);
  }

  for (const fault of faults) console.error(`page texts: ${fault}`);
  if (faults.length === 0)
    console.log('page texts: every lookup is in the catalogue, every entry looked up');
  return faults.length === 0 ? 0 : 1;
}

process.exitCode = await main();
