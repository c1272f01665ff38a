// The windows around the form in Chromium: F1's topic in each window, the
// window menu and its ways in, the About window, and what a screen reader
// is told of every control.
import {
  accessibleDescription, assert, box, focused, messageBox, openBrowser, openForm, skipUnlessReady, solution, test,
  windowCaptions,
} from './harness.mjs';
import { kWorkedCases, typeCase } from './cases.mjs';

skipUnlessReady();

const session = await openBrowser();
const { context, page, errors } = await openForm(session.browser, session.server);
test.after(() => session.close());

const kTopic = { form: 'topic-131174', solution: 'topic-131201', about: 'topic-131172' };

async function freshForm() {
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
}

/// Presses `key` and returns the address of the tab it opened, or null
/// when none opened (within a second and a half, where none is expected).
async function tabOpenedBy(key, { expected = true } = {}) {
  const opened = context.waitForEvent('page', { timeout: expected ? 20000 : 1500 }).catch(() => null);
  await page.keyboard.press(key);
  const tab = await opened;
  if (!tab)
    return null;
  await tab.waitForLoadState();
  const url = new URL(tab.url());
  const anchored = await tab.evaluate((id) => !!document.getElementById(id), url.hash.slice(1));
  await tab.close();
  return { path: url.pathname, hash: url.hash.slice(1), anchored };
}

const menuEntries = () =>
  page.evaluate(() => {
    const menu = document.querySelector('.menu[role=menu]');
    if (!menu)
      return null;
    return [...menu.children].map((e) => (e.getAttribute('role') === 'separator' ? '-'
      : `${e.getAttribute('aria-disabled') === 'true' ? '(' : ''}${e.querySelector('span').innerHTML}`));
  });

async function openAbout() {
  await page.keyboard.press('Alt+Space');
  await page.keyboard.press('a');
}

test('F1 opens the manual at the topic of the window in use, in a new tab', async (t) => {
  await t.test('the form', async () => {
    await freshForm();
    const tab = await tabOpenedBy('F1');
    assert.deepEqual(tab, { path: '/help/index.html', hash: kTopic.form, anchored: true });
    // The form keeps its place and its entries.
    assert.equal(await focused(page), 1002);
  });
  await t.test('with Shift, Ctrl or Alt, F1 does nothing', async () => {
    for (const key of ['Shift+F1', 'Control+F1', 'Alt+F1'])
      assert.equal(await tabOpenedBy(key, { expected: false }), null, key);
  });
  await t.test('the About window', async () => {
    await openAbout();
    assert.equal((await tabOpenedBy('F1'))?.hash, kTopic.about);
    await page.keyboard.press('Escape');
  });
  await t.test('the Solution window', async () => {
    await freshForm();
    await typeCase(page, kWorkedCases[0]);
    await page.keyboard.press('Enter');
    assert.equal((await tabOpenedBy('F1'))?.hash, kTopic.solution);
    await page.keyboard.press('Escape');
  });
  await t.test('a message box asks for the form', async () => {
    await freshForm();
    await page.keyboard.press('Enter');
    assert.equal((await tabOpenedBy('F1'))?.hash, kTopic.form);
    assert.notEqual(await messageBox(page), null, 'the message stays');
    await page.keyboard.press('Enter');
  });
});

test('the window menu ends with the About entry, A its access key', async (t) => {
  const kFormMenu = ['(<u>R</u>estore', '(<u>M</u>ove', '(Mi<u>n</u>imize', '-', '(<u>C</u>lose', '-',
    '<u>P</u>ointing and check...', 'Ca<u>l</u>ibrate from more satellites...', '-', '<u>A</u>bout Ostraven...'];
  // Where the focus stands first, and how the menu is asked for.
  const ways = {
    'Alt+Space': [1002, () => page.keyboard.press('Alt+Space')],
    'the title-bar icon': [1002, () => page.click('.window[data-template="102"] .menu-icon')],
    'a right-click on a label': [1002,
      () => page.click('text=Azimuth Count: >> nth=0', { button: 'right', force: true })],
    'a right-click on the window itself': [1002,
      () => page.click('.window[data-template="102"] .client', { button: 'right', position: { x: 4, y: 290 } })],
    'Shift+F10 on a radio button': [1004, () => page.keyboard.press('Shift+F10')],
    'the Menu key on Calculate': [1013, () => page.keyboard.press('ContextMenu')],
  };
  for (const [name, [at, open]] of Object.entries(ways)) {
    await t.test(name, async () => {
      await freshForm();
      await page.focus(`[data-control="${at}"]`);
      await open();
      assert.deepEqual(await menuEntries(), kFormMenu);
      // The first entry that works has the focus.
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Pointing and check...');
      await page.keyboard.press('Escape');
      assert.equal(await menuEntries(), null);
      assert.deepEqual(await windowCaptions(page), ['Ostraven']);
      assert.equal(await focused(page), at, 'the focus goes back where it was');
    });
  }
  await t.test('a right-click in a box is the box\'s own', async () => {
    await freshForm();
    await box(page, 1006).click({ button: 'right' });
    assert.equal(await menuEntries(), null);
    await page.keyboard.press('Escape');
  });
  await t.test('the greyed entries do nothing', async () => {
    await freshForm();
    await page.keyboard.press('Alt+Space');
    await page.click('.menu [data-command="61536"]', { force: true });
    assert.notEqual(await menuEntries(), null);
    await page.keyboard.press('Escape');
    assert.deepEqual(await windowCaptions(page), ['Ostraven']);
  });
});

