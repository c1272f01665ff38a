// Regenerates docs/web-phone.png: the web form on a phone's screen
// (360 x 640 CSS px at twice the pixels, touch) in its phone layout, with
// the first worked case entered as docs/form.png shows it on the desktop.
//
//   node web/tools/screenshot.mjs [SITE_DIR [OUTPUT.png]]
//   (defaults: build/release/web/www, docs/web-phone.png; `npm ci` in web/)
import path from 'node:path';
import { chromiumMissing, launchChromium } from './chromium.mjs';
import { serveSite } from './static-server.mjs';

const site = path.resolve(process.argv[2] ?? 'build/release/web/www');
const output = path.resolve(process.argv[3] ?? 'docs/web-phone.png');
const missing = chromiumMissing();
if (missing) {
  console.error(missing);
  process.exit(1);
}

const server = await serveSite(site);
const browser = await launchChromium();
try {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  await page.goto(`${server.origin}/`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  // Tapped in and typed, as on a phone; the page scrolled back to the top,
  // with the latitude's box in use.
  const entries = { 1002: '40', 1006: '90', 1008: '101', 1012: '30000', 1021: '72', 1025: '34000' };
  for (const [id, text] of Object.entries(entries)) {
    await page.tap(`[data-control="${id}"]`);
    await page.keyboard.type(text);
  }
  for (const id of [1005, 1011, 1024])
    await page.tap(`[data-control="${id}"]`);
  await page.tap('[data-control="1002"]');
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: output });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
  await server.close();
}
