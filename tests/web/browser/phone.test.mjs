// The form on a phone's screen (360 x 640 CSS px, touch): the phone layout
// in one column, tapped and typed as a finger does, its text and targets
// measured, Help by a tap, and the phone's own position as the site; and
// the template's layout kept on every wider screen. The manual fits the
// width too.
import {
  accessibleDescription, assert, box, messageBox, openBrowser, openForm, skipUnlessReady, solution, test,
} from './harness.mjs';
import { kWorkedCases } from './cases.mjs';

skipUnlessReady();

const session = await openBrowser();
test.after(() => session.close());

const kPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kBoxes = [1002, 1003, 1006, 1007, 1008, 1009, 1012, 1021, 1022, 1025];
const kForm = '.window[data-template="102"]';

/// Taps a box and types into it, as a finger and a phone's keyboard do.
async function tapAndType(page, id, text) {
  await box(page, id).tap();
  await page.keyboard.type(text);
}

/// Taps the radio button of a pair by its label's text.
const tapChoice = (page, group, text) =>
  page.getByRole('radiogroup', { name: group, exact: true }).getByText(text, { exact: true }).tap();

/// Enters a worked case by taps alone.
async function tapCase(page, c) {
  const angle = async (deg, min, [d, m, side], group) => {
    await tapAndType(page, deg, d);
    await tapAndType(page, min, m);
    await tapChoice(page, group, { N: 'North', S: 'South', E: 'East', W: 'West' }[side]);
  };
  await angle(1002, 1003, c.siteLat, 'Antenna latitude');
  await angle(1006, 1007, c.siteLon, 'Antenna longitude');
  await angle(1008, 1009, c.sat1, 'Satellite 1 longitude');
  await tapAndType(page, 1012, c.count1);
  await angle(1021, 1022, c.sat2, 'Satellite 2 longitude');
  await tapAndType(page, 1025, c.count2);
}

/// What the screen shows too small or out of place: text under 16 CSS px
/// or cut short, a target under 44 x 44, anything beyond the screen's
/// sides.
const sizeFaults = (page) =>
  page.evaluate(() => {
    const faults = [];
    const vw = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth > vw)
      faults.push('the page scrolls sideways');
    const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    const name = (el) => `${el.className} ${el.dataset.control ?? el.textContent.trim().slice(0, 24)}`;
    for (const el of document.querySelectorAll('.window *, .menu *')) {
      if (!shown(el))
        continue;
      const ownText = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
      if ((ownText || el.matches('input[type=text]')) && parseFloat(getComputedStyle(el).fontSize) < 16)
        faults.push(`${name(el)}: text of ${getComputedStyle(el).fontSize}`);
      if (el.matches('.static, .push, .radio, .location-status') &&
          (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1))
        faults.push(`${name(el)}: its text is cut`);
      if (el.matches('input[type=text], .radio, button, .menu .item')) {
        const r = el.getBoundingClientRect();
        if (r.width < 44 || r.height < 44)
          faults.push(`${name(el)}: ${Math.round(r.width)} x ${Math.round(r.height)}`);
      }
    }
    for (const w of document.querySelectorAll('#screen > .window')) {
      const r = w.getBoundingClientRect();
      if (r.left < 0 || r.right > vw)
        faults.push(`${w.querySelector('.caption').textContent}: ${r.left} to ${r.right}`);
    }
    return faults;
  });

/// Whether a window is wholly on the screen as it stands scrolled.
const onScreen = (page, selector) =>
  page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return r.top >= 0 && r.left >= 0 && r.bottom <= window.innerHeight && r.right <= window.innerWidth;
  }, selector);

test('a tap or a click into any box selects its text, so typing replaces it', async () => {
  const { context, page, errors } = await openForm(session.browser, session.server, kPhone);
  for (const [i, id] of kBoxes.entries()) {
    const digits = String(40 + i);
    await tapAndType(page, id, digits);
    assert.equal(await box(page, id).inputValue(), digits, `box ${id}`);
  }
  // A second tap into the box that has the focus places the caret.
  await box(page, 1025).tap();
  await page.keyboard.press('End');
  await page.keyboard.type('1');
  assert.equal(await box(page, 1025).inputValue(), '491');
  await context.close();

  // With a mouse, at the desktop's width.
  const desk = await openForm(session.browser, session.server, { viewport: { width: 1024, height: 768 } });
  await box(desk.page, 1012).click();
  await desk.page.keyboard.type('30000');
  assert.equal(await box(desk.page, 1012).inputValue(), '30000');
  await desk.context.close();
  assert.deepEqual([...errors, ...desk.errors], []);
});

