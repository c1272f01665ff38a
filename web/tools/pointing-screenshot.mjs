// Regenerates docs/web-pointing-phone.png: the Pointing window on a phone's
// screen (360 x 640 CSS px, touch), for the first worked case with a third
// satellite to check, the clock pinned to noon UTC on 2026-06-01 (the
// magnetic model's date, and the Sun's time), in the site's time zone; the
// whole window, scrolled through.
//
//   node web/tools/pointing-screenshot.mjs [SITE_DIR [OUTPUT.png [WIDTH HEIGHT]]]
//   (defaults: build/release/web/www, docs/web-pointing-phone.png, 360 640)
import path from 'node:path';
import { chromiumMissing, launchChromium } from './chromium.mjs';
import { pinDate } from './pin-date.mjs';
import { serveSite } from './static-server.mjs';

const site = path.resolve(process.argv[2] ?? 'build/release/web/www');
const output = path.resolve(process.argv[3] ?? 'docs/web-pointing-phone.png');
const width = Number(process.argv[4] ?? 360);
const height = Number(process.argv[5] ?? 640);
const phone = width <= 600;
const missing = chromiumMissing();
if (missing) {
  console.error(missing);
  process.exit(1);
}

const server = await serveSite(site);
const browser = await launchChromium();
try {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: 1, isMobile: phone, hasTouch: phone,
    // The site's own time zone, for the Sun section's local times.
    timezoneId: 'America/Chicago',
  });
  const page = await context.newPage();
  await page.addInitScript(pinDate);
  await page.goto(`${server.origin}/`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const entries = { 1002: '40', 1006: '90', 1008: '101', 1012: '30000', 1021: '72', 1025: '34000' };
  for (const [id, text] of Object.entries(entries))
    await page.fill(`[data-control="${id}"]`, text);
  for (const id of [1005, 1011, 1024])
    await page.check(`[data-control="${id}"]`);
  if (phone)
    await page.click('.pointing-button');
  else
    await page.keyboard.press('Alt+Space').then(() => page.keyboard.press('p'));
  await page.waitForSelector('.window.pointing');
  for (const [id, text] of Object.entries({ 1030: '250', 1032: '87', 1036: '31950' }))
    await page.fill(`.window.pointing [data-control="${id}"]`, text);
  await page.check('.window.pointing [data-control="1035"]');
  await page.click('.window.pointing [data-control="1037"]');
  await page.screenshot({ path: output, fullPage: true });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
  await server.close();
}
