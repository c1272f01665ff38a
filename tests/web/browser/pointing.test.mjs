// The Pointing window of the web form, on a phone's screen (360 x 640 CSS
// px, touch) unless a case says otherwise: its figures against
// ostraven-cli look for the same site and date, the sizes of its text and
// targets, the phone's location (emulated, and refused), the compass
// (orientation events as Chromium dispatches them), and the window menu's
// entry.
//
//   node pointing.test.mjs SITE_DIR OSTRAVEN_CLI
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import {
  assert, box, focused, messageBox, openBrowser, openForm, skipUnlessReady, test,
} from './harness.mjs';
import { kPinnedDate, pinDate } from '../../../web/tools/pin-date.mjs';

skipUnlessReady();
const cli = path.resolve(process.argv[3] ?? 'build/release/cli/ostraven-cli');
if (!existsSync(cli)) {
  console.log(`SKIP: no ${cli}`);
  process.exit(process.env.CI === 'true' ? 1 : 77);
}

const session = await openBrowser();
test.after(() => session.close());

const kPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kDesktop = { viewport: { width: 1280, height: 900 } };
const kDate = kPinnedDate;

async function openPage(options = kPhone, init = null) {
  const context = await session.browser.newContext(options);
  await context.addInitScript(pinDate);
  if (init)
    await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${session.server.origin}/`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  return { context, page, errors };
}

// The form's boxes, by control number, and its pairs' second buttons.
const kSouth = 1001;
const kWest = 1005;
const kSat1West = 1011;
const kSat2West = 1024;

/// Types a site and satellites into the form as signed degrees.
async function fillForm(page, site) {
  const texts = {
    1002: String(Math.abs(site.lat)), 1003: '0', 1006: String(Math.abs(site.lon)), 1007: '0',
    1008: String(Math.abs(site.sats[0])), 1009: '0', 1021: String(Math.abs(site.sats[1])), 1022: '0',
    1012: site.counts?.[0] ?? '0', 1025: site.counts?.[1] ?? '0',
  };
  // Set as a paste would: a decimal point cannot be typed into a digits-only box.
  await page.evaluate((all) => {
    for (const [id, text] of Object.entries(all))
      document.querySelector(`[data-control="${id}"]`).value = text;
  }, texts);
  const pairs = [[1000, kSouth, site.lat], [1004, kWest, site.lon], [1010, kSat1West, site.sats[0]],
    [1023, kSat2West, site.sats[1]]];
  for (const [first, second, value] of pairs)
    await page.check(`[data-control="${value < 0 ? second : first}"]`);
}

const pointingBox = (page, id) => page.locator(`.window.pointing [data-control="${id}"]`);

async function openPointing(page, phone = true) {
  if (phone)
    await page.tap('.pointing-button');
  else
    await page.keyboard.press('Alt+Space').then(() => page.keyboard.press('p'));
  await page.waitForSelector('.window.pointing');
}

/// Every figure of satellite i (0, 1, 2) as the window shows it.
const windowFigures = (page, i) =>
  page.evaluate((n) => {
    const w = document.querySelector('.window.pointing');
    const v = (row) => w.querySelector(`[data-control="${1040 + 10 * n + row}"]`).value;
    return { longitude: v(0), azimuth: v(1), magnetic: v(2), elevation: v(3), skew: v(4), range: v(5), horizon: v(6) };
  }, i);

// look's line for a satellite, as text.
function lookLines(site) {
  const out = execFileSync(cli, ['look', '--date', kDate, '--height', String(site.height), '--',
    String(site.lat), String(site.lon), ...[...site.sats, site.sat3].map(String)], { encoding: 'utf8' });
  return out.trim().split('\n').map((line) => {
    const m = /azimuth (\S+), elevation (\S+), range (\S+) km, skew (\S+), magnetic azimuth (\S+), declination (\S+)/.exec(line);
    assert.ok(m, `look printed: ${line}`);
    return { azimuth: m[1], elevation: m[2], range: m[3], skew: m[4], magnetic: m[5], declination: m[6] };
  });
}

const kSites = [
  { name: 'north of the equator, west', lat: 40, lon: -90, height: 250, sats: [-101, -72], sat3: -87 },
  { name: 'south of the equator, east', lat: -33.865, lon: 151.21, height: 40, sats: [156, 166], sat3: 122.2 },
  { name: 'far north, low satellites', lat: 64.15, lon: -21.95, height: 0, sats: [-1, -30], sat3: 5 },
];

test('the Pointing window shows what look shows, for three sites', async (t) => {
  const { page, errors } = await openPage();
  for (const site of kSites) {
    await t.test(site.name, async () => {
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
      await fillForm(page, site);
      await openPointing(page);
      await pointingBox(page, 1030).fill(String(site.height));
      await page.evaluate((text) => {
        document.querySelector('.window.pointing [data-control="1032"]').value = text;
      }, String(Math.abs(site.sat3)));
      await page.check(`.window.pointing [data-control="${site.sat3 < 0 ? 1035 : 1034}"]`);
      await pointingBox(page, 1037).tap();
      const look = lookLines(site);
      for (let i = 0; i < 3; ++i) {
        const shown = await windowFigures(page, i);
        const l = look[i];
        assert.equal(shown.azimuth, `${l.azimuth}\u00b0`, `satellite ${i + 1} azimuth`);
        assert.equal(shown.magnetic, `${l.magnetic}\u00b0`, `satellite ${i + 1} magnetic azimuth`);
        assert.equal(shown.elevation, `${l.elevation}\u00b0`, `satellite ${i + 1} elevation`);
        // The window signs a skew; look prints its number.
        assert.equal(shown.skew.replace(/^\+/, ''), `${l.skew}\u00b0`, `satellite ${i + 1} skew`);
        assert.equal(shown.range, `${l.range} km`, `satellite ${i + 1} range`);
      }
      const declination = await pointingBox(page, 1031).inputValue();
      assert.ok(declination.startsWith(`${look[0].declination.replace(/^(\d)/, '+$1')}\u00b0`),
        `declination ${declination} against ${look[0].declination}`);
      assert.match(declination, /WMM2025 for 2026-06-01$/);
      // The sky plot of this opening's window, painted, and described.
      const plot = await page.evaluate(() => {
        const box = document.querySelector('.window.pointing .sky-plot');
        const canvas = box.querySelector('canvas');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let dark = 0;
        for (let i = 0; i < pixels.length; i += 4)
          dark += pixels[i] < 100 ? 1 : 0;
        return { width: canvas.width, dark, description: box.getAttribute('aria-description') };
      });
      assert.ok(plot.width > 0 && plot.dark > 500, `plot ${plot.width} px wide, ${plot.dark} dark pixels`);
      assert.match(plot.description, new RegExp(`Satellite 1 at azimuth ${look[0].azimuth}°`));
      await pointingBox(page, 2).tap();
      assert.equal(await page.locator('.window.pointing').count(), 0);
    });
  }
  assert.deepEqual(errors, []);
});

test('on a phone the window is one column with 16 px text and 44 px targets', async () => {
  const { page, errors } = await openPage();
  await fillForm(page, kSites[0]);
  await openPointing(page);
  const sizes = await page.evaluate(() => {
    const w = document.querySelector('.window.pointing');
    const r = w.getBoundingClientRect();
    const small = [];
    for (const el of w.querySelectorAll('input[type=text], button, label.radio, .row-label, .static span, p, li, h2')) {
      if (el.closest('[hidden]') || el.closest('.visually-hidden'))
        continue;
      const size = parseFloat(getComputedStyle(el).fontSize);
      if (size < 16)
        small.push(`${el.outerHTML.slice(0, 60)}: ${size} px`);
      const box = el.getBoundingClientRect();
      const target = el.matches('input[type=text], button, label.radio');
      if (target && box.width > 0 && (box.height < 44 || box.width < 44))
        small.push(`${el.outerHTML.slice(0, 60)}: ${box.width} x ${box.height}`);
    }
    return {
      left: r.left, right: r.right,
      sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      small,
    };
  });
  assert.ok(sizes.left >= 0 && sizes.right <= 360, `window from ${sizes.left} to ${sizes.right}`);
  assert.equal(sizes.sideways, false);
  assert.deepEqual(sizes.small, []);
  assert.deepEqual(errors, []);
});

test('a refused entry in the form keeps the window shut, as on the desktop', async () => {
  const { page } = await openPage();
  await fillForm(page, kSites[0]);
  await box(page, 1003).fill('61');
  await page.tap('.pointing-button');
  await page.waitForSelector('.window.message');
  assert.equal((await messageBox(page)).text, 'Please enter an integer between 0 and 59.');
  await page.tap('.window.message .buttons button');
  assert.equal(await page.locator('.window.pointing').count(), 0);
  assert.equal(await focused(page), 1003);
  // And in the window: a height beyond its range.
  await box(page, 1003).fill('0');
  await openPointing(page);
  await pointingBox(page, 1030).fill('20000');
  await pointingBox(page, 1037).tap();
  await page.waitForSelector('.window.message');
  assert.equal((await messageBox(page)).text, 'Please enter a number between -1000 and 10000.');
  await page.tap('.window.message .buttons button');
  assert.equal(await focused(page), 1030);
});

const siteBoxes = (page) =>
  page.evaluate(() => {
    const v = (id) => document.querySelector(`[data-control="${id}"]`);
    return {
      lat: v(1002).value, latMin: v(1003).value, north: v(1000).checked, south: v(1001).checked,
      lon: v(1006).value, lonMin: v(1007).value, east: v(1004).checked, west: v(1005).checked,
      height: document.querySelector('.window.pointing [data-control="1030"]').value,
    };
  });
const locationStatus = (page) => page.locator('.window.pointing .location-status').textContent();

test('"Use my location" fills the site from the browser, and a refusal changes nothing', async (t) => {
  // Each a position that the browser gives, the form that it leaves, and
  // the status line.
  const positions = [
    {
      name: 'an emulated position',
      options: { ...kPhone, geolocation: { latitude: 40.1234, longitude: -90.5678, accuracy: 15 }, permissions: ['geolocation'] },
      init: null,
      before: kSites[1],
      shown: {
        lat: '40.1234', latMin: '0', north: true, south: false,
        lon: '90.5678', lonMin: '0', east: false, west: true, height: '0',
      },
      status: 'Location found, accurate to about 15 m. It gave no height, so the height was left as it was.',
      // The window now shows the new site's figures.
      look: { lat: 40.1234, lon: -90.5678, height: 0, sats: kSites[1].sats, sat3: 0 },
    },
    {
      name: 'a height above the ellipsoid and its accuracy',
      options: kPhone,
      init: () => {
        navigator.geolocation.getCurrentPosition = (ok) => setTimeout(() => ok({
          coords: { latitude: -33.865, longitude: 151.21, accuracy: 4.6, altitude: 58.25, altitudeAccuracy: 7.9 },
        }), 0);
      },
      before: kSites[0],
      shown: {
        lat: '33.865', latMin: '0', north: false, south: true,
        lon: '151.21', lonMin: '0', east: true, west: false, height: '58.3',
      },
      status: 'Location found, accurate to about 4.6 m. The height is accurate to about 8 m.',
      look: null,
    },
  ];
  for (const c of positions) {
    await t.test(c.name, async () => {
      const { context, page } = await openPage(c.options, c.init);
      await fillForm(page, c.before);
      await openPointing(page);
      await page.tap('.window.pointing .use-location');
      await page.waitForFunction(() => /accurate/.test(document.querySelector('.window.pointing .location-status').textContent));
      assert.deepEqual(await siteBoxes(page), c.shown);
      assert.equal(await locationStatus(page), c.status);
      if (c.look) {
        const look = lookLines(c.look);
        assert.equal((await windowFigures(page, 0)).azimuth, `${look[0].azimuth}\u00b0`);
      }
      await context.close();
    });
  }

  const refusals = {
    'refused by the browser': [null, 'The browser was not allowed to give your location, so nothing was changed.'],
    'no answer in time': [() => {
      navigator.geolocation.getCurrentPosition = (ok, fail) => setTimeout(() => fail({ code: 3 }), 0);
    }, 'Your location was not found in time, so nothing was changed.'],
  };
  for (const [name, [init, sentence]] of Object.entries(refusals)) {
    await t.test(name, async () => {
      const { context, page } = await openPage(kPhone, init);
      await context.clearPermissions();
      await fillForm(page, kSites[0]);
      await openPointing(page);
      await pointingBox(page, 1030).fill('250');
      const before = await siteBoxes(page);
      await page.tap('.window.pointing .use-location');
      await page.waitForFunction(() => /nothing was changed/.test(document.querySelector('.window.pointing .location-status').textContent));
      assert.equal(await locationStatus(page), sentence);
      assert.deepEqual(await siteBoxes(page), before);
      await context.close();
    });
  }
});

test('a Pointing window whose core cannot be fetched says so, and opens at the next try', async () => {
  // No worker, which would answer from its copy.
  const { context, page } = await openPage({ ...kDesktop, serviceWorkers: 'block' });
  let refuse = true;
  await page.route('**/ostraven-core.wasm', (route) => (refuse ? route.abort() : route.continue()));
  await fillForm(page, kSites[0]);
  await page.keyboard.press('Alt+Space').then(() => page.keyboard.press('p'));
  await page.waitForSelector('.window.message');
  const said = await messageBox(page);
  assert.equal(said.text, 'The Pointing window could not be loaded. Check the connection, then open it again.');
  await page.keyboard.press('Enter');
  refuse = false;
  await openPointing(page, false);
  assert.match(await pointingBox(page, 1041).inputValue(), /\d/);
  await context.close();
});

test('the compass: a heading beside each magnetic azimuth, nothing without one', async () => {
  const { page, errors } = await openPage(kDesktop);
  await fillForm(page, kSites[0]);
  await openPointing(page, false);
  assert.equal(await page.locator('.window.pointing .compass').isVisible(), false);
  assert.equal(await page.locator('text=Use the compass').count(), 0, 'no compass to offer on a desktop');
  // A relative orientation carries no heading: still nothing.
  await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 10, absolute: false })));
  assert.equal(await page.locator('.window.pointing .compass').isVisible(), false);
  // alpha counts anticlockwise: 173 is a heading of 187, twelve short of
  // satellite 1's 199.09 magnetic.
  await page.evaluate(() => window.dispatchEvent(
    new DeviceOrientationEvent('deviceorientationabsolute', { alpha: 173, absolute: true })));
  const lines = () => page.locator('.window.pointing .compass-turns li').allTextContents();
  assert.deepEqual(await lines(), [
    'Satellite 1: magnetic azimuth 199.09\u00b0, turn 12\u00b0 right',
    'Satellite 2: magnetic azimuth 155.42\u00b0, turn 32\u00b0 left',
  ]);
  assert.equal(await page.locator('.compass-heading').textContent(), 'Compass heading: 187\u00b0 (magnetic)');
  assert.match(await page.locator('.compass-warning').textContent(), /Steel nearby/);
  // Live: the next reading replaces the last.
  await page.evaluate(() => window.dispatchEvent(
    new DeviceOrientationEvent('deviceorientationabsolute', { alpha: 161, absolute: true })));
  assert.equal((await lines())[0], 'Satellite 1: magnetic azimuth 199.09\u00b0, on it');
  assert.deepEqual(errors, []);
});

test('the compass on a phone: the turn under each satellite\'s magnetic azimuth', async () => {
  const { page, errors } = await openPage();
  await fillForm(page, kSites[0]);
  await openPointing(page);
  assert.equal(await page.locator('.window.pointing .compass-turn >> visible=true').count(), 0);
  await page.evaluate(() => window.dispatchEvent(
    new DeviceOrientationEvent('deviceorientationabsolute', { alpha: 173, absolute: true })));
  assert.deepEqual(await page.locator('.window.pointing .compass-turn >> visible=true').allTextContents(), [
    'Compass 187°: turn 12° right', 'Compass 187°: turn 32° left',
  ]);
  assert.match(await page.locator('.compass-warning').textContent(), /Steel nearby/);
  assert.deepEqual(errors, []);
});

test('the window menu opens the Pointing window on the desktop too', async () => {
  const { page, errors } = await openPage(kDesktop);
  await fillForm(page, kSites[0]);
  assert.equal(await page.locator('.pointing-button').isVisible(), false, 'the button is for a phone');
  await page.keyboard.press('Alt+Space');
  const entries = await page.locator('.menu[role=menu] .item').allTextContents();
  assert.deepEqual(entries.slice(-3),
    ['Pointing and check...', 'Calibrate from more satellites...', 'About Ostraven...']);
  await page.keyboard.press('p');
  await page.waitForSelector('.window.pointing');
  assert.equal(await page.locator('.window.pointing .caption').textContent(), 'Pointing and check');
  assert.equal((await windowFigures(page, 0)).azimuth, '196.84\u00b0');
  assert.match(await page.locator('.window.pointing .sky-plot').getAttribute('aria-label'), /Sky plot/);
  // The window opens at the height; "Use my location" takes its turn after
  // Close in the Tab cycle.
  assert.equal(await focused(page), 1030);
  await page.focus('.window.pointing [data-control="2"]');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Use my location');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 1030);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Use my location');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 2);
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('.window.pointing').count(), 0);
  assert.deepEqual(errors, []);
});

// -- the Sun ------------------------------------------------------------------

/// A page whose clock stands at `time` (ISO, UTC) in the time zone `zone`
/// once the form is ready; page.clock moves it on.
async function openAt(options, zone, time) {
  const context = await session.browser.newContext({ ...options, timezoneId: zone });
  const at = Date.parse(time);
  await context.clock.install({ time: at - 20000 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${session.server.origin}/`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  await page.clock.pauseAt(at);
  return { context, page, errors };
}

