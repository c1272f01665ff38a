// node web/tools/inline-page.mjs SITE_DIR CORE_DIR
// Puts everything the form needs to open into index.html itself: the style
// sheets, the bundled module, the templates and the WebAssembly core (as
// base64 in a data block), so that the page waits on no request after its
// own. The pointing core stays a file, loaded when the Pointing window first
// opens. The form core's description (its boxes, pairs, opening texts and
// messages), which the core would otherwise write as the page opens, is
// written here by the core from CORE_DIR. The Content-Security-Policy allows exactly those style sheets and
// that module by their SHA-256. The inlined files leave the site, but for
// templates.json, which the tools read.
import { createHash } from 'node:crypto';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const dir = process.argv[2];
const coreDir = process.argv[3];
const file = (name) => path.join(dir, name);
const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

let page = readFileSync(file('index.html'), 'utf8');
const css = readFileSync(file('style.css'), 'utf8');
const phoneCss = readFileSync(file('phone.css'), 'utf8');
const js = readFileSync(file('main.js'), 'utf8');
// A data block ends at the first "</script"; JSON may say "<\/" instead.
const templates = readFileSync(file('templates.json'), 'utf8').replaceAll('</', '<\\/');
const wasm = readFileSync(file('ostraven-form-core.wasm')).toString('base64');
const { formDescription } = await import(pathToFileURL(path.join(coreDir, 'core.js')).href);
const description = (await formDescription()).replaceAll('</', '<\\/');
for (const [name, text, end] of [['style.css', css, '</style'], ['phone.css', phoneCss, '</style'],
  ['main.js', js, '</script']]) {
  if (text.toLowerCase().includes(end))
    throw new Error(`${name} holds "${end}" and cannot go into the page`);
}

function replace(from, to) {
  if (!page.includes(from))
    throw new Error(`index.html has no ${from}`);
  page = page.replace(from, () => to);
}
replace('<link rel="stylesheet" href="style.css">', `<style>${css}</style>`);
replace('<link rel="stylesheet" href="phone.css">', `<style>${phoneCss}</style>`);
replace('<link rel="preload" href="ostraven-form-core.wasm" as="fetch" type="application/wasm" crossorigin>\n', '');
replace('<link rel="preload" href="templates.json" as="fetch" type="application/json" crossorigin>\n', '');
replace('<script type="module" src="main.js"></script>',
  `<script type="application/json" id="ostraven-templates">${templates}</script>\n` +
  `<script type="application/json" id="ostraven-form-description">${description}</script>\n` +
  `<script type="application/octet-stream" id="ostraven-form-core-wasm">${wasm}</script>\n` +
  `<script type="module">${js}</script>`);
replace("script-src 'self' 'wasm-unsafe-eval'",
  `script-src 'self' 'wasm-unsafe-eval' ${hash(js)}; style-src 'self' ${hash(css)} ${hash(phoneCss)}`);
writeFileSync(file('index.html'), page);
for (const name of ['style.css', 'phone.css', 'main.js', 'ostraven-form-core.wasm'])
  rmSync(file(name));
