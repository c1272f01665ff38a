// The Pointing window of the web form: the desktop's own template, filled
// with the pointing report that the C++ core works out for the form's site
// and satellites (every figure and sentence comes from the core as text),
// its sky plot painted from the report's figures, and what only a phone
// has: its position for the site, and its compass beside each satellite's
// magnetic azimuth. Below a phone's width the same controls stand in one
// column, in the window's reading order. The Sun section follows the
// browser's clock, each minute while the window is open.

import { requestPosition, siteEntries } from './location.js';
import { accuracyText, heightText } from './pointing-location.js';
import { Compass, turnText } from './pointing-compass.js';
import { phoneFont } from './phone-layout.js';
import { paintSkyPlot } from './sky-plot.js';

const kPhoneQuery = '(max-width: 600px)';
const kSatellites = 3;
const kSteelWarning = 'Steel nearby (the mount, a vehicle, a roof) deflects a phone\u2019s compass: ' +
  'read it a few steps clear of it.';

/// Today's date in UTC, the magnetic model's date, as the desktop takes it.
function today() {
  const now = new Date();
  return { year: now.getUTCFullYear(), month: now.getUTCMonth() + 1, day: now.getUTCDate() };
}

const kDaySeconds = 86400;
const kHourSeconds = 3600;

/// The local offset from UTC at POSIX second t, seconds east.
const offsetAt = (t) => -new Date(t * 1000).getTimezoneOffset() * 60;

/// The browser's clock for the Sun section: the second now, the local
/// offset now, and every change of the clocks within two days of now, to
/// the second, so that the core shows each shadow time of a day with a
/// change in the local time it falls in. Clocks change at most once in an
/// hour, so an hourly look finds every change.
export function clockNow() {
  const now = Math.floor(Date.now() / 1000);
  const from = now - 2 * kDaySeconds;
  const before = offsetAt(from);
  const changes = [];
  let last = before;
  for (let t = from + kHourSeconds; t <= now + 2 * kDaySeconds; t += kHourSeconds) {
    const offset = offsetAt(t);
    if (offset === last)
      continue;
    let lo = t - kHourSeconds;
    let hi = t;
    while (hi - lo > 1) {
      const mid = Math.floor((lo + hi) / 2);
      if (offsetAt(mid) === last)
        lo = mid;
      else
        hi = mid;
    }
    changes.push([hi, offset]);
    last = offset;
  }
  return { now, offset: -new Date(now * 1000).getTimezoneOffset() * 60, before, changes };
}

export class PointingWindow {
  /// form: the input form's DialogWindow; readForm() and writeForm(entries)
  /// read and write its boxes and pairs. DialogWindow is the page's own
  /// class of windows: this module is loaded apart from the page's, at the
  /// window's first opening, and must build its window from the same one.
  constructor({ manager, core, resources, form, readForm, writeForm, DialogWindow }) {
    this.DialogWindow = DialogWindow;
    this.manager = manager;
    this.core = core;
    this.N = resources.numbers;
    this.template = resources.windows[String(this.N.IDD_POINTING)];
    this.form = form;
    this.readForm = readForm;
    this.writeForm = writeForm;
    this.win = null;
    this.report = null;
    this.heading = null;
  }

  /// Opens the window for the form's entries; a refused entry gets its
  /// message and the focus instead, as on the desktop.
  async open() {
    if (this.win)
      return;
    const entries = { form: this.readForm(), window: null };
    const answer = this.core.pointing(entries.form, null, today(), clockNow());
    if (answer.kind === 'refused') {
      await this.manager.showMessage(answer.message);
      const box = this.form.item(answer.controlId);
      box?.focus();
      box?.select();
      return;
    }
    const N = this.N;
    const win = new this.DialogWindow(this.manager, N.IDD_POINTING, this.template, {
      modal: true,
      onCommand: (id) => {
        if (id === N.IDC_PT_CALCULATE)
          this.calculate();
        else if (id === N.IDCANCEL)
          win.close();
      },
      onCancel: () => win.close(),
    });
    this.win = win;
    // What belonged to the last opening's window.
    this.canvas = null;
    this.description = null;
    this.turnSlots = null;
    this.heading = null;
    this.report = null;
    this.entries = entries;
    win.element.classList.add('pointing');
    const initial = this.core.pointingInitial();
    for (const [id, text] of Object.entries(initial.texts))
      win.item(Number(id)).value = text;
    this.setChoice(N.IDC_PT_SAT3_EAST, initial.choices[N.IDC_PT_SAT3_EAST]);
    this.buildExtras();
    this.joinKeyboardInterface();
    if (matchMedia(kPhoneQuery).matches)
      this.layOutInOneColumn();
    const repaint = () => this.paintPlot();
    window.addEventListener('resize', repaint);
    // Listened to at once: only iOS holds the headings back until asked.
    this.compass = new Compass((heading) => this.showHeading(heading));
    this.compass.start();
    const running = this.manager.runModal(win);
    this.show(answer.report);
    // A phone stops the page's timers while its screen is off: back in
    // sight, the Sun is brought up to date at once.
    const visible = () => {
      if (document.visibilityState === 'visible')
        this.startSunTimer();
    };
    document.addEventListener('visibilitychange', visible);
    this.startSunTimer(false);
    await running;
    clearTimeout(this.sunTimer);
    document.removeEventListener('visibilitychange', visible);
    window.removeEventListener('resize', repaint);
    this.compass.stop();
    this.win = null;
  }

