// What every browser test of the web form shares: the skip rule, the site
// served on the loopback interface, Debian's Chromium, and helpers that
// type and look as an operator does.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { chromiumMissing, launchChromium } from '../../../web/tools/chromium.mjs';
import { serveSite } from '../../../web/tools/static-server.mjs';

export { assert, test };

export const siteDir = path.resolve(process.argv[2] ?? 'build/release/web/www');

/// Exits with 77 (skipped) where the browser or the site is missing,
/// except under CI, where that is a failure.
export function skipUnlessReady() {
  const missing = chromiumMissing() ??
    (existsSync(path.join(siteDir, 'index.html')) ? null : `no site in ${siteDir}`);
  if (!missing)
    return;
  if (process.env.CI === 'true') {
    console.error(`FAIL: ${missing}`);
    process.exit(1);
  }
  console.log(`SKIP: ${missing}`);
  process.exit(77);
}

/// The site served, the browser started, and a page on the form, ready to
/// type; every request any page or worker makes is recorded.
export async function openBrowser() {
  const server = await serveSite(siteDir);
  const browser = await launchChromium();
  return {
    server,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

export async function openForm(browser, server, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const requests = [];
  const errors = [];
  context.on('request', (r) => requests.push(r.url()));
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error')
      errors.push(m.text());
  });
  await page.goto(`${server.origin}/`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  return { context, page, requests, errors };
}

export const box = (page, id) => page.locator(`.window [data-control="${id}"]`);

/// The id of the control that has the focus, or null.
export const focused = (page) =>
  page.evaluate(() => {
    const id = document.activeElement?.dataset?.control;
    return id === undefined ? null : Number(id);
  });

export const selection = (page) =>
  page.evaluate(() => {
    const e = document.activeElement;
    return e instanceof HTMLInputElement ? e.value.slice(e.selectionStart, e.selectionEnd) : null;
  });

/// The message box on top, as the operator sees it, or null.
export const messageBox = (page) =>
  page.evaluate(() => {
    const box = document.querySelector('.window.message');
    if (!box)
      return null;
    return {
      role: box.getAttribute('role'),
      caption: box.querySelector('.caption').textContent,
      text: box.querySelector('p').textContent,
      buttons: [...box.querySelectorAll('.buttons button')].map((b) => b.textContent),
      icon: !!box.querySelector('.exclamation'),
      focus: document.activeElement?.textContent ?? null,
    };
  });

export const windowCaptions = (page) =>
  page.evaluate(() => [...document.querySelectorAll('#screen > .window')].map(
    (w) => w.querySelector('.caption').textContent));

/// The Solution window's three boxes: scale factor, offset, constant.
export const solution = (page) =>
  page.evaluate(() => {
    const w = document.querySelector('.window[data-template="129"]');
    if (!w)
      return null;
    const v = (id) => w.querySelector(`[data-control="${id}"]`).value;
    return { caption: w.querySelector('.caption').textContent, scale: v(1014), offset: v(1015), constant: v(1016) };
  });

/// The description that the browser gives a screen reader for the element
/// of `role` named `name`, from its accessibility tree.
export async function accessibleDescription(page, role, name) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const node = nodes.find((n) => n.role?.value === role && n.name?.value === name);
    return node?.description?.value ?? null;
  } finally {
    await cdp.detach();
  }
}