test('About opens over the form and OK, Enter, Escape, the close box and Close all close it', async (t) => {
  const closers = {
    OK: () => page.click('.window[data-template="100"] [data-control="1"]'),
    Enter: () => page.keyboard.press('Enter'),
    Escape: () => page.keyboard.press('Escape'),
    'the close box': () => page.click('.window[data-template="100"] .close-box'),
    'Close on its window menu': async () => {
      await page.keyboard.press('Alt+Space');
      await page.keyboard.press('c');
    },
  };
  for (const [name, close] of Object.entries(closers)) {
    await t.test(name, async () => {
      await freshForm();
      await box(page, 1002).focus();
      await page.keyboard.type('12');
      if (name === 'OK')
        await page.click('.window[data-template="102"] .menu-icon').then(() => page.click('text=About Ostraven...'));
      else
        await openAbout();
      assert.deepEqual(await windowCaptions(page), ['Ostraven', 'About Ostraven']);
      const about = page.getByRole('dialog', { name: 'About Ostraven' });
      assert.equal(await about.count(), 1);
      for (const text of ['Ostraven Applet', /^Version \d+(\.\d+)*, Copyright \(C\) 2026$/,
        'The Ostraven developers'])
        assert.equal(await about.getByText(text, { exact: true }).count(), 1, String(text));
      assert.equal(await focused(page), 1, 'OK has the focus');
      // The form takes no input meanwhile.
      assert.equal(await page.locator('.window[data-template="102"]').getAttribute('inert'), '');
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 1);
      await close();
      assert.deepEqual(await windowCaptions(page), ['Ostraven']);
      assert.equal(await focused(page), 1002);
      assert.equal(await box(page, 1002).inputValue(), '12');
    });
  }
});

test('screen readers hear the desktop\'s names and roles', async () => {
  await freshForm();
  const form = page.getByRole('dialog', { name: 'Ostraven' });
  assert.equal(await form.count(), 1);
  assert.equal(await page.evaluate(() => {
    const w = document.querySelector('.window[data-template="102"]');
    return document.getElementById(w.getAttribute('aria-describedby')).textContent;
  }), 'All angles can be entered as positive degrees and minutes;\n' +
    'or as positive decimal degrees with the minutes box as zero.');
  const boxes = ['Antenna latitude, degrees', 'Antenna latitude, minutes', 'Antenna longitude, degrees',
    'Antenna longitude, minutes', 'Satellite 1 longitude, degrees', 'Satellite 1 longitude, minutes',
    'Satellite 1 azimuth count', 'Satellite 2 longitude, degrees', 'Satellite 2 longitude, minutes',
    'Satellite 2 azimuth count'];
  for (const name of boxes) {
    const b = form.getByRole('textbox', { name, exact: true });
    assert.equal(await b.count(), 1, name);
    assert.equal(await b.getAttribute('inputmode'), 'numeric', name);
  }
  const pairs = [['Antenna latitude', 'North', 'South'], ['Antenna longitude', 'East', 'West'],
    ['Satellite 1 longitude', 'East', 'West'], ['Satellite 2 longitude', 'East', 'West']];
  for (const [group, first, second] of pairs) {
    const g = form.getByRole('radiogroup', { name: group, exact: true });
    assert.equal(await g.count(), 1, group);
    assert.equal(await g.getByRole('radio').count(), 2, group);
    assert.equal(await g.getByRole('radio', { name: first, exact: true }).isChecked(), true, group);
    assert.equal(await g.getByRole('radio', { name: second, exact: true }).isChecked(), false, group);
  }
  assert.equal(await form.getByRole('button', { name: 'Calculate', exact: true }).count(), 1);

  await typeCase(page, kWorkedCases[5]);
  await page.keyboard.press('Enter');
  const sol = page.getByRole('dialog', { name: 'Solution' });
  assert.equal(await sol.getAttribute('aria-modal'), 'true');
  const values = {};
  for (const name of ['Azimuth Scale Factor', 'Azimuth Offset', 'Azimuth Constant'])
    values[name] = await sol.getByRole('textbox', { name, exact: true }).inputValue();
  assert.deepEqual(values, { 'Azimuth Scale Factor': ' 348002', 'Azimuth Offset': 'ERROR',
    'Azimuth Constant': '1993902' });
  // The results are read out as the window opens, then its note.
  assert.equal(await accessibleDescription(page, 'dialog', 'Solution'),
    'Azimuth Scale Factor: 348002. Azimuth Offset: ERROR. Azimuth Constant: 1993902. ' +
    'Negative values signify calculation errors.');
  // The form is out of reach while the Solution window is up.
  assert.equal(await page.evaluate(() => document.querySelector('.window[data-template="102"]').inert), true);
  await page.keyboard.press('Escape');

  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  const alert = page.getByRole('alertdialog', { name: 'ostraven' });
  assert.equal(await alert.count(), 1);
  assert.equal(await alert.getAttribute('aria-modal'), 'true');
  assert.equal(await page.evaluate(() => {
    const w = document.querySelector('.window.message');
    return document.getElementById(w.getAttribute('aria-describedby')).textContent;
  }), (await messageBox(page)).text);
  await page.keyboard.press('Enter');
  assert.equal(await solution(page), null);
  assert.deepEqual(errors, []);
});