  /// The Sun section again on the next whole minute of the clock, when the
  /// shown time changes, and every minute after; now too when refresh.
  startSunTimer(refresh = true) {
    clearTimeout(this.sunTimer);
    if (!this.win)
      return;
    if (refresh)
      this.refreshSun();
    const intoMinute = ((Date.now() % 60000) + 60000) % 60000;
    this.sunTimer = setTimeout(() => this.startSunTimer(), 60000 - intoMinute);
  }

  /// The report again for the entries last taken, as the desktop does:
  /// what the operator is typing is read only on Calculate.
  refreshSun() {
    if (!this.win || !this.entries)
      return;
    const { form, window: entries } = this.entries;
    const answer = this.core.pointing(form, entries, today(), clockNow());
    if (answer.kind === 'report')
      this.show(answer.report);
  }

  /// The buttons below the template take their turn in the Tab cycle after
  /// the template's last stop, and Enter on one presses it.
  joinKeyboardInterface() {
    const win = this.win;
    const extras = () => [...this.extras.element.querySelectorAll('button')]
      .filter((b) => !b.hidden && !b.disabled && b.closest('[hidden]') === null);
    const stops = () => win.controls.map((c, i) => win.tabStopAt(i)).filter((t) => t !== null);
    const templateMove = win.moveTabFocus.bind(win);
    win.moveTabFocus = (forward) => {
      const own = extras();
      const template = stops();
      const active = document.activeElement;
      const at = own.indexOf(active);
      if (at >= 0) {
        const next = at + (forward ? 1 : -1);
        if (next >= 0 && next < own.length)
          own[next].focus();
        else if (forward)
          win.focusControl(template[0]);
        else
          win.focusControl(template.at(-1));
        return;
      }
      const leaving = forward ? template.at(-1) : template[0];
      if (own.length && active === leaving) {
        (forward ? own[0] : own.at(-1)).focus();
        return;
      }
      templateMove(forward);
    };
    const templateEnter = win.enterCommand.bind(win);
    win.enterCommand = () => {
      if (extras().includes(document.activeElement)) {
        document.activeElement.click();
        return null;
      }
      return templateEnter();
    };
  }

  setChoice(firstId, choice) {
    const run = this.win.control(firstId).run;
    run.items.forEach((item, i) => { this.win.control(item.id).input.checked = i === choice; });
  }

  readWindow() {
    const N = this.N;
    const texts = {};
    for (const id of [N.IDC_PT_HEIGHT, N.IDC_PT_SAT3_LON_DEG, N.IDC_PT_SAT3_LON_MIN, N.IDC_PT_SAT3_AZ_COUNT])
      texts[id] = this.win.item(id).value;
    const run = this.win.control(N.IDC_PT_SAT3_EAST).run;
    const choice = run.items.reduce((v, item, i) => (this.win.control(item.id).input.checked ? i : v), -1);
    return { texts, choices: { [N.IDC_PT_SAT3_EAST]: choice } };
  }

  async calculate() {
    if (this.busy)
      return;
    this.busy = true;
    try {
      const entries = { form: this.readForm(), window: this.readWindow() };
      const answer = this.core.pointing(entries.form, entries.window, today(), clockNow());
      if (answer.kind === 'refused') {
        await this.manager.showMessage(answer.message);
        const box = this.win.item(answer.controlId) ?? this.win.item(this.N.IDC_PT_HEIGHT);
        box.focus();
        box.select();
        return;
      }
      this.entries = entries;
      this.show(answer.report);
    } finally {
      this.busy = false;
    }
  }