test('what a phone\'s keyboard composes goes through the digits-only and full-box filter', async () => {
  const { context, page, errors } = await openForm(session.browser, session.server, kPhone);
  const cdp = await context.newCDPSession(page);
  const compose = async (text) => {
    await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await cdp.send('Input.insertText', { text });
  };
  const cases = [
    { id: 1002, composed: '4a5.', shows: '45', why: 'only the digits land' },
    { id: 1003, composed: '7', shows: '7', why: 'a digit lands' },
    { id: 1012, composed: '123456789012345678', shows: null, why: 'stops where the box is full' },
  ];
  for (const c of cases) {
    await box(page, c.id).tap();
    await compose(c.composed);
    const value = await box(page, c.id).inputValue();
    if (c.shows !== null) {
      assert.equal(value, c.shows, c.why);
    } else {
      assert.ok(/^\d+$/.test(value) && value.length < c.composed.length && c.composed.startsWith(value),
        `${c.why}: ${value}`);
    }
  }
  await context.close();
  assert.deepEqual(errors, []);
});

test('the manual on a phone: no table or text wider than the screen', async () => {
  const context = await session.browser.newContext(kPhone);
  const page = await context.newPage();
  await page.goto(`${session.server.origin}/help/index.html`);
  const wide = await page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    return [...document.querySelectorAll('body *')]
      .filter((e) => e.getBoundingClientRect().right > width + 0.5 && !e.closest('pre, table'))
      .map((e) => `${e.tagName} ${e.textContent.trim().slice(0, 30)}`)
      .concat([...document.querySelectorAll('table')]
        .filter((t) => t.getBoundingClientRect().right > width + 0.5 || t.scrollWidth > t.clientWidth)
        .map((t) => `table ${t.textContent.trim().slice(0, 30)}`));
  });
  assert.deepEqual(wide, []);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth), true);
  await context.close();
});

test('the phone layout: one column, 16 px text, 44 px targets, Calculate at hand', async () => {
  const { context, page, errors } = await openForm(session.browser, session.server, kPhone);
  assert.deepEqual(await sizeFaults(page), []);
  const boxes = await page.evaluate((s) =>
    [...document.querySelectorAll(`${s} input[type=text]`)].map((b) => [b.inputMode, b.enterKeyHint]), kForm);
  assert.deepEqual(boxes, Array(10).fill(['numeric', 'go']));

  // In the template's order, one below the other: every box and pair stands
  // lower than the one before it or level with it, further right.
  const order = await page.evaluate((s) => {
    const w = document.querySelector(s);
    return [1002, 1003, 1000, 1006, 1007, 1004, 1008, 1009, 1010, 1012, 1021, 1022, 1023, 1025].map((id) => {
      const r = w.querySelector(`[data-control="${id}"]`).closest('.edit, .radio').getBoundingClientRect();
      return { id, x: r.left, y: r.top };
    });
  }, kForm);
  order.reduce((a, b) => {
    assert.ok(b.y > a.y || (b.y === a.y && b.x > a.x), `${b.id} after ${a.id}`);
    return b;
  });

  // Calculate stays at the screen's foot wherever the page is scrolled.
  for (const scroll of [0, 10000]) {
    await page.evaluate((y) => window.scrollTo(0, y), scroll);
    const calc = await box(page, 1013).boundingBox();
    assert.ok(calc.y + calc.height <= 640 && calc.y + calc.height > 640 - 24, `Calculate at ${calc.y}`);
    assert.ok(calc.width > 300);
  }
  // The hint, last of all, is not left under it.
  const hint = await page.evaluate(() => {
    const p = document.querySelector('.window .static.sunken').getBoundingClientRect();
    const c = document.querySelector('[data-control="1013"]').getBoundingClientRect();
    return { hintBottom: p.bottom, calcTop: c.top };
  });
  assert.ok(hint.hintBottom <= hint.calcTop, JSON.stringify(hint));

  // The keys are the template's: Tab takes the template's order, with the
  // location's button after the site's longitude.
  await page.evaluate(() => window.scrollTo(0, 0));
  await box(page, 1002).focus();
  const stops = [];
  for (let i = 0; i < 13; ++i) {
    await page.keyboard.press('Tab');
    stops.push(await page.evaluate(() => document.activeElement.dataset.control ?? document.activeElement.textContent));
  }
  assert.deepEqual(stops, ['1003', '1000', '1006', '1007', '1004', 'Use my location', '1008', '1009', '1010',
    '1012', '1021', '1022', '1023']);

  // The window menu, and About in it.
  await page.tap(`${kForm} .menu-icon`);
  assert.deepEqual(await sizeFaults(page), []);
  await page.tap('text=About Ostraven...');
  assert.equal(await onScreen(page, '.window[data-template="100"]'), true);
  assert.deepEqual(await sizeFaults(page), []);
  await page.tap('.window[data-template="100"] [data-control="1"]');

  // A message fits the screen; the focus goes back to its box.
  await box(page, 1012).tap();
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  assert.equal((await messageBox(page)).text, 'Please enter an integer.');
  assert.equal(await onScreen(page, '.window.message'), true);
  assert.deepEqual(await sizeFaults(page), []);
  await page.tap('.window.message .buttons button');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.control), '1012');
  await context.close();
  assert.deepEqual(errors, []);
});

