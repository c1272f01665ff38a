// The web form's budget, printed, not asserted:
// - every byte a first visit loads (the page, the core, the templates, the
//   icons and what the service worker keeps), the manual and its pictures
//   excepted, after gzip; the target is at most 150 KB;
// - the cold load to the form ready to type, in Debian's Chromium, as a
//   ratio to a blank page from the same server, the two alternated in one
//   run, each on an empty cache; the median ratio is reported.
//
//   node bench/web_budget.mjs [SITE_DIR] [ROUNDS]   (npm ci in web/ first)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromiumMissing, launchChromium } from '../web/tools/chromium.mjs';
import { serveSite } from '../web/tools/static-server.mjs';

const site = path.resolve(process.argv[2] ?? 'build/release/web/www');
const rounds = Number(process.argv[3] ?? 9);
const missing = chromiumMissing();
if (missing) {
  console.log(`web budget: skipped, ${missing}`);
  process.exit(0);
}

const kBlank = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>blank</title></head><body></body></html>';
const server = await serveSite(site, { extra: { '/blank.html': kBlank } });
const browser = await launchChromium();
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

try {
  // What a first visit asks the server for, the service worker included,
  // once the worker holds the site.
  {
    const context = await browser.newContext();
    const page = await context.newPage();
    const before = server.requests.length;
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const asked = new Set(server.requests.slice(before).map((u) => new URL(u, server.origin).pathname));
    await context.close();
    let raw = 0;
    let gz = 0;
    let manual = 0;
    const rows = [];
    for (const p of [...asked].sort()) {
      const file = path.join(site, p.endsWith('/') ? `${p}index.html` : p);
      const body = await readFile(file).catch(() => null);
      if (!body)
        continue;
      const z = gzipSync(body, { level: 9 }).length;
      if (p.startsWith('/help/')) {
        manual += z;
        continue;
      }
      // The scope and index.html are one file, fetched twice.
      if (p === '/' && asked.has('/index.html'))
        continue;
      raw += body.length;
      gz += z;
      rows.push([p, body.length, z]);
    }
    console.log('web budget: a first visit, the manual excepted (bytes, gzip -9)');
    for (const [p, r, z] of rows)
      console.log(`  ${p.padEnd(28)} ${String(r).padStart(8)} ${String(z).padStart(8)}`);
    console.log(`  ${'total'.padEnd(28)} ${String(raw).padStart(8)} ${String(gz).padStart(8)}` +
      `  = ${(gz / 1024).toFixed(1)} KiB gzip (target: at most 150 KB)`);
    console.log(`  the manual and its pictures, kept too: ${manual} bytes gzip`);
  }

  // Cold loads: each round on a fresh context, the order alternated.
  const load = async (which) => {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    let ms;
    if (which === 'blank') {
      await page.goto(`${server.origin}/blank.html`, { waitUntil: 'load' });
      ms = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    } else {
      await page.goto(`${server.origin}/`);
      await page.waitForFunction(() => performance.getEntriesByName('ostraven-ready').length > 0);
      ms = await page.evaluate(() => performance.getEntriesByName('ostraven-ready')[0].startTime);
    }
    await context.close();
    return ms;
  };
  await load('form'); // the browser itself warmed up once
  await load('blank');
  const ratios = [];
  const forms = [];
  const blanks = [];
  for (let i = 0; i < rounds; ++i) {
    const order = i % 2 ? ['blank', 'form'] : ['form', 'blank'];
    const t = {};
    for (const which of order)
      t[which] = await load(which);
    forms.push(t.form);
    blanks.push(t.blank);
    ratios.push(t.form / t.blank);
  }
  console.log(`web budget: cold load to the form ready to type, ${rounds} rounds alternated with a blank page`);
  console.log(`  form ${median(forms).toFixed(1)} ms, blank ${median(blanks).toFixed(1)} ms (medians);` +
    ` median ratio ${median(ratios).toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