const angle = (value, positive, negative) => `${Math.abs(value)}${value < 0 ? negative : positive}`;
const siteArgs = (site) => [angle(site.lat, 'N', 'S'), angle(site.lon, 'E', 'W')];
const degrees = (value) => `${value.toFixed(2)}\u00b0`;

/// The Sun at `time` by ostraven-cli sun.
function sunAt(site, time) {
  return JSON.parse(execFileSync(cli, ['sun', ...siteArgs(site), '--time', time.replace(/\.\d+Z$/, 'Z'),
    '--height', String(site.height), '--json'], { encoding: 'utf8' }));
}

/// Each satellite's shadow times from `from` to `to` (UTC instants) by
/// ostraven-cli sun, over the UTC days they span.
function shadowTimes(site, from, to) {
  const sats = [...site.sats, site.sat3].map((s) => angle(s, 'E', 'W'));
  const times = sats.map(() => []);
  for (let day = Date.parse(from.slice(0, 10)); day < Date.parse(to); day += 86400000) {
    const date = new Date(day).toISOString().slice(0, 10);
    const out = JSON.parse(execFileSync(cli, ['sun', ...siteArgs(site), ...sats, '--date', date,
      '--height', String(site.height), '--json'], { encoding: 'utf8' }));
    out.forEach((s, i) => times[i].push(...s.sun_times.filter(
      (t) => Date.parse(t.time) >= Date.parse(from) && Date.parse(t.time) < Date.parse(to))));
  }
  return times;
}

