// The form on a phone's screen (360 x 640 CSS px, touch): the whole form
// scales to the width rather than reflow, nothing scrolls sideways, every
// window fits, and the digit boxes ask for the numeric keyboard. The manual
// fits the width too.
import {
  assert, box, messageBox, openBrowser, openForm, skipUnlessReady, solution, test,
} from './harness.mjs';
import { kWorkedCases, typeCase } from './cases.mjs';

skipUnlessReady();

const session = await openBrowser();
test.after(() => session.close());

const kPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const fits = (page, selector) =>
  page.evaluate((s) => {
    const w = document.querySelector(s);
    const r = w.getBoundingClientRect();
    return {
      inside: r.left >= 0 && r.right <= document.documentElement.clientWidth,
      sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      // Laid out as on the desktop, then scaled as a whole.
      layoutWidth: w.querySelector('.client').offsetWidth,
      shownWidth: Math.round(r.width),
    };
  }, selector);

test('the form on a phone', async () => {
  const { page, errors } = await openForm(session.browser, session.server, kPhone);
  const form = await fits(page, '.window[data-template="102"]');
  assert.equal(form.inside, true);
  assert.equal(form.sideways, false);
  assert.equal(form.layoutWidth, 378, 'the same layout as on the desktop');
  assert.ok(form.shownWidth < 360 && form.shownWidth > 300, `shown ${form.shownWidth} px wide`);

  const boxes = await page.evaluate(() =>
    [...document.querySelectorAll('.window[data-template="102"] input[type=text]')].map((b) => b.inputMode));
  assert.deepEqual(boxes, Array(10).fill('numeric'));

  // Tapped and typed: the first worked case.
  await box(page, 1002).tap();
  await page.keyboard.press('Control+A');
  const c = kWorkedCases[0];
  await typeCase(page, c);
  await page.tap('[data-control="1013"]');
  assert.deepEqual(await solution(page), { caption: 'Solution', scale: c.scale, offset: c.offset, constant: c.constant });
  const sol = await fits(page, '.window[data-template="129"]');
  assert.equal(sol.inside && !sol.sideways, true);
  await page.tap('.window[data-template="129"] [data-control="2"]');

  // The window menu from the title-bar icon, and the About window in it.
  await page.tap('.window[data-template="102"] .menu-icon');
  await page.tap('text=About Ostraven...');
  const about = await fits(page, '.window[data-template="100"]');
  assert.equal(about.inside && !about.sideways, true);
  await page.tap('.window[data-template="100"] [data-control="1"]');

  await box(page, 1012).tap();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await page.tap('[data-control="1013"]');
  assert.equal((await messageBox(page)).text, 'Please enter an integer.');
  const message = await fits(page, '.window.message');
  assert.equal(message.inside && !message.sideways, true);
  await page.tap('.window.message .buttons button');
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