  // -- the report --------------------------------------------------------------

  // A figure that stays as it was keeps the operator's selection in its
  // box, each minute too.
  setBox(id, text) {
    const box = this.win.item(id);
    if (box && box.value !== text)
      box.value = text;
  }

  setStatic(id, text) {
    const span = this.win.control(id)?.element.querySelector('span');
    if (span && span.textContent !== text)
      span.textContent = text;
  }

  showSun(sun) {
    if (!sun)
      return;
    const N = this.N;
    this.setBox(N.IDC_PT_SUN_NOW, sun.now);
    this.setBox(N.IDC_PT_SUN_AZIMUTH, sun.azimuth.text);
    this.setBox(N.IDC_PT_SUN_ELEVATION, sun.elevation.text);
    this.setStatic(N.IDC_PT_SUN_TIMES_HEADING, sun.timesHeading);
    for (let i = 0; i < kSatellites; ++i)
      this.setStatic(N.IDC_PT_SUN_TIMES + i, sun.satellites[i]?.text ?? '');
  }

  show(report) {
    const N = this.N;
    this.report = report;
    this.setBox(N.IDC_PT_DECLINATION, report.magnetic.declination.text);
    const sats = [report.satellites[0], report.satellites[1], report.third];
    const rows = [
      [N.kPtLongitude, 'longitude'], [N.kPtTrueAzimuth, 'trueAzimuth'],
      [N.kPtMagneticAzimuth, 'magneticAzimuth'], [N.kPtElevation, 'elevation'],
      [N.kPtSkew, 'skew'], [N.kPtRange, 'range'],
    ];
    sats.forEach((s, i) => {
      for (const [row, name] of rows)
        this.setBox(N.IDC_PT_VALUES + 10 * i + row, s ? s[name].text : '');
      this.setBox(N.IDC_PT_VALUES + 10 * i + N.kPtHorizon, s ? s.horizon : '');
    });
    this.setBox(N.IDC_PT_SEPARATION, report.pair.separation.text);
    this.setStatic(N.IDC_PT_SEPARATION_HINT, report.pair.text);
    this.setBox(N.IDC_PT_PREDICTED, report.check.predictedCount.text);
    this.setBox(N.IDC_PT_DIFFERENCE, report.check.difference);
    this.setStatic(N.IDC_PT_CHECK_TEXT, report.check.verdict);
    this.showSun(report.sun);
    this.paintPlot();
    if (this.heading !== null)
      this.showHeading(this.heading);
    // Two-line sentences can make a column taller: the page follows.
    this.manager.layout();
  }

  paintPlot() {
    const plot = this.report?.skyPlot;
    const box = this.win.control(this.N.IDC_PT_SKY_PLOT).element;
    if (!this.canvas) {
      box.replaceChildren();
      box.classList.add('sky-plot');
      box.setAttribute('role', 'img');
      box.setAttribute('aria-label', 'Sky plot');
      this.canvas = document.createElement('canvas');
      this.canvas.setAttribute('aria-hidden', 'true');
      this.description = document.createElement('p');
      this.description.className = 'visually-hidden';
      this.description.id = `sky-plot-description-${this.N.IDD_POINTING}`;
      box.setAttribute('aria-describedby', this.description.id);
      box.append(this.canvas, this.description);
    }
    if (this.description.textContent !== (plot?.description ?? ''))
      this.description.textContent = plot?.description ?? '';
    paintSkyPlot(this.canvas, plot, box.clientWidth, box.clientHeight, getComputedStyle(box).font, this.core);
  }

  // -- what only a phone has ---------------------------------------------------

  buildExtras() {
    const extras = document.createElement('div');
    extras.className = 'pointing-extras';
    const locateButton = document.createElement('button');
    locateButton.type = 'button';
    locateButton.className = 'push use-location';
    locateButton.textContent = 'Use my location';
    locateButton.addEventListener('click', () => this.useLocation());
    const status = document.createElement('p');
    status.className = 'location-status';
    status.setAttribute('role', 'status');
    const compass = document.createElement('div');
    compass.className = 'compass';
    compass.hidden = true;
    const heading = document.createElement('p');
    heading.className = 'compass-heading';
    heading.setAttribute('aria-live', 'off');
    const turns = document.createElement('ul');
    turns.className = 'compass-turns';
    const warning = document.createElement('p');
    warning.className = 'compass-warning';
    warning.textContent = kSteelWarning;
    compass.append(heading, turns, warning);
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    buttons.append(locateButton);
    extras.append(buttons, status);
    // Where the browser asks before it gives the orientation (iOS), the
    // compass starts on a press; a desktop, which has none, is not offered
    // it, and the button goes once a heading comes.
    this.askCompass = null;
    if (Compass.needsPermission() && matchMedia('(pointer: coarse)').matches) {
      const ask = document.createElement('button');
      ask.type = 'button';
      ask.className = 'push use-compass';
      ask.textContent = 'Use the compass';
      ask.addEventListener('click', async () => {
        ask.disabled = true;
        if (await Compass.askPermission()) {
          ask.hidden = true;
          this.compass.start();
        } else {
          ask.disabled = false;
        }
      });
      buttons.append(ask);
      this.askCompass = ask;
    }
    extras.append(compass);
    this.win.element.append(extras);
    this.extras = { element: extras, status, compass, heading, turns };
  }

