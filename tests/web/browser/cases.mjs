// The worked cases as an operator enters them: each angle as its degree
// text, minute text and hemisphere, then the two counts; and what the
// Solution window shows for them ("%7ld", or ERROR for the offset).
export const kWorkedCases = [
  {
    name: 'northern site, satellites on both sides of its meridian',
    siteLat: ['40', '0', 'N'], siteLon: ['90', '0', 'W'],
    sat1: ['101', '0', 'W'], count1: '30000', sat2: ['72', '0', 'W'], count2: '34000',
    scale: '   1230', offset: '  31519', constant: '   7047',
  },
  {
    name: 'southern site',
    siteLat: ['33', '30', 'S'], siteLon: ['151', '0', 'E'],
    sat1: ['156', '0', 'E'], count1: '30000', sat2: ['140', '0', 'E'], count2: '34000',
    scale: '   2197', offset: '  31251', constant: '  12589',
  },
  {
    name: 'satellite 1 on the site meridian',
    siteLat: ['40', '0', 'N'], siteLon: ['0', '0', 'E'],
    sat1: ['0', '0', 'E'], count1: '30000', sat2: ['20', '0', 'E'], count2: '34000',
    scale: '   1786', offset: '  30000', constant: '  10231',
  },
  {
    name: 'satellites symmetric about the meridian',
    siteLat: ['40', '0', 'N'], siteLon: ['90', '0', 'W'],
    sat1: ['80', '0', 'W'], count1: '30000', sat2: ['100', '0', 'W'], count2: '34000',
    scale: '   1781', offset: '  32000', constant: '  10204',
  },
  {
    name: 'negative offset',
    siteLat: ['40', '0', 'N'], siteLon: ['90', '0', 'W'],
    sat1: ['100', '0', 'W'], count1: '100', sat2: ['120', '0', 'W'], count2: '5000',
    scale: '   2205', offset: '  63160', constant: '  12631',
  },
  {
    name: 'offset out of range',
    siteLat: ['40', '0', 'N'], siteLon: ['90', '0', 'W'],
    sat1: ['100', '0', 'W'], count1: '1000', sat2: ['101', '0', 'W'], count2: '40000',
    scale: ' 348002', offset: 'ERROR', constant: '1993902',
  },
  {
    name: 'same longitude twice',
    siteLat: ['40', '0', 'N'], siteLon: ['90', '0', 'W'],
    sat1: ['101', '0', 'W'], count1: '30000', sat2: ['101', '0', 'W'], count2: '34000',
    tooClose: true,
  },
];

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