test('a message is read out as an alert: Chromium gives screen readers its role, caption and text', async () => {
  await freshForm();
  await page.keyboard.press('Enter');
  const text = (await messageBox(page)).text;
  const cdp = await context.newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const alerts = nodes.filter((n) => n.role?.value === 'alertdialog' && !n.ignored);
    assert.deepEqual(alerts.map((n) => [n.name?.value, n.description?.value]), [['ostraven', text]]);
    // The focus is on its OK, inside it, so the alert is what is read.
    const focus = nodes.filter((n) => n.role?.value !== 'RootWebArea' &&
      n.properties?.some((p) => p.name === 'focused' && p.value.value));
    assert.deepEqual(focus.map((n) => [n.role.value, n.name?.value]), [['button', 'OK']]);
  } finally {
    await cdp.detach();
  }
  await page.keyboard.press('Enter');
  assert.deepEqual(errors, []);
});

/// Every control of the window with `templateId` against its template: the
/// rectangles in pixels from the dialog units and the base units the
/// desktop takes from the same font, and every text whole in its box.
const layoutFaults = (templateId) =>
  page.evaluate(async (id) => {
    const t = (await (await fetch('templates.json')).json()).windows[id];
    const win = document.querySelector(`.window[data-template="${id}"]`);
    const client = win.querySelector('.client');
    const c = document.createElement('canvas').getContext('2d');
    c.font = getComputedStyle(client).font;
    const m = c.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    const base = {
      x: Math.trunc((Math.trunc(Math.round(m.width) / 26) + 1) / 2),
      y: Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent),
    };
    const mulDiv = (v, n, d) => Math.trunc((v * n + Math.trunc(d / 2)) / d);
    const faults = [];
    const origin = client.getBoundingClientRect();
    const size = [client.offsetWidth, client.offsetHeight];
    const wanted = [mulDiv(t.cx, base.x, 4), mulDiv(t.cy, base.y, 8)];
    if (size.join() !== wanted.join())
      faults.push(`client ${size} != ${wanted}`);
    // The controls in the order they stand in the window.
    const placed = [...client.querySelectorAll('.edit, .radio, .push, .groupbox, .static, .icon')]
      .filter((el) => !el.closest('.phone-only'));
    if (placed.length !== t.items.length)
      faults.push(`${placed.length} controls for ${t.items.length} items`);
    t.items.forEach((item, i) => {
      const expected = [mulDiv(item.x, base.x, 4), mulDiv(item.y, base.y, 8),
        item.kind === 'icon' ? 32 : mulDiv(item.cx, base.x, 4), item.kind === 'icon' ? 32 : mulDiv(item.cy, base.y, 8)];
      const found = placed.find((el) => {
        const r = el.getBoundingClientRect();
        return [r.left - origin.left, r.top - origin.top, r.width, r.height].map(Math.round).join() === expected.join();
      });
      if (!found) {
        faults.push(`item ${i} (${item.text ?? item.id}) is not at ${expected}`);
        return;
      }
      const text = found.querySelector('span') ?? (found.matches('.push') ? found : null);
      if (text && text.scrollWidth > found.clientWidth + 1)
        faults.push(`item ${i} (${item.text}) does not fit`);
    });
    return { base, faults };
  }, String(templateId));

test('every window stands as its template gives it, in the desktop\'s base units', async () => {
  await freshForm();
  const form = await layoutFaults(102);
  // The desktop's dialog font here is DejaVu Sans at 8 points: 7 x 13.
  assert.deepEqual(form, { base: { x: 7, y: 13 }, faults: [] });
  await typeCase(page, kWorkedCases[0]);
  await page.keyboard.press('Enter');
  assert.deepEqual((await layoutFaults(129)).faults, []);
  await page.keyboard.press('Escape');
  await openAbout();
  assert.deepEqual((await layoutFaults(100)).faults, []);
  await page.keyboard.press('Escape');
});
