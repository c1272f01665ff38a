// The input form in Chromium, driven from the keyboard: the worked cases,
// the refusals and where they leave the focus, too close, and what the
// boxes, the radio pairs, Enter and Escape do.
import {
  assert, box, focused, messageBox, openBrowser, openForm, selection, skipUnlessReady, solution,
  test, windowCaptions,
} from './harness.mjs';
import { kWorkedCases, typeCase } from './cases.mjs';

skipUnlessReady();

const session = await openBrowser();
const { context, page, errors } = await openForm(session.browser, session.server);
await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.server.origin });
test.after(() => session.close());

async function paste(text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+V');
}

async function freshForm() {
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
}

const kSatelliteBoxes = [1008, 1009, 1012, 1021, 1022, 1025];

test('the worked cases typed from the keyboard give the desktop texts', async (t) => {
  for (const c of kWorkedCases) {
    await t.test(c.name, async () => {
      await freshForm();
      await typeCase(page, c);
      await page.keyboard.press('Enter');
      if (c.tooClose) {
        const box = await messageBox(page);
        assert.equal(box?.text, 'Please choose two satellites with more seperation!');
        await page.keyboard.press('Enter');
        return;
      }
      const shown = await solution(page);
      assert.deepEqual(shown, { caption: 'Solution', scale: c.scale, offset: c.offset, constant: c.constant });
      assert.equal(await focused(page), 2, 'Close has the focus');
      // Enter closes it, and the focus goes to the site latitude.
      await page.keyboard.press('Enter');
      assert.equal(await solution(page), null);
      assert.equal(await focused(page), 1002);
      // The boxes keep the operator's text.
      assert.equal(await box(page, 1008).inputValue(), c.sat1[0]);
    });
  }
});

test('Escape closes the Solution window too, and it starts afresh next time', async () => {
  await freshForm();
  await typeCase(page, kWorkedCases[0]);
  await page.keyboard.press('Enter');
  // Its boxes are read-only and no tab stops: Tab stays on Close.
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 2);
  assert.equal(await page.locator('.window[data-template="102"]').getAttribute('inert'), '');
  await page.keyboard.press('Escape');
  assert.equal(await solution(page), null);
  assert.equal(await focused(page), 1002);
  await page.keyboard.press('Enter');
  assert.equal((await solution(page)).scale, '   1230');
  await page.click('.window[data-template="129"] [data-control="2"]');
  assert.equal(await solution(page), null);
});

test('satellites very close but not too close: long results show whole', async () => {
  await freshForm();
  await typeCase(page, { ...kWorkedCases[0], sat2: ['101', '0', 'W'] });
  // A decimal comes by paste only.
  await box(page, 1021).focus();
  await page.keyboard.press('Control+A');
  await paste('101.00005');
  await page.keyboard.press('Enter');
  assert.deepEqual(await solution(page), { caption: 'Solution', scale: '714050495', offset: 'ERROR', constant: '-203759776' });
  const overflowing = await page.evaluate(() =>
    [...document.querySelectorAll('.window[data-template="129"] input')].filter((i) => i.scrollWidth > i.clientWidth).length);
  assert.equal(overflowing, 0);
  await page.keyboard.press('Escape');
});

