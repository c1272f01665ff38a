// The web form's budget, printed, not asserted:
// - every byte a first visit loads (the page, the core, the templates, the
//   icons and what the service worker keeps), the manual and its pictures
//   excepted, after gzip; the target is at most 150 KB;
// - the load to the form ready to type (the core loaded, and a Calculate
//   pressed at once answered), in Debian's Chromium, as a ratio to a blank
//   page from the same server, the two alternated in one run: cold, each
//   on an empty cache (the target is at most 2), and from the offline copy,
//   a return visit with the worker stopped, the blank page passing through
//   the same worker (the target is at most 1.3); the median ratios are
//   reported.
//
//   Beside the ratios, where the form's load goes: the medians of the
//   moments on its way, from the navigation's start.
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
      console.log(`  ${p.padEnd(34)} ${String(r).padStart(8)} ${String(z).padStart(8)}`);
    console.log(`  ${'total'.padEnd(34)} ${String(raw).padStart(8)} ${String(gz).padStart(8)}` +
      `  = ${(gz / 1024).toFixed(1)} KiB gzip (target: at most 150 KB)`);
    console.log(`  the manual and its pictures, kept too: ${manual} bytes gzip`);
  }

  // Ready to type: as soon as the form is up, Calculate is pressed; the
  // time is that of its answer (the message that the empty form gets).
  const pressCalculate = () => {
    const answered = () => {
      if (document.querySelector('.window.message, .window[data-template="129"]')) {
        performance.mark('bench-answered');
        return true;
      }
      return false;
    };
    new MutationObserver((records, observer) => {
      if (document.documentElement.dataset.state !== 'ready')
        return;
      observer.disconnect();
      document.querySelector('.window[data-template="102"] [data-control="1013"]').click();
      if (!answered()) {
        new MutationObserver((r, o) => {
          if (answered())
            o.disconnect();
        }).observe(document.getElementById('screen'), { childList: true, subtree: true });
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-state'] });
  };
  // The moments of a form's load that the breakdown shows: the page's
  // own marks (main.js) and the browser's.
  const kMoments = [
    ['response end', 'responseEnd'], ['parsed', 'domInteractive'], ['script', 'ostraven-start'],
    ['form built', 'ostraven-built'], ['core', 'ostraven-core'], ['ready', 'ostraven-ready'],
    ['answered', 'bench-answered'], ['first paint', 'first-contentful-paint'],
  ];
  const moments = async (page) => {
    // The first paint comes after the answer; waited for only here, after
    // the time is taken.
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
      null, { timeout: 2000 }).catch(() => {});
    return page.evaluate((names) => {
      const navigation = performance.getEntriesByType('navigation')[0];
      return Object.fromEntries(names.map(([, name]) =>
        [name, navigation[name] ?? performance.getEntriesByName(name)[0]?.startTime ?? NaN]));
    }, kMoments);
  };
  const timed = async (context, which, origin = server.origin, seen = null) => {
    const page = await context.newPage();
    let ms;
    if (which === 'blank') {
      await page.goto(`${origin}/blank.html`, { waitUntil: 'load' });
      ms = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    } else {
      await page.goto(`${origin}/`);
      await page.waitForFunction(() => performance.getEntriesByName('bench-answered').length > 0);
      ms = await page.evaluate(() => performance.getEntriesByName('bench-answered')[0].startTime);
      seen?.push(await moments(page));
    }
    await page.close();
    return ms;
  };
  const cold = async (which, seen) => {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    await context.addInitScript(pressCalculate);
    const ms = await timed(context, which, server.origin, seen);
    await context.close();
    return ms;
  };

  // The offline copy: one visit keeps it, then every load is a return
  // visit, with the worker stopped first as a browser stops an idle one.
  const offline = await browser.newContext();
  await offline.addInitScript(pressCalculate);
  {
    const page = await offline.newPage();
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await page.close();
  }
  const cdpPage = await offline.newPage();
  const cdp = await offline.newCDPSession(cdpPage);
  await cdp.send('ServiceWorker.enable');
  const fromCopy = async (which, seen) => {
    await cdp.send('ServiceWorker.stopAllWorkers');
    const before = server.requests.length;
    const ms = await timed(offline, which, server.origin, seen);
    // Chromium may send a navigation to the network too while the worker
    // starts; the worker's answer is the one the page gets.
    const asked = server.requests.slice(before).filter((u) => !['/', '/blank.html', '/sw.js'].includes(u));
    if (asked.length > 0)
      console.log(`  (the offline copy asked the server for ${asked.join(' ')})`);
    return ms;
  };

  const kinds = {
    cold: { load: cold, form: [], blank: [], ratios: [], moments: [] },
    offline: { load: fromCopy, form: [], blank: [], ratios: [], moments: [] },
  };
  // The browser itself warmed up once.
  for (const k of Object.values(kinds)) {
    await k.load('form');
    await k.load('blank');
  }
  for (let i = 0; i < rounds; ++i) {
    const order = i % 2 ? ['blank', 'form'] : ['form', 'blank'];
    for (const k of Object.values(kinds)) {
      const t = {};
      for (const which of order)
        t[which] = await k.load(which, k.moments);
      k.form.push(t.form);
      k.blank.push(t.blank);
      k.ratios.push(t.form / t.blank);
    }
  }
  await offline.close();
  console.log(`web budget: the load to the form ready to type, ${rounds} rounds alternated with a blank page`);
  const report = (label, k, target) => console.log(`  ${label.padEnd(22)} form ${median(k.form).toFixed(1)} ms, ` +
    `blank ${median(k.blank).toFixed(1)} ms (medians); median ratio ${median(k.ratios).toFixed(2)}` +
    ` (target: at most ${target})`);
  report('cold:', kinds.cold, 2);
  report('from the offline copy:', kinds.offline, 1.3);
  console.log('web budget: where the form\'s load goes (medians, ms from the navigation\'s start)');
  for (const [label, k] of [['cold:', kinds.cold], ['from the offline copy:', kinds.offline]]) {
    const shown = kMoments.map(([text, name]) => {
      const values = k.moments.map((m) => m[name]).filter(Number.isFinite);
      return values.length ? `${text} ${median(values).toFixed(1)}` : null;
    }).filter(Boolean);
    console.log(`  ${label.padEnd(22)} ${shown.join(', ')}`);
  }
} finally {
  await browser.close();
  await server.close();
}