/// A shadow time as the window words it, the local clock worked out here
/// by node's own time zones.
function shadowText(t, zone) {
  const clock = (options) => new Intl.DateTimeFormat('en-GB', {
    hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23', ...options,
  }).format(new Date(t.time));
  const caution = t.caution === 'sun_high' ? '\ncaution: the Sun above 80 degrees'
    : t.caution === 'sun_low' ? '\ncaution: the Sun below 10 degrees' : '';
  return `${clock({ timeZone: zone })} (${clock({ timeZone: 'UTC' })} UTC), Sun ${degrees(t.sun_elevation)} high${caution}`;
}

/// A satellite's box: its times, then the shadow's direction.
const timesText = (list, zone) => (list.length
  ? `${list.map((x) => shadowText(x, zone)).join('\n')}\nshadow toward ${degrees(list[0].shadow_azimuth)}`
  : 'none today');

/// The Sun section as the window shows it.
const sunSection = (page) =>
  page.evaluate(() => {
    const w = document.querySelector('.window.pointing');
    const box = (id) => w.querySelector(`[data-control="${id}"]`);
    return {
      now: box(1100).value, azimuth: box(1101).value, elevation: box(1102).value,
      heading: box(1103).textContent,
      times: [1104, 1105, 1106].map((id) => box(id).textContent),
    };
  });