test('a refusal is one message box, and OK puts the focus into the box with its text selected', async (t) => {
  const cases = [
    { name: 'the fresh form: satellite 1 count', setup: [], id: 1012, selected: '0',
      text: 'Please enter an integer between 40 and 65000.' },
    { name: 'minutes out of range', setup: [[1003, '60']], id: 1003, selected: '60',
      text: 'Please enter an integer between 0 and 59.' },
    { name: 'latitude out of range', setup: [[1002, '91']], id: 1002, selected: '91',
      text: 'Please enter a number between 0 and 90.' },
    { name: 'satellite 2 degrees come before satellite 1', setup: [[1008, '181'], [1021, '181']],
      id: 1021, selected: '181', text: 'Please enter a number between 0 and 180.' },
    { name: 'satellite 1 minutes come before satellite 2', setup: [[1022, '60'], [1009, '60']],
      id: 1009, selected: '60', text: 'Please enter an integer between 0 and 59.' },
    { name: 'an empty box', setup: [[1006, '']], id: 1006, selected: '', text: 'Please enter a number.' },
    { name: 'a comma pasted in', setup: [[1006, '12,5', 'paste']], id: 1006, selected: '12,5',
      text: 'Please enter a number.' },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      await freshForm();
      for (const [id, text, how] of c.setup) {
        await box(page, id).focus();
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Backspace');
        if (how === 'paste')
          await paste(text);
        else
          await page.keyboard.type(text);
      }
      await page.keyboard.press('Enter');
      assert.deepEqual(await messageBox(page), {
        role: 'alertdialog', caption: 'ostraven', text: c.text, buttons: ['OK'], icon: true, focus: 'OK',
      });
      assert.equal(await page.locator('.window.message').count(), 1);
      await page.keyboard.press('Enter');
      assert.equal(await messageBox(page), null);
      assert.equal(await focused(page), c.id);
      assert.equal(await selection(page), c.selected);
    });
  }
  await t.test('Escape and the OK button dismiss it alike', async () => {
    await freshForm();
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    assert.equal(await messageBox(page), null);
    assert.equal(await focused(page), 1012);
    await page.keyboard.press('Enter');
    await page.click('.window.message .buttons button');
    assert.equal(await messageBox(page), null);
    assert.equal(await focused(page), 1012);
    assert.equal(await selection(page), '0');
  });
});

test('a satellite below the horizon is refused like an entry, before the solver', async (t) => {
  const worked = kWorkedCases[0];
  const cases = [
    { name: 'satellite 1 East by mistake', c: { ...worked, sat1: ['101', '0', 'E'] }, id: 1008, n: 1 },
    { name: 'satellite 2 East by mistake', c: { ...worked, sat2: ['72', '0', 'E'] }, id: 1021, n: 2 },
    { name: 'too close and below: the horizon is told',
      c: { ...worked, sat1: ['101', '0', 'E'], sat2: ['101', '0', 'E'] }, id: 1008, n: 1 },
    { name: 'a site past the pole', c: { ...worked, siteLat: ['90', '59', 'N'] }, id: 1008, n: 1 },
  ];
  for (const { name, c, id, n } of cases) {
    await t.test(name, async () => {
      await freshForm();
      await typeCase(page, c);
      await page.keyboard.press('Enter');
      assert.deepEqual(await messageBox(page), {
        role: 'alertdialog', caption: 'ostraven', buttons: ['OK'], icon: true, focus: 'OK',
        text: `Satellite ${n} is below the horizon at this site. Check its longitude and its East/West choice.`,
      });
      await page.keyboard.press('Enter');
      assert.equal(await messageBox(page), null);
      assert.equal(await solution(page), null);
      assert.equal(await focused(page), id);
      assert.equal(await selection(page), c[n === 1 ? 'sat1' : 'sat2'][0]);
      // Nothing is cleared, as after any refused entry.
      for (const [boxId, text] of [[1012, c.count1], [1025, c.count2]])
        assert.equal(await box(page, boxId).inputValue(), text);
    });
  }
});