test('narrower and wider phones: an angle\'s degrees and minutes stay side by side', async () => {
  for (const viewport of [{ width: 320, height: 568 }, { width: 412, height: 915 }, { width: 599, height: 800 }]) {
    const { context, page, errors } = await openForm(session.browser, session.server, { ...kPhone, viewport });
    assert.deepEqual(await sizeFaults(page), [], `${viewport.width} px`);
    const pairs = await page.evaluate(() => [[1002, 1003], [1006, 1007], [1008, 1009], [1021, 1022]].map(
      (ids) => ids.map((id) => document.querySelector(`[data-control="${id}"]`).getBoundingClientRect().top)));
    for (const [deg, min] of pairs)
      assert.equal(deg, min, `${viewport.width} px`);
    await context.close();
    assert.deepEqual(errors, []);
  }
});

test('the first worked case entered by taps, its Solution on the screen and read out', async () => {
  const { context, page, errors } = await openForm(session.browser, session.server, kPhone);
  const c = kWorkedCases[0];
  await tapCase(page, c);
  await box(page, 1013).tap();
  assert.deepEqual(await solution(page), { caption: 'Solution', scale: c.scale, offset: c.offset, constant: c.constant });
  assert.equal(await onScreen(page, '.window[data-template="129"]'), true);
  assert.deepEqual(await sizeFaults(page), []);
  assert.equal(await accessibleDescription(page, 'dialog', 'Solution'),
    'Azimuth Scale Factor: 1230. Azimuth Offset: 31519. Azimuth Constant: 7047. ' +
    'Negative values signify calculation errors.');
  await page.tap('.window[data-template="129"] [data-control="2"]');
  assert.equal(await solution(page), null);
  await context.close();
  assert.deepEqual(errors, []);
});

test('a tap on Help opens the manual at the window\'s topic, as F1 does', async () => {
  const { context, page, errors } = await openForm(session.browser, session.server, kPhone);
  const helpFrom = async (windowSelector) => {
    const opened = context.waitForEvent('page');
    await page.getByRole('dialog').last().getByRole('button', { name: 'Help', exact: true }).tap();
    const tab = await opened;
    await tab.waitForLoadState();
    const hash = new URL(tab.url()).hash;
    await tab.close();
    assert.ok(await page.locator(windowSelector).count(), windowSelector);
    return hash;
  };
  assert.equal(await helpFrom(kForm), '#topic-131174');
  await tapCase(page, kWorkedCases[0]);
  await box(page, 1013).tap();
  assert.equal(await helpFrom('.window[data-template="129"]'), '#topic-131201');
  await context.close();
  assert.deepEqual(errors, []);
});

test('Use my location fills the site from the phone\'s position, only when pressed', async () => {
  const counting = () => {
    window.positionRequests = 0;
    const ask = navigator.geolocation.getCurrentPosition.bind(navigator.geolocation);
    navigator.geolocation.getCurrentPosition = (...args) => {
      window.positionRequests += 1;
      return ask(...args);
    };
  };
  const site = (page) => page.evaluate(() => {
    const v = (id) => document.querySelector(`[data-control="${id}"]`);
    return {
      texts: [1002, 1003, 1006, 1007].map((id) => v(id).value),
      north: v(1000).checked, west: v(1005).checked,
      status: document.querySelector('.location-status').textContent,
    };
  });
  const cases = [
    { name: 'north-west', position: { latitude: 40.1234, longitude: -90.5678, accuracy: 12 },
      texts: ['40.1234', '0', '90.5678', '0'], north: true, west: true,
      status: 'Location found, accurate to about 12 m.' },
    { name: 'south-east', position: { latitude: -33.86786, longitude: 151.2, accuracy: 4.5 },
      texts: ['33.8679', '0', '151.2', '0'], north: false, west: false,
      status: 'Location found, accurate to about 4.5 m.' },
  ];
  for (const c of cases) {
    const context = await session.browser.newContext({ ...kPhone, geolocation: c.position, permissions: ['geolocation'] });
    await context.addInitScript(counting);
    const { page, errors } = await openFormIn(context);
    await tapAndType(page, 1003, '30');
    assert.equal(await page.evaluate(() => window.positionRequests), 0, 'not asked before the press');
    await page.getByRole('button', { name: 'Use my location', exact: true }).tap();
    await page.waitForFunction(() => /found/.test(document.querySelector('.location-status').textContent));
    assert.deepEqual(await site(page),
      { texts: c.texts, north: c.north, west: c.west, status: c.status }, c.name);
    assert.equal(await page.evaluate(() => window.positionRequests), 1);
    assert.deepEqual(await sizeFaults(page), []);
    await context.close();
    assert.deepEqual(errors, [], c.name);
  }

  // Refused: a plain sentence, and the boxes as they were.
  const context = await session.browser.newContext(kPhone);
  const { page, errors } = await openFormIn(context);
  await tapAndType(page, 1002, '12');
  await tapChoice(page, 'Antenna latitude', 'South');
  const before = await site(page);
  await page.getByRole('button', { name: 'Use my location', exact: true }).tap();
  await page.waitForFunction(() => /changed/.test(document.querySelector('.location-status').textContent));
  assert.deepEqual(await site(page),
    { ...before, status: 'The browser was not allowed to give your location, so nothing was changed.' });
  assert.equal(await page.getByRole('status').filter({ hasText: 'not allowed' }).count(), 1);
  await context.close();
  assert.deepEqual(errors, []);
});