/// How many of the plot's pixels are the Sun's gold.
const goldPixels = (page) =>
  page.evaluate(() => {
    const canvas = document.querySelector('.window.pointing .sky-plot canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let gold = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      gold += r > 150 && r - g > 30 && g - b > 60 && b < 80 ? 1 : 0;
    }
    return gold;
  });

async function openSunWindow(page, site, phone) {
  await fillForm(page, site);
  await openPointing(page, phone);
  await page.evaluate(({ height, sat3 }) => {
    const w = document.querySelector('.window.pointing');
    w.querySelector('[data-control="1030"]').value = height;
    w.querySelector('[data-control="1032"]').value = sat3;
  }, { height: String(site.height), sat3: String(Math.abs(site.sat3)) });
  await page.check(`.window.pointing [data-control="${site.sat3 < 0 ? 1035 : 1034}"]`);
  await pointingBox(page, 1037).click();
}

const kSunCases = [
  {
    name: 'Illinois at 13:00 in June, on a phone', device: kPhone, zone: 'America/Chicago',
    time: '2026-06-21T18:00:30Z', site: { ...kSites[0] }, day: ['2026-06-21T05:00:00Z', '2026-06-22T05:00:00Z'],
    now: '2026-06-21 13:00:30 local, 18:00:30 UTC', heading: 'Shadow times today, 2026-06-21 (UTC-05:00):',
  },
  {
    name: 'Sydney in the morning, UTC still on the day before, at a desktop\'s width', device: kDesktop,
    zone: 'Australia/Sydney', time: '2026-06-21T22:30:30Z', site: { ...kSites[1] },
    day: ['2026-06-21T14:00:00Z', '2026-06-22T14:00:00Z'],
    now: '2026-06-22 08:30:30 local, 2026-06-21 22:30:30 UTC', heading: 'Shadow times today, 2026-06-22 (UTC+10:00):',
  },
  {
    // At 01:00 the Sun is down and the clocks go forward at 02:00: the
    // day's shadow times are in summer time.
    name: 'the night the clocks go forward, on a phone', device: kPhone, zone: 'America/Chicago',
    time: '2026-03-08T07:00:30Z', site: { ...kSites[0], height: 0 }, day: ['2026-03-08T06:00:00Z', '2026-03-09T05:00:00Z'],
    now: '2026-03-08 01:00:30 local, 07:00:30 UTC', heading: 'Shadow times today, 2026-03-08 (UTC-06:00):',
  },
];