test('too close clears the six satellite boxes and rewrites the site', async () => {
  await freshForm();
  const c = kWorkedCases.find((w) => w.tooClose);
  await typeCase(page, { ...c, siteLat: ['045', '07', 'S'] });
  await page.keyboard.press('Enter');
  const shown = await messageBox(page);
  assert.equal(shown.text, 'Please choose two satellites with more seperation!');
  assert.equal(shown.caption, 'ostraven');
  await page.keyboard.press('Enter');
  for (const id of kSatelliteBoxes)
    assert.equal(await box(page, id).inputValue(), '0', `box ${id}`);
  assert.equal(await box(page, 1002).inputValue(), '45');
  assert.equal(await box(page, 1003).inputValue(), '7');
  assert.equal(await box(page, 1006).inputValue(), '90');
  const checked = await page.evaluate(() =>
    [...document.querySelectorAll('.window[data-template="102"] input[type=radio]')].map((r) => r.checked));
  assert.deepEqual(checked, [false, true, false, true, false, true, false, true]);
  assert.equal(await focused(page), 1008);
  // The cleared count is the next complaint.
  await page.keyboard.press('Enter');
  assert.equal((await messageBox(page)).text, 'Please enter an integer between 40 and 65000.');
  await page.keyboard.press('Enter');
  assert.equal(await focused(page), 1012);
});

test('typing takes digits only and stops when a box is full; paste is not filtered', async () => {
  await freshForm();
  const typeInto = async (id, text) => {
    await box(page, id).focus();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(text);
    return box(page, id).inputValue();
  };
  assert.equal(await typeInto(1002, '4-5.5e'), '455');
  // Every box takes its longest valid entry, and no more.
  for (const id of [1003, 1007, 1009, 1022])
    assert.equal(await typeInto(id, '590'), '59', `minutes box ${id}`);
  for (const id of [1002, 1006, 1008, 1021])
    assert.equal(await typeInto(id, '180'), '180', `degree box ${id}`);
  for (const id of [1012, 1025])
    assert.equal(await typeInto(id, '65000'), '65000', `count box ${id}`);
  // Pasted text is the operator's: a decimal goes in as it is, and over
  // what the box can show while typing.
  for (const text of ['40.5', '123456789012']) {
    await box(page, 1003).focus();
    await page.keyboard.press('Control+A');
    await paste(text);
    assert.equal(await box(page, 1003).inputValue(), text);
  }
});

test('the radio pairs: Tab lands on the checked button, the arrows move and check within the pair', async () => {
  await freshForm();
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 1000);
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(page), 1001);
  assert.equal(await page.isChecked('[data-control="1001"]'), true);
  assert.equal(await page.isChecked('[data-control="1000"]'), false);
  // The next pair is untouched.
  assert.equal(await page.isChecked('[data-control="1004"]'), true);
  await page.keyboard.press('ArrowRight');
  assert.equal(await focused(page), 1000);
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(page), 1001);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 1003);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 1001, 'back in at the checked button');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 1006);
  assert.equal(await selection(page), '0', 'a box entered by Tab has its text selected');
});

test('Tab visits every tab stop in the template order and wraps', async () => {
  await freshForm();
  const order = [];
  for (let i = 0; i < 16; ++i) {
    order.push(await focused(page));
    await page.keyboard.press('Tab');
  }
  assert.deepEqual(order, [1002, 1003, 1000, 1006, 1007, 1004, 1008, 1009, 1010, 1012, 1021, 1022,
    1023, 1025, 1013, 1002]);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 1013);
});

test('Enter anywhere on the form is Calculate; Escape keeps the entries', async () => {
  await freshForm();
  await box(page, 1002).focus();
  await page.keyboard.type('12');
  // Escape leaves everything as it was: no window, the text, the focus.
  await page.keyboard.press('Escape');
  assert.deepEqual(await windowCaptions(page), ['Ostraven']);
  assert.equal(await box(page, 1002).inputValue(), '12');
  assert.equal(await focused(page), 1002);
  for (const id of [1004, 1013]) {
    await page.focus(`[data-control="${id}"]`);
    await page.keyboard.press('Enter');
    assert.equal((await messageBox(page))?.text, 'Please enter an integer between 40 and 65000.', `from ${id}`);
    await page.keyboard.press('Enter');
  }
  await page.click('[data-control="1013"]');
  assert.equal((await messageBox(page))?.text, 'Please enter an integer between 40 and 65000.');
  await page.keyboard.press('Enter');
  assert.deepEqual(errors, []);
});
