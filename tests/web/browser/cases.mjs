// The worked cases as an operator enters them: each angle as its degree
// text, minute text and hemisphere, then the two counts; and what the
// Solution window shows for them ("%7ld", or ERROR for the offset). The
// cases themselves are tests/support/worked-cases.json, which the C++ tests
// share.
import { readFileSync } from 'node:fs';

const kShared = JSON.parse(
  readFileSync(new URL('../../support/worked-cases.json', import.meta.url), 'utf8'));

/// A signed decimal angle as the form takes it; the worked cases' angles are
/// whole degrees or whole minutes.
function formAngle(value, positive, negative) {
  const magnitude = Math.abs(value);
  const degrees = Math.trunc(magnitude);
  const minutes = Math.round((magnitude - degrees) * 60);
  return [String(degrees), String(minutes), value < 0 ? negative : positive];
}

const sevenWide = (n) => String(n).padStart(7);

export const kWorkedCases = kShared.map((c) => ({
  name: c.title,
  siteLat: formAngle(c.siteLat, 'N', 'S'),
  siteLon: formAngle(c.siteLon, 'E', 'W'),
  sat1: formAngle(c.sat1Lon, 'E', 'W'),
  count1: String(c.count1),
  sat2: formAngle(c.sat2Lon, 'E', 'W'),
  count2: String(c.count2),
  ...(c.tooClose ? { tooClose: true } : {
    scale: sevenWide(c.scale),
    offset: c.offset === null ? 'ERROR' : sevenWide(c.offset),
    constant: sevenWide(c.constant),
  }),
}));

/// Types a case from the first box on, with Tab and the arrows only, the
/// way the form is filled in from the keyboard; the focus is in the site
/// latitude degree box with its text selected when it starts.
export async function typeCase(page, c) {
  const angle = async ([degrees, minutes, hemisphere]) => {
    await page.keyboard.type(degrees);
    await page.keyboard.press('Tab');
    await page.keyboard.type(minutes);
    await page.keyboard.press('Tab'); // onto the pair's checked button
    if (hemisphere === 'S' || hemisphere === 'W')
      await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Tab');
  };
  await angle(c.siteLat);
  await angle(c.siteLon);
  await angle(c.sat1);
  await page.keyboard.type(c.count1);
  await page.keyboard.press('Tab');
  await angle(c.sat2);
  await page.keyboard.type(c.count2);
}