test('from 600 CSS px up the windows keep the template\'s layout, and go back to it', async () => {
  const { context, page, errors } = await openForm(session.browser, session.server,
    { viewport: { width: 600, height: 800 } });
  const form = () => page.evaluate((s) => {
    const w = document.querySelector(s);
    const r = (id) => {
      const e = w.querySelector(`[data-control="${id}"]`).getBoundingClientRect();
      return [e.width, e.height].map(Math.round);
    };
    return {
      phone: w.classList.contains('phone'),
      client: w.querySelector('.client').offsetWidth,
      location: w.querySelector('.location').getClientRects().length > 0,
      boxes: [1002, 1003, 1013].map(r),
    };
  }, kForm);
  const desktop = await form();
  assert.equal(desktop.phone, false);
  assert.equal(desktop.client, 378);
  assert.equal(desktop.location, false);
  const resize = async (width, height, phone) => {
    await page.setViewportSize({ width, height });
    await page.waitForFunction(([s, p]) => document.querySelector(s).classList.contains('phone') === p,
      [kForm, phone]);
  };
  await resize(599, 800, true);
  assert.equal((await form()).location, true);
  await resize(1024, 768, false);
  assert.deepEqual(await form(), desktop);
  await context.close();
  assert.deepEqual(errors, []);
});

async function openFormIn(context) {
  const errors = [];
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error')
      errors.push(m.text());
  });
  await page.goto(`${session.server.origin}/`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  return { page, errors };
}

test('the satellites window on a phone: a third row tapped in gives fit\'s values and verdict', async () => {
  const { context, page, errors } = await openForm(session.browser, session.server, kPhone);
  await tapCase(page, kWorkedCases[0]);
  await page.tap(`${kForm} .menu-icon`);
  await page.tap('text=Calibrate from more satellites...');
  await page.waitForSelector('.window.fit');
  const fitBox = (id) => page.locator(`.window.fit [data-control="${id}"]`);
  // The form's two satellites stand in its first rows, with their counts.
  assert.equal(await fitBox(1200).inputValue(), '101');
  assert.equal(await fitBox(1214).inputValue(), '34000');
  // Satellite 3 at 87 degrees West, read 31950, by taps.
  await fitBox(1220).tap();
  await page.keyboard.type('87');
  await fitBox(1224).tap();
  await page.keyboard.type('31950');
  await page.locator('.window.fit label.radio:has([data-control="1223"])').tap();
  await fitBox(1290).tap();
  // As `ostraven-cli fit 40N 90W 101W 30000 72W 34000 87W 31950` gives them.
  const values = await Promise.all([1291, 1292, 1293].map((id) => fitBox(id).inputValue()));
  assert.deepEqual(values.map((v) => v.trim()), ['1230', '31524', '7046']);
  assert.match(await fitBox(1226).inputValue(), /^\+16 counts, \+0\.13\u00b0$/);
  assert.match(await fitBox(1225).inputValue(), /^\+11 counts, \+0\.09\u00b0$/);
  assert.match(await page.locator('.window.fit [data-control="1294"]').textContent(),
    /Every reading is within 0\.5\u00b0 of the line through the others\./);
  assert.deepEqual(await sizeFaults(page), []);
  assert.deepEqual(errors, []);
  await context.close();
});