  async useLocation() {
    const { status } = this.extras;
    status.textContent = 'Asking the browser for the location\u2026';
    let coords;
    try {
      coords = await requestPosition();
    } catch (error) {
      status.textContent = error.message;
      return;
    }
    if (!this.win)
      return;
    const N = this.N;
    this.writeForm(siteEntries(N, coords));
    const height = heightText(coords);
    if (height !== null)
      this.setBox(N.IDC_PT_HEIGHT, height);
    status.textContent = accuracyText(coords);
    await this.calculate();
  }

  showHeading(heading) {
    this.heading = heading;
    if (!this.win || !this.report)
      return;
    const { compass, heading: line, turns } = this.extras;
    compass.hidden = false;
    if (this.askCompass)
      this.askCompass.hidden = true;
    line.textContent = `Compass heading: ${Math.round(heading) % 360}\u00b0 (magnetic)`;
    const sats = [this.report.satellites[0], this.report.satellites[1], this.report.third];
    const items = [];
    sats.forEach((s, i) => {
      if (!s)
        return;
      const li = document.createElement('li');
      li.dataset.satellite = String(i + 1);
      const m = s.magneticAzimuth;
      li.textContent = m.given
        ? `Satellite ${i + 1}: magnetic azimuth ${m.text}, ${turnText(m.value, heading)}`
        : `Satellite ${i + 1}: magnetic azimuth ${m.text}`;
      items.push(li);
    });
    turns.replaceChildren(...items);
    // In one column each turn stands under its satellite's magnetic azimuth.
    this.turnSlots?.forEach((slot, i) => {
      const s = sats[i];
      slot.hidden = !s?.magneticAzimuth.given;
      slot.textContent = slot.hidden ? '' : `Compass ${Math.round(heading) % 360}\u00b0: ${turnText(s.magneticAzimuth.value, heading)}`;
    });
  }

  // -- one column on a phone ---------------------------------------------------

