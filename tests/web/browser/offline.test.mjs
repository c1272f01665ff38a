// Installable and offline: after one visit the service worker holds every
// file of the site, and with the network off and the server gone the form
// calculates, the Pointing window opens and F1's manual opens. The status line says when the copy is
// whole, or why not; a new version is announced at once and taken only on
// Reload; two copies of the site on one origin keep their own. Nothing is
// ever asked of another origin, and the page's Content-Security-Policy
// says so.
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from '../../../web/tools/static-server.mjs';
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

  // The worker takes the page over once it holds every file, and the
  // status line says so; the page asked to keep its storage.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  await offlineStatus(page, 'Ready to work offline.');
  assert.equal(await page.getByRole('status').filter({ hasText: 'Ready to work offline.' }).count(), 1);
  await page.waitForFunction(() => document.documentElement.dataset.persisted !== undefined);
  const cached = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('ostraven'));
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.equal(cached.names.length, 1);
  assert.match(cached.names[0], new RegExp(`^ostraven ${origin}/ [0-9a-f]{16}$`), 'named for its scope');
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

  // The Pointing window, whose core and magnetic model the page loads only
  // when it first opens, from the copy too.
  await page.keyboard.press('Alt+Space').then(() => page.keyboard.press('p'));
  await page.waitForSelector('.window.pointing');
  const magnetic = await page.evaluate(() => document.querySelector('.window.pointing [data-control="1042"]').value);
  assert.match(magnetic, /^\d+\.\d\d\u00b0$/, `satellite 1's magnetic azimuth offline: ${magnetic}`);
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


/// Waits until the status line under the form reads `text`.
async function offlineStatus(page, text) {
  await page.waitForFunction((t) => document.getElementById('offline-status').textContent === t, text,
    { timeout: 20000 }).catch(async (e) => {
    const shown = await page.evaluate(() => document.getElementById('offline-status').textContent);
    throw new Error(`the status line reads "${shown}", not "${text}": ${e.message}`);
  });
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

/// A copy of the built site in a folder of its own, at `subdir` of it.
function copySite(root, subdir = '') {
  cpSync(siteDir, path.join(root, subdir), { recursive: true });
  return path.join(root, subdir);
}

/// Makes the site in `dir` a build of its own, as a new build would: its
/// manual changes, and the worker gets the new digest and version. With
/// `stale`, the worker is the new version's but the manual is still the
/// old one, as when a server is caught halfway through an update.
function newVersion(dir, marker, { stale = false } = {}) {
  const manual = path.join(dir, 'help', 'index.html');
  const mark = `<!-- ${marker} -->\n`;
  const after = Buffer.concat([readFileSync(manual), Buffer.from(mark)]);
  const worker = path.join(dir, 'sw.js');
  const text = readFileSync(worker, 'utf8')
    .replace(/"\.\/help\/index\.html": "[0-9a-f]{64}"/, `"./help/index.html": "${sha256(after)}"`)
    .replace(/const VERSION = '[0-9a-f]{16}'/, `const VERSION = '${sha256(marker).slice(0, 16)}'`);
  writeFileSync(worker, text);
  if (!stale)
    appendFileSync(manual, mark);
}

const theManual = (page) => page.evaluate(() => fetch('help/index.html').then((r) => r.text()));
const ourCaches = (page) => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('ostraven')));

async function ready(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
}

async function calculates(page) {
  const c = kWorkedCases[0];
  await typeCase(page, c);
  await page.keyboard.press('Enter');
  assert.deepEqual(await solution(page), { caption: 'Solution', scale: c.scale, offset: c.offset, constant: c.constant });
  await page.keyboard.press('Escape');
}

test('the manifest\'s icons have the sizes they declare, and the touch icons are opaque', async () => {
  const server = await serveSite(siteDir);
  const { context, page } = await openForm(session.browser, server);
  try {
    const icons = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      const touch = document.querySelector('link[rel=apple-touch-icon]');
      const list = [...m.icons.filter((i) => i.type === 'image/png'),
        { src: touch.href, sizes: '180x180', purpose: 'apple-touch-icon' }];
      const out = [];
      for (const icon of list) {
        const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        const pixels = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let clear = 0;
        for (let i = 3; i < pixels.length; i += 4)
          clear += pixels[i] < 255;
        out.push({ purpose: icon.purpose ?? 'any', declared: icon.sizes, size: `${bitmap.width}x${bitmap.height}`, opaque: clear === 0 });
      }
      return out;
    });
    for (const icon of icons)
      assert.equal(icon.size, icon.declared, JSON.stringify(icon));
    const sizes = icons.filter((i) => i.purpose === 'any').map((i) => i.size);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
    const opaque = icons.filter((i) => i.purpose !== 'any');
    assert.deepEqual(opaque.map((i) => [i.purpose, i.size, i.opaque]),
      [['maskable', '512x512', true], ['apple-touch-icon', '180x180', true]]);
  } finally {
    await context.close();
    await server.close();
  }
});