test('the Sun section shows what sun shows, in local time and UTC', async (t) => {
  for (const c of kSunCases) {
    await t.test(c.name, async () => {
      const { context, page, errors } = await openAt(c.device, c.zone, c.time);
      await openSunWindow(page, c.site, c.device === kPhone);
      const sun = sunAt(c.site, c.time);
      const times = shadowTimes(c.site, ...c.day);
      assert.deepEqual(await sunSection(page), {
        now: c.now,
        azimuth: degrees(sun.azimuth),
        elevation: `${degrees(sun.elevation)} (geometric, no refraction)`,
        heading: c.heading,
        times: times.map((list) => timesText(list, c.zone)),
      });
      const description = await page.evaluate(() => {
        const box = document.querySelector('.window.pointing .sky-plot');
        return box.getAttribute('aria-description');
      });
      assert.match(description, /The Sun's path today is drawn/);
      assert.match(description, sun.below_horizon ? /The Sun is below the horizon now\./
        : new RegExp(`The Sun now at azimuth ${degrees(sun.azimuth)}`));
      // The path, dashed in gold, and the disc when the Sun is up.
      const gold = await goldPixels(page);
      assert.ok(gold > 150, `${gold} gold pixels`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

test('the Sun section follows the clock each second, the focus and selection kept', async () => {
  const c = kSunCases[0];
  const { context, page, errors } = await openAt(kPhone, c.zone, c.time);
  await openSunWindow(page, c.site, true);
  const before = await goldPixels(page);
  // The operator has the height selected, and half a new third satellite
  // typed, not yet calculated: each second takes the last figures calculated.
  await page.evaluate(() => {
    const w = document.querySelector('.window.pointing');
    w.querySelector('[data-control="1032"]').value = '1';
    const height = w.querySelector('[data-control="1030"]');
    height.focus();
    height.setSelectionRange(1, 3);
  });
  // Each second the figures are that second's, as sun gives them.
  for (const [ms, time, now] of [
    [1000, '2026-06-21T18:00:31Z', '2026-06-21 13:00:31 local, 18:00:31 UTC'],
    [1000, '2026-06-21T18:00:32Z', '2026-06-21 13:00:32 local, 18:00:32 UTC'],
    [60000, '2026-06-21T18:01:32Z', '2026-06-21 13:01:32 local, 18:01:32 UTC'],
  ]) {
    await page.clock.runFor(ms);
    const sun = sunAt(c.site, time);
    const shown = await sunSection(page);
    assert.equal(shown.now, now);
    assert.equal(shown.azimuth, degrees(sun.azimuth));
    assert.equal(shown.elevation, `${degrees(sun.elevation)} (geometric, no refraction)`);
  }
  assert.equal((await windowFigures(page, 2)).longitude, '87.00\u00b0 W');
  assert.equal(await focused(page), 1030);
  assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]), [1, 3]);
  assert.ok(await goldPixels(page) > 150 && before > 150);
  // None once the window is closed.
  await pointingBox(page, 2).tap();
  await page.clock.runFor(120000);
  assert.deepEqual(errors, []);
  await context.close();
});

// A satellite below the horizon gets no time in the page either, in sun's
// words.
test('no shadow time for a satellite below the horizon', async () => {
  const site = { lat: 40, lon: 0, height: 0, sats: [-100, 10], sat3: 20 };
  const { context, page, errors } = await openAt(kDesktop, 'UTC', '2026-06-21T12:00:30Z');
  await openSunWindow(page, site, false);
  const shown = await sunSection(page);
  assert.equal(shown.times[0], 'below the horizon at this site, so no shadow time.');
  assert.match(shown.times[1], /\nshadow toward \d+\.\d\d°$/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('with the Sun down all day the path is gone, and the section says so', async () => {
  // Tromsø in December: polar night.
  const site = { lat: 69.65, lon: 18.96, height: 0, sats: [9, 28.2], sat3: 13 };
  const { context, page, errors } = await openAt(kDesktop, 'Europe/Oslo', '2026-12-21T11:00:30Z');
  await openSunWindow(page, site, false);
  const shown = await sunSection(page);
  assert.equal(shown.now, '2026-12-21 12:00:30 local, 11:00:30 UTC');
  assert.match(shown.elevation, /^-\d+\.\d\d° \(geometric, no refraction\)$/);
  assert.deepEqual(shown.times, ['none today', 'none today', 'none today']);
  assert.equal(await goldPixels(page), 0);
  const description = await page.evaluate(() => {
    const box = document.querySelector('.window.pointing .sky-plot');
    return box.getAttribute('aria-description');
  });
  assert.match(description, /The Sun stays below the horizon all day\./);
  assert.deepEqual(errors, []);
  await context.close();
});