  /// The same controls in one column: each moved out of its template place
  /// into a row of its own, in the order the window is read.
  layOutInOneColumn() {
    const N = this.N;
    const win = this.win;
    win.element.classList.add('one-column');
    this.turnSlots = [];
    const column = document.createElement('div');
    column.className = 'column';
    const labelled = (text, ...elements) => {
      const row = document.createElement('div');
      row.className = 'row';
      const label = document.createElement('span');
      label.className = 'row-label';
      label.textContent = text;
      row.append(label, ...elements);
      return row;
    };
    const section = (title) => {
      const s = document.createElement('section');
      const h = document.createElement('h2');
      h.textContent = title;
      s.append(h);
      column.append(s);
      return s;
    };
    const element = (id) => {
      const el = win.control(id).element;
      el.removeAttribute('style');
      return el;
    };
    const labels = win.controls.filter((c) => c.item.kind === 'static' && c.item.id === -1);
    const labelText = (y) => labels.find((c) => c.item.y === y)?.item.text ?? '';
    const groupTitles = win.controls.filter((c) => c.item.kind === 'groupbox').map((c) => c.item.text);

    const antenna = section(groupTitles[0]);
    antenna.append(labelled(labels.find((c) => c.item.text.startsWith('Height')).item.text, element(N.IDC_PT_HEIGHT)));
    const declination = labelled(labels.find((c) => c.item.text.startsWith('Declination')).item.text,
      element(N.IDC_PT_DECLINATION));
    declination.classList.add('wraps');
    antenna.append(declination);
    antenna.append(this.extras.element);

    const third = section(groupTitles[1]);
    const radios = win.control(N.IDC_PT_SAT3_EAST).run.element;
    radios.removeAttribute('style');
    for (const item of win.control(N.IDC_PT_SAT3_EAST).run.items)
      element(item.id);
    const sat3y = win.control(N.IDC_PT_SAT3_LON_DEG).item.y;
    third.append(labelled(labels.find((c) => c.item.y === sat3y && c.item.x < 50).item.text,
      element(N.IDC_PT_SAT3_LON_DEG), element(N.IDC_PT_SAT3_LON_MIN)));
    third.append(labelled('', radios));
    third.append(labelled(labels.find((c) => c.item.y === sat3y && c.item.x > 150).item.text,
      element(N.IDC_PT_SAT3_AZ_COUNT)));
    const calculateButton = element(N.IDC_PT_CALCULATE);
    calculateButton.classList.add('wide');
    third.append(calculateButton);

    const headings = labels.filter((c) => /^Satellite \d$/.test(c.item.text));
    for (let i = 0; i < kSatellites; ++i) {
      const s = section(headings[i].item.text);
      headings[i].element.hidden = true;
      for (let row = 0; row <= N.kPtHorizon; ++row) {
        const id = N.IDC_PT_VALUES + 10 * i + row;
        s.append(labelled(labelText(win.control(id).item.y), element(id)));
        if (row === N.kPtMagneticAzimuth) {
          // The compass's turn, right under the azimuth it is for.
          const turn = document.createElement('p');
          turn.className = 'compass-turn';
          turn.dataset.satellite = String(i + 1);
          turn.hidden = true;
          s.append(turn);
          this.turnSlots.push(turn);
        }
      }
    }

    const check = section('');
    check.querySelector('h2').remove();
    check.append(labelled(labelText(win.control(N.IDC_PT_SEPARATION).item.y), element(N.IDC_PT_SEPARATION)));
    check.append(element(N.IDC_PT_SEPARATION_HINT));
    check.append(labelled(labelText(win.control(N.IDC_PT_PREDICTED).item.y), element(N.IDC_PT_PREDICTED)));
    const difference = labels.find((c) => c.item.text.startsWith('Difference'));
    check.append(labelled(difference.item.text, element(N.IDC_PT_DIFFERENCE)));
    check.append(element(N.IDC_PT_CHECK_TEXT));

    // The Sun's group: its labels stand at the template's right.
    const sunX = win.control(N.IDC_PT_SUN_NOW).item.x;
    const sunLabel = (id) => labels.find((c) => c.item.x < sunX && c.item.x > sunX - 60 &&
      c.item.y === win.control(id).item.y)?.item.text ?? '';
    const sun = section(groupTitles[2]);
    sun.classList.add('sun');
    for (const id of [N.IDC_PT_SUN_NOW, N.IDC_PT_SUN_AZIMUTH, N.IDC_PT_SUN_ELEVATION]) {
      const row = labelled(sunLabel(id), element(id));
      // The time and the elevation's words are wider than a box beside
      // its label.
      if (id !== N.IDC_PT_SUN_AZIMUTH)
        row.classList.add('wraps');
      sun.append(row);
    }
    sun.append(element(N.IDC_PT_SUN_TIMES_HEADING));
    for (let i = 0; i < kSatellites; ++i) {
      const times = labelled(sunLabel(N.IDC_PT_SUN_TIMES + i), element(N.IDC_PT_SUN_TIMES + i));
      times.classList.add('wraps');
      sun.append(times);
    }
    const note = labels.find((c) => c.item.x < sunX && c.item.x > sunX - 60 &&
      c.item.y > win.control(N.IDC_PT_SUN_TIMES + 2).item.y);
    if (note) {
      note.element.removeAttribute('style');
      note.element.classList.add('sun-note');
      sun.append(note.element);
    }
    column.append(element(N.IDC_PT_SKY_PLOT));
    const close = element(N.IDCANCEL);
    close.classList.add('wide');
    column.append(close);

    // What is left in the template's places (the labels, now in the rows,
    // and the group boxes' frames) goes out of sight.
    for (const c of win.controls) {
      if (!column.contains(c.element))
        c.element.hidden = true;
    }
    win.client.replaceChildren(column);
    win.client.removeAttribute('style');
    // The column lays itself out: the page's layout of a template on a
    // phone, run again on every change of the window's texts, would set
    // the controls' template sizes over it (the sky plot a strip).
    const templateLayout = win.applyLayout.bind(win);
    win.applyLayout = (phone, width) => {
      win.phone = phone;
      win.element.classList.toggle('phone', phone);
      if (phone)
        win.element.style.font = phoneFont().font;
      else
        templateLayout(phone, width);
    };
  }
}
