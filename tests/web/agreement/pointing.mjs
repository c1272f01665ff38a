// The web core's pointing report against ostraven-cli look, which prints
// the native build's report: for each site, every satellite's azimuths,
// elevation, range, skew and the declination must be the same figures,
// and the core must read the magnetic model that it carries; and the
// Sun's shadow times follow the clock that the page passes.
//
//   node pointing.mjs --core DIR --cli OSTRAVEN_CLI
//
// Exits 77 (skipped) when the core was not built, except under CI.

import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const DATE = { year: 2026, month: 6, day: 1 };

// Signed degrees, north and east positive; a height in metres.
const SITES = [
  { name: 'mid-latitude north', lat: 40, lon: -90, height: 250, sats: [-101, -72, -87] },
  { name: 'southern, east', lat: -33.865, lon: 151.21, height: 40, sats: [156, 166, 122.2] },
  { name: 'equator, overhead', lat: 0, lon: 10, height: 0, sats: [10, 60, -20] },
  { name: 'far north, below', lat: 78.2, lon: 15.6, height: 1200, sats: [0, 30, -120] },
];

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--core') options.core = argv[++i];
    else if (argv[i] === '--cli') options.cli = argv[++i];
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!options.core || !options.cli) throw new Error('usage: pointing.mjs --core DIR --cli CLI');
  return options;
}

// look's JSON has no field for a figure that is not given; the report's
// figure then has no value.
function same(label, reportFigure, lookValue, faults) {
  const report = reportFigure.given ? Number(reportFigure.number) : undefined;
  const look = lookValue ?? undefined;
  if (report !== look) faults.push(`${label}: core ${report}, look ${look}`);
}

// The page's clock as the core takes it: a shadow time after a change of
// the clocks is shown in the time it falls in, one before it in the time
// before. 40N 90W, satellites at 101W and 72W, whose shadow times on
// 2026-06-21 are 18:23:16 and 17:26:35 UTC; "now" at 06:00 UTC, five
// hours behind, and a made-up change of the clocks between the two times.
const CLOCK_CASES = [
  { name: 'no change', changes: [], local: ['13:23:16', '12:26:35'] },
  { name: 'a change at 18:00 UTC to four hours behind', changes: [[Date.UTC(2026, 5, 21, 18) / 1000, -4 * 3600]],
    local: ['14:23:16', '12:26:35'] },
  { name: 'half an hour at 12:00, and back at 18:00, given out of order',
    changes: [[Date.UTC(2026, 5, 21, 18) / 1000, -5 * 3600], [Date.UTC(2026, 5, 21, 12) / 1000, -4.5 * 3600]],
    local: ['13:23:16', '12:56:35'] },
];

function clockFaults(core, faults) {
  const form = {
    texts: { 1002: '40', 1003: '0', 1006: '90', 1007: '0', 1008: '101', 1009: '0', 1012: '0',
      1021: '72', 1022: '0', 1025: '0' },
    choices: { 1000: 0, 1004: 1, 1010: 1, 1023: 1 },
  };
  const now = Date.UTC(2026, 5, 21, 6) / 1000;
  const without = core.pointing(form, null, DATE);
  if (without.kind !== 'report' || without.report.sun !== null) faults.push('clock: a report without one has a Sun');
  for (const c of CLOCK_CASES) {
    const answer = core.pointing(form, null, DATE, { now, offset: -5 * 3600, before: -5 * 3600, changes: c.changes });
    const sun = answer.report?.sun;
    const local = sun?.satellites.map((s) => s.times.map((t) => t.localClock).join(' '));
    if (JSON.stringify(local) !== JSON.stringify(c.local))
      faults.push(`clock, ${c.name}: local times ${JSON.stringify(local)}, not ${JSON.stringify(c.local)}`);
    if (sun?.now !== '2026-06-21 01:00:00 local, 06:00:00 UTC') faults.push(`clock, ${c.name}: now ${sun?.now}`);
  }
}