test('the update announcement: a new version waits for Reload, and never mixes with the old', async () => {
  const root = mkdtempSync(path.join(os.tmpdir(), 'ostraven-update-'));
  const dir = copySite(root);
  const server = await serveSite(dir);
  const context = await session.browser.newContext();
  try {
    const page = await context.newPage();
    const url = `${server.origin}/`;
    await ready(page, url);
    await offlineStatus(page, 'Ready to work offline.');
    const v1 = await theManual(page);
    const banner = page.locator('#update');
    assert.equal(await banner.getByRole('button', { name: 'Reload' }).isVisible(), false);

    // Caught halfway through an update: the new worker refuses to keep a
    // file that is not its version's, and the copy in use stays whole.
    newVersion(dir, 'half', { stale: true });
    const mark = server.requests.length;
    await ready(page, url);
    // The new worker has fetched the files it would keep, and given up.
    for (const deadline = Date.now() + 20000;
      !['/sw.js', '/help/index.html'].every((f) => server.requests.slice(mark).includes(f));) {
      assert.ok(Date.now() < deadline, 'the browser never tried the new version');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r.active && !r.installing && !r.waiting;
    }, null, { timeout: 20000 });
    await offlineStatus(page, 'Ready to work offline.');
    assert.equal(await banner.getByRole('button', { name: 'Reload' }).isVisible(), false);
    assert.equal((await ourCaches(page)).length, 1);

    // The whole new version: announced at once, on the page that is open.
    newVersion(dir, 'v2');
    await ready(page, url);
    await page.waitForFunction(() => document.documentElement.dataset.update === 'ready', null, { timeout: 20000 });
    const announcement = page.getByRole('status').filter({ hasText: 'A new version is ready.' });
    assert.equal(await announcement.textContent(), 'A new version is ready. Reload');
    assert.equal(await page.locator('#update span').textContent(), 'A new version is ready.');
    // Until Reload the page and its files are the old version's.
    assert.equal(await theManual(page), v1);
    assert.equal((await ourCaches(page)).length, 2);

    await Promise.all([
      page.waitForEvent('framenavigated'),
      banner.getByRole('button', { name: 'Reload' }).click(),
    ]);
    await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
    assert.match(await theManual(page), /<!-- v2 -->/);
    await offlineStatus(page, 'Ready to work offline.');
    assert.equal(await banner.getByRole('button', { name: 'Reload' }).isVisible(), false);
    assert.equal((await ourCaches(page)).length, 1, 'the old version\'s cache is gone');

    // The new version offline.
    await context.setOffline(true);
    await server.close();
    await ready(page, url);
    assert.match(await theManual(page), /<!-- v2 -->/);
    await calculates(page);
  } finally {
    await context.close();
    await server.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('a server halfway through an update: the status line says why there is no offline copy', async () => {
  const root = mkdtempSync(path.join(os.tmpdir(), 'ostraven-stale-'));
  const dir = copySite(root);
  newVersion(dir, 'half', { stale: true });
  const server = await serveSite(dir);
  const context = await session.browser.newContext();
  try {
    const page = await context.newPage();
    await ready(page, `${server.origin}/`);
    await offlineStatus(page,
      'Not ready to work offline: the server\'s help/index.html is not this version\'s; the site may be being updated.');
    assert.deepEqual(await ourCaches(page), []);
  } finally {
    await context.close();
    await server.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('two deployments side by side keep their own copies, offline', async () => {
  const root = mkdtempSync(path.join(os.tmpdir(), 'ostraven-side-'));
  copySite(root, 'stable');
  newVersion(copySite(root, 'beta'), 'beta');
  const server = await serveSite(root);
  const context = await session.browser.newContext();
  try {
    const page = await context.newPage();
    for (const scope of ['stable', 'beta']) {
      await ready(page, `${server.origin}/${scope}/`);
      await offlineStatus(page, 'Ready to work offline.');
    }
    const names = (await ourCaches(page)).map((n) => n.split(' ').slice(0, 2).join(' ')).sort();
    assert.deepEqual(names, [`ostraven ${server.origin}/beta/`, `ostraven ${server.origin}/stable/`]);

    await context.setOffline(true);
    await server.close();
    for (const scope of ['stable', 'beta', 'stable']) {
      await ready(page, `${server.origin}/${scope}/`);
      assert.equal((await theManual(page)).includes('<!-- beta -->'), scope === 'beta', scope);
      await offlineStatus(page, 'Ready to work offline.');
      await calculates(page);
    }
  } finally {
    await context.close();
    await server.close();
    rmSync(root, { recursive: true, force: true });
  }
});
