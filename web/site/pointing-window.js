// The Pointing window of the web form: the desktop's own template, filled
// with the pointing report that the C++ core works out for the form's site
// and satellites (every figure and sentence comes from the core as text),
// its sky plot painted from the report's figures, and what only a phone
// has: its position for the site, and its compass beside each satellite's
// magnetic azimuth. Below a phone's width the same controls stand in one
// column, in the window's reading order. The Sun section follows the
// browser's clock, each second while the window is open.

import { requestPosition, siteEntries } from './location.js';
import { accuracyText, heightText } from './pointing-location.js';
import { Compass, turnText } from './pointing-compass.js';
import { phoneFont } from './phone-layout.js';
import { paintSkyPlot } from './sky-plot.js';
import { text } from './texts.js';

const kPhoneQuery = '(max-width: 600px)';
const kSatellites = 3;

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
    this.turnSlots = null;
    this.heading = null;
    this.report = null;
    this.shownLabels = null;
    this.entries = entries;
    win.element.classList.add('pointing');
    const initial = this.core.pointingInitial();
    for (const [id, text] of Object.entries(initial.texts))
      win.item(Number(id)).value = text;
    const pair = this.core.pointingPairId;
    this.setChoice(pair, initial.choices[pair]);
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
    this.show(answer);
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

  /// The Sun section again on the next whole second of the clock, when the
  /// shown time changes, and every second after; now too when refresh.
  startSunTimer(refresh = true) {
    clearTimeout(this.sunTimer);
    if (!this.win)
      return;
    if (refresh)
      this.refreshSun();
    const intoSecond = ((Date.now() % 1000) + 1000) % 1000;
    this.sunTimer = setTimeout(() => this.startSunTimer(), 1000 - intoSecond);
  }

  /// The report again for the entries last taken, as the desktop does:
  /// what the operator is typing is read only on Calculate.
  refreshSun() {
    if (!this.win || !this.entries)
      return;
    const { form, window: entries } = this.entries;
    const answer = this.core.pointing(form, entries, today(), clockNow());
    if (answer.kind === 'report')
      this.show(answer);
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

  /// The window's own boxes and pair, as the core's list of its fields
  /// names them.
  readWindow() {
    const texts = {};
    for (const id of this.core.pointingBoxIds)
      texts[id] = this.win.item(id).value;
    const pair = this.core.pointingPairId;
    const run = this.win.control(pair).run;
    const choice = run.items.reduce((v, item, i) => (this.win.control(item.id).input.checked ? i : v), -1);
    return { texts, choices: { [pair]: choice } };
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
        // A refusal of the form's own entries (changed behind the window)
        // has no box here: the window's first box takes the focus.
        const box = this.win.item(answer.controlId) ?? this.win.item(this.core.pointingBoxIds[0]);
        box.focus();
        box.select();
        return;
      }
      this.entries = entries;
      this.show(answer);
    } finally {
      this.busy = false;
    }
  }

  // -- the report --------------------------------------------------------------

  /// answer: the core's report and its list of what the window shows.
  show({ report, shown }) {
    this.report = report;
    this.win.show(shown);
    this.paintPlot();
    if (this.heading !== null)
      this.showHeading(this.heading);
    // Two-line sentences can make a column taller: the page follows. Only
    // a label's text can change a height, and each second changes none but
    // the Sun's boxes: the page is laid out again only when a label changed.
    const labels = shown.filter(({ id }) => this.win.control(id)?.item.kind === 'static')
      .map(({ text }) => text).join('\u0000');
    if (labels !== this.shownLabels) {
      this.shownLabels = labels;
      this.manager.layout();
    }
  }

  paintPlot() {
    const plot = this.report?.skyPlot;
    const box = this.win.control(this.core.skyPlotId).element;
    if (!this.canvas) {
      box.replaceChildren();
      box.classList.add('sky-plot');
      box.setAttribute('role', 'img');
      this.canvas = document.createElement('canvas');
      this.canvas.setAttribute('aria-hidden', 'true');
      box.append(this.canvas);
    }
    paintSkyPlot(this.canvas, plot, box.clientWidth, box.clientHeight, getComputedStyle(box).font, this.core);
  }

  // -- what only a phone has ---------------------------------------------------

  buildExtras() {
    const extras = document.createElement('div');
    extras.className = 'pointing-extras';
    const locateButton = document.createElement('button');
    locateButton.type = 'button';
    locateButton.className = 'push use-location';
    locateButton.textContent = text('useLocation');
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
    warning.textContent = text('steelWarning');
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
      ask.textContent = text('useCompass');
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
    status.textContent = text('askingLocation');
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
      this.win.item(this.core.pointingHeightId).value = height;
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
    line.textContent = text('compassHeading', Math.round(heading) % 360);
    const sats = [this.report.satellites[0], this.report.satellites[1], this.report.third];
    const items = [];
    sats.forEach((s, i) => {
      if (!s)
        return;
      const li = document.createElement('li');
      li.dataset.satellite = String(i + 1);
      const m = s.magneticAzimuth;
      li.textContent = m.given
        ? text('compassSatelliteTurn', i + 1, m.text, turnText(m.value, heading))
        : text('compassSatellite', i + 1, m.text);
      items.push(li);
    });
    turns.replaceChildren(...items);
    // In one column each turn stands under its satellite's magnetic azimuth.
    this.turnSlots?.forEach((slot, i) => {
      const s = sats[i];
      slot.hidden = !s?.magneticAzimuth.given;
      slot.textContent = slot.hidden ? '' : text('compassTurnSlot', Math.round(heading) % 360, turnText(s.magneticAzimuth.value, heading));
    });
  }

  // -- one column on a phone ---------------------------------------------------

  /// The same controls in one column: each moved out of its template place
  /// into a row of its own, in the order the core's column gives. The
  /// labels and titles are the template's: the label on a control's line to
  /// its left, the group box around it, the heading above it.
  layOutInOneColumn() {
    const win = this.win;
    win.element.classList.add('one-column');
    this.turnSlots = [];
    const column = document.createElement('div');
    column.className = 'column';
    const labels = win.controls.filter((c) => c.item.kind === 'static' && c.item.id === -1);
    const at = (id) => win.control(id).item;
    const labelOf = (id) => {
      const item = at(id);
      const left = labels.filter((c) => c.item.y === item.y && c.item.x < item.x);
      return left.reduce((best, c) => (best && best.item.x > c.item.x ? best : c), null)?.item.text ?? '';
    };
    const groupOf = (id) => {
      const item = at(id);
      return win.controls.find((c) => c.item.kind === 'groupbox' &&
        c.item.x <= item.x && item.x < c.item.x + c.item.cx &&
        c.item.y <= item.y && item.y < c.item.y + c.item.cy)?.item.text ?? '';
    };
    const headingOf = (id) => {
      const item = at(id);
      const above = labels.filter((c) => c.item.x === item.x && c.item.y < item.y);
      return above.reduce((best, c) => (best && best.item.y > c.item.y ? best : c), null)?.item.text ?? '';
    };
    const noteBelow = (id) => {
      const item = at(id);
      const below = labels.filter((c) => c.item.x <= item.x && c.item.y >= item.y + item.cy &&
        groupOf(id) === (win.controls.find((g) => g.item.kind === 'groupbox' &&
          g.item.x <= c.item.x && c.item.x < g.item.x + g.item.cx &&
          g.item.y <= c.item.y && c.item.y < g.item.y + g.item.cy)?.item.text ?? ''));
      return below.reduce((best, c) => (best && best.item.y < c.item.y ? best : c), null);
    };
    const element = (id) => {
      const control = win.control(id);
      // A pair of buttons moves as its group.
      if (control.run && control.item.kind === 'radio') {
        for (const item of control.run.items)
          win.control(item.id).element.removeAttribute('style');
        control.run.element.removeAttribute('style');
        return control.run.element;
      }
      control.element.removeAttribute('style');
      return control.element;
    };
    for (const section of this.core.pointingColumn) {
      let into = column;
      if (!section.bare) {
        into = document.createElement('section');
        const title = section.titleGroupOf ? groupOf(section.titleGroupOf)
          : section.titleHeadingOf ? headingOf(section.titleHeadingOf) : '';
        if (title) {
          const h = document.createElement('h2');
          h.textContent = title;
          into.append(h);
        }
        if (section.kind)
          into.classList.add(section.kind);
        column.append(into);
      }
      for (const row of section.rows) {
        if (row.extras) {
          into.append(this.extras.element);
          continue;
        }
        const elements = row.controls.map(element);
        if (row.labelOf || win.control(row.controls[0])?.item.kind === 'radio') {
          const line = document.createElement('div');
          line.className = 'row';
          if (row.wraps)
            line.classList.add('wraps');
          const label = document.createElement('span');
          label.className = 'row-label';
          label.textContent = row.labelOf ? labelOf(row.labelOf) : '';
          line.append(label, ...elements);
          into.append(line);
        } else {
          for (const el of elements) {
            if (row.wide)
              el.classList.add('wide');
            into.append(el);
          }
        }
        if (row.compassTurn) {
          // The compass's turn, right under the azimuth it is for.
          const turn = document.createElement('p');
          turn.className = 'compass-turn';
          turn.dataset.satellite = String(row.compassTurn);
          turn.hidden = true;
          into.append(turn);
          this.turnSlots.push(turn);
        }
        if (row.noteBelow) {
          const note = noteBelow(row.noteBelow);
          if (note) {
            note.element.removeAttribute('style');
            note.element.classList.add('sun-note');
            into.append(note.element);
          }
        }
      }
    }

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