// The sky plot laid out by the core, with a measure of the page's kind
// that gives every character 9 px: the report's plot must cross back into
// the core whole, its texts in UTF-8 (the degree sign of the scale's
// labels), and come out placed inside the box, each satellite numbered.
function layoutFaults(core, name, plot, faults) {
  const [width, height, line] = [560, 160, 15];
  const measured = new Set();
  const measure = (text) => {
    measured.add(text);
    return 9 * [...text].length;
  };
  const layout = core.layoutSkyPlot(plot, width, height, line, measure);
  if (!Array.isArray(layout?.items)) {
    faults.push(`${name}: sky plot layout ${JSON.stringify(layout)}`);
    return;
  }
  const numbers = layout.items.filter((i) => i.role === 'satelliteLabel').map((i) => i.text);
  if (JSON.stringify(numbers) !== JSON.stringify(plot.satellites.map((s) => s.label)))
    faults.push(`${name}: satellites numbered ${JSON.stringify(numbers)}`);
  for (const tick of plot.elevationTicks) {
    if (!measured.has(tick.label)) faults.push(`${name}: elevation label ${tick.label} never measured`);
  }
  const inside = (x, y) => x >= 0 && y >= 0 && x <= width && y <= height;
  for (const item of layout.items) {
    const corners = item.box ? [[item.box[0], item.box[1]], [item.box[0] + item.box[2], item.box[1] + item.box[3]]]
      : item.points ?? [item.centre];
    if (!corners.every(([x, y]) => inside(x, y))) faults.push(`${name}: ${item.role} out of the box`);
    if (item.kind === 'text' && Math.abs(item.box[2] - measure(item.text)) > 0.01)
      faults.push(`${name}: "${item.text}" ${item.box[2]} px wide`);
  }
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const coreFile = path.join(options.core, 'core.js');
  if (!existsSync(coreFile)) {
    if (process.env.CI === 'true') {
      console.error(`web pointing: ${coreFile} missing`);
      return 1;
    }
    console.log(`web pointing: skipped: ${coreFile} not built`);
    return 77;
  }
  const { loadPointingCore } = await import(pathToFileURL(coreFile).href);
  const core = await loadPointingCore();
  const faults = [];
  for (const site of SITES) {
    const date = `${DATE.year}-${String(DATE.month).padStart(2, '0')}-${String(DATE.day).padStart(2, '0')}`;
    const look = JSON.parse(execFileSync(options.cli, [
      'look', '--json', '--date', date, '--height', String(site.height), '--',
      String(site.lat), String(site.lon), ...site.sats.map(String)], { encoding: 'utf8' }));
    const report = core.pointingReport({
      latitude: site.lat, longitude: site.lon, height: site.height, date: DATE,
      satellites: site.sats, skyPlot: true,
    });
    if (report.magnetic.status !== 'ok') faults.push(`${site.name}: no declination (${report.magnetic.whyNone})`);
    layoutFaults(core, site.name, report.skyPlot, faults);
    report.satellites.forEach((s, i) => {
      const l = look[i];
      const at = `${site.name}, satellite at ${site.sats[i]}`;
      same(`${at}: azimuth`, s.trueAzimuth, l.azimuth, faults);
      same(`${at}: magnetic azimuth`, s.magneticAzimuth, l.magnetic_azimuth, faults);
      same(`${at}: elevation`, s.elevation, l.elevation, faults);
      same(`${at}: skew`, s.skew, l.skew, faults);
      same(`${at}: range`, s.range, l.range_km, faults);
      same(`${at}: declination`, report.magnetic.declination, l.declination, faults);
      if (s.belowHorizon !== l.below_horizon) faults.push(`${at}: below the horizon differs`);
    });
  }
  clockFaults(core, faults);
  // A plot that is not one gives a frame or an error, never a throw.
  for (const plot of [{}, { arc: [[0, 10]], satellites: [{ at: [0] }] }]) {
    const layout = core.layoutSkyPlot(plot, 300, 150, 15, () => 10);
    if (!layout || !(layout.error || Array.isArray(layout.items))) faults.push(`layout of ${JSON.stringify(plot)}: ${JSON.stringify(layout)}`);
  }
  for (const fault of faults) console.error(fault);
  console.log(`web pointing: ${SITES.length} sites, ${faults.length} differences`);
  return faults.length ? 1 : 0;
}

process.exitCode = await main();
