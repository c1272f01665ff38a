// Installable and offline: after one visit the service worker holds every
// file of the site, and with the network off and the server gone the form
// calculates and F1's manual opens. Nothing is ever asked of another
// origin, and the page's Content-Security-Policy says so.
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { launchPersistentChromium } from '../../../web/tools/chromium.mjs';
import {
  assert, openBrowser, openForm, siteDir, skipUnlessReady, solution, test,
} from './harness.mjs';
import { kWorkedCases, typeCase } from './cases.mjs';

skipUnlessReady();

const session = await openBrowser();
test.after(() => session.close());

function siteFiles(dir = siteDir, prefix = '/') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory()
    ? siteFiles(path.join(dir, e.name), `${prefix}${e.name}/`)
    : [`${prefix}${e.name}`]));
}

test('the Content-Security-Policy keeps the page to its own origin', async () => {
  const { context, page } = await openForm(session.browser, session.server);
  try {
    const csp = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
    assert.match(csp, /default-src 'self'/);
    assert.match(csp, /script-src 'self' 'wasm-unsafe-eval'/);
    const outcome = await page.evaluate(async () => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      const tried = await fetch('http://example.invalid/x').then(() => 'fetched', () => 'refused');
      const img = await new Promise((resolve) => {
        const i = new Image();
        i.onload = () => resolve('loaded');
        i.onerror = () => resolve('refused');
        i.src = 'http://example.invalid/x.png';
      });
      await new Promise((r) => setTimeout(r, 50));
      return { tried, img, violations };
    });
    assert.deepEqual(outcome, { tried: 'refused', img: 'refused', violations: ['connect-src', 'img-src'] });
  } finally {
    await context.close();
  }
});

test('Chromium finds the site installable as an app', async () => {
  const installed = await launchPersistentChromium();
  try {
    const page = await installed.context.newPage();
    await page.goto(`${session.server.origin}/`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const cdp = await installed.context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  } finally {
    await installed.close();
  }
});

test('after a first visit the form and its manual work with the network off', async () => {
  const { server } = session;
  const { context, page, requests, errors } = await openForm(session.browser, server);
  const origin = server.origin;

  // Installable: the manifest and each of its icons.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const r = await fetch(new URL(icon.src, link.href));
      icons.push({ ok: r.ok, type: r.headers.get('content-type'), declared: icon.type });
    }
    return { name: m.name, display: m.display, startUrl: m.start_url, icons };
  });
  assert.equal(manifest.name, 'Ostraven');
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.icons.length >= 2);
  for (const icon of manifest.icons)
    assert.ok(icon.ok && icon.type === icon.declared, JSON.stringify(icon));

  // The worker takes the page over once it holds every file.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  const cached = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('ostraven-'));
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.equal(cached.names.length, 1);
  for (const file of siteFiles())
    assert.ok(cached.files.includes(file), `${file} is kept for offline use`);
  assert.ok(server.requests.includes('/help/form.png'), 'the worker fetched the manual\'s pictures');

  // No network, and no server either.
  await context.setOffline(true);
  await server.close();
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const c = kWorkedCases[0];
  await typeCase(page, c);
  await page.keyboard.press('Enter');
  assert.deepEqual(await solution(page), { caption: 'Solution', scale: c.scale, offset: c.offset, constant: c.constant });
  await page.keyboard.press('Escape');

  const opened = context.waitForEvent('page');
  await page.keyboard.press('F1');
  const help = await opened;
  await help.waitForLoadState('load');
  const shown = await help.evaluate(() => ({
    topic: !!document.getElementById(location.hash.slice(1)),
    title: document.title,
    pictures: [...document.images].map((i) => i.complete && i.naturalWidth > 0),
  }));
  assert.equal(shown.topic, true);
  assert.ok(shown.title.length > 0);
  assert.ok(shown.pictures.length > 0 && shown.pictures.every(Boolean), 'the pictures show offline');
  await help.close();

  // Every request of the pages and the worker went to the site's origin.
  assert.ok(requests.length > 10);
  const elsewhere = requests.filter((u) => !u.startsWith(`${origin}/`));
  assert.deepEqual(elsewhere, []);
  assert.deepEqual(errors, []);
  await context.close();
});

