// One window of the web form, built from a desktop template in dialog
// units, with the keyboard interface a user of such dialogs expects.

import { baseUnits, measure, mulDiv, templateFont } from './dialog-units.js';
import { appendMnemonic, withoutShortcut } from './mnemonics.js';
import { kTarget, layOut, phoneFont } from './phone-layout.js';
import { nextSerial } from './serial.js';
import { text } from './texts.js';

const has = (item, flag) => item.style.includes(flag);

function place(el, { left, top, width, height }) {
  if (left !== undefined)
    el.style.left = `${left}px`;
  if (top !== undefined)
    el.style.top = `${top}px`;
  el.style.width = `${width}px`;
  el.style.height = `${height}px`;
}

/// One window on the page: its frame and caption, and its controls placed
/// from the template. `onCommand(id)` hears push buttons and Enter;
/// `onCancel()` Escape, the close box and Close.
export class DialogWindow {
  constructor(manager, templateId, template, { onCommand, onCancel, modal }) {
    this.manager = manager;
    this.templateId = templateId;
    this.template = template;
    this.onCommand = onCommand ?? (() => {});
    this.onCancel = onCancel ?? (() => {});
    this.modal = modal;
    this.controls = []; // {item, element, focusTarget}, template order
    this.systemMenu = this.baseSystemMenu();
    this.build();
  }

  baseSystemMenu() {
    // The desktop's own menu for the template's styles. A page can neither
    // move, minimise nor restore its windows, and the main window cannot
    // close its tab: those entries stay greyed. Alt+F4 is the browser's, so
    // no entry shows it.
    if (!this.template.systemMenu)
      return null;
    const close = this.manager.systemCommands.SC_CLOSE.id;
    return this.template.systemMenu.map((entry) => (entry.separator ? { separator: true } : {
      id: entry.id,
      text: withoutShortcut(entry.text),
      enabled: entry.id === close && this.modal,
    }));
  }

  appendMenu(entry) {
    this.systemMenu?.push({ enabled: true, ...entry });
  }

  build() {
    const t = this.template;
    const n = nextSerial();
    const font = templateFont(t);
    const base = baseUnits(font);
    this.base = base;
    const dx = (v) => mulDiv(v, base.x, 4);
    const dy = (v) => mulDiv(v, base.y, 8);

    const win = document.createElement('div');
    win.className = 'window';
    win.dataset.template = String(this.templateId);
    win.setAttribute('role', 'dialog');
    if (this.modal)
      win.setAttribute('aria-modal', 'true');
    win.style.font = font;
    this.font = font;
    this.phone = false;

    const bar = document.createElement('div');
    bar.className = 'titlebar';
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.id = `caption-${n}`;
    caption.textContent = t.caption ?? '';
    win.setAttribute('aria-labelledby', caption.id);
    if (this.systemMenu) {
      const icon = document.createElement('button');
      icon.type = 'button';
      icon.className = 'menu-icon';
      icon.tabIndex = -1;
      icon.setAttribute('aria-label', text('windowMenu'));
      icon.setAttribute('aria-haspopup', 'menu');
      const img = document.createElement('img');
      img.src = 'icons/ostraven-16.png';
      img.alt = '';
      img.width = 16;
      img.height = 16;
      icon.append(img);
      icon.addEventListener('mousedown', (e) => e.preventDefault());
      icon.addEventListener('click', () => {
        const r = icon.getBoundingClientRect();
        this.manager.openSystemMenu(this, r.left, r.bottom);
      });
      bar.append(icon);
    }
    bar.append(caption);
    // The "?" of the title bar: the manual at this window's topic, as F1
    // opens it, for a screen that has no F1.
    const help = document.createElement('button');
    help.type = 'button';
    help.className = 'help-box';
    help.tabIndex = -1;
    help.setAttribute('aria-label', text('help'));
    help.textContent = '?';
    help.addEventListener('mousedown', (e) => e.preventDefault());
    help.addEventListener('click', () => this.manager.onHelp(this));
    bar.append(help);
    if (this.systemMenu && this.modal) {
      const close = document.createElement('button');
      close.type = 'button';
      close.className = 'close-box';
      close.tabIndex = -1;
      close.setAttribute('aria-label', text('close'));
      close.textContent = '\u2715';
      close.addEventListener('mousedown', (e) => e.preventDefault());
      close.addEventListener('click', () => this.onCancel());
      bar.append(close);
    }
    win.append(bar);

    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = `${dx(t.cx)}px`;
    client.style.height = `${dy(t.cy)}px`;
    win.append(client);
    // A click beside the controls leaves the focus where it is, as in a
    // desktop dialog.
    win.addEventListener('mousedown', (e) => {
      if (!e.target.closest('input, button, label'))
        e.preventDefault();
    });
    this.element = win;
    this.client = client;

    // The radio buttons of each run stand in a radio group of their own,
    // named by the description they share, as screen readers expect.
    let run = null;
    const runs = [];
    for (const item of t.items) {
      if (has(item, 'WS_GROUP'))
        run = null;
      if (item.kind === 'radio') {
        if (!run) {
          run = { items: [], name: `radio-${n}-${item.id}`, first: item.id };
          runs.push(run);
        }
        run.items.push(item);
      }
      this.controls.push({ item, run: item.kind === 'radio' ? run : null });
    }
    this.runs = runs;
    this.clientRect = { width: dx(t.cx), height: dy(t.cy) };
    for (const r of runs) {
      const x = Math.min(...r.items.map((i) => i.x));
      const y = Math.min(...r.items.map((i) => i.y));
      r.x = x;
      r.y = y;
      const group = document.createElement('div');
      group.className = 'radiogroup';
      group.setAttribute('role', 'radiogroup');
      const names = new Set(r.items.map((i) => i.accessibleDescription));
      if (names.size === 1 && r.items[0].accessibleDescription)
        group.setAttribute('aria-label', r.items[0].accessibleDescription);
      r.rect = {
        left: dx(x),
        top: dy(y),
        width: dx(Math.max(...r.items.map((i) => i.x + i.cx))) - dx(x),
        height: dy(Math.max(...r.items.map((i) => i.y + i.cy))) - dy(y),
      };
      place(group, r.rect);
      r.element = group;
    }

    const groupBoxes = [];
    for (const control of this.controls) {
      const { item } = control;
      const rect = { left: dx(item.x), top: dy(item.y), width: dx(item.cx), height: dy(item.cy) };
      let el;
      let parent = client;
      switch (item.kind) {
      case 'edit': {
        el = document.createElement('input');
        el.type = 'text';
        el.className = 'edit';
        el.autocomplete = 'off';
        el.spellcheck = false;
        el.setAttribute('autocapitalize', 'off');
        if (has(item, 'ES_NUMBER')) {
          el.inputMode = 'numeric';
          el.setAttribute('pattern', '[0-9]*');
        }
        // Enter in a box presses the window's default button.
        if (!has(item, 'ES_READONLY'))
          el.enterKeyHint = 'go';
        if (has(item, 'ES_RIGHT'))
          el.classList.add('right');
        if (!has(item, 'WS_BORDER'))
          el.classList.add('borderless');
        if (has(item, 'ES_READONLY'))
          el.readOnly = true;
        el.value = item.text ?? '';
        this.filterTyping(el, item);
        this.selectOnPointerFocus(el);
        control.focusTarget = el;
        break;
      }
      case 'radio': {
        el = document.createElement('label');
        el.className = 'radio';
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = control.run.name;
        const text = document.createElement('span');
        appendMnemonic(text, item.text ?? '');
        el.append(input, text);
        parent = control.run.element;
        if (!parent.isConnected)
          client.append(parent);
        rect.left -= dx(control.run.x);
        rect.top -= dy(control.run.y);
        control.focusTarget = input;
        control.input = input;
        break;
      }
      case 'button': {
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'push';
        if (has(item, 'BS_DEFPUSHBUTTON'))
          el.classList.add('default');
        appendMnemonic(el, item.text ?? '');
        el.addEventListener('click', () => this.onCommand(item.id));
        control.focusTarget = el;
        break;
      }
      case 'groupbox': {
        el = document.createElement('div');
        el.className = 'groupbox';
        const legend = document.createElement('span');
        legend.className = 'legend';
        appendMnemonic(legend, item.text ?? '');
        el.append(legend);
        groupBoxes.push(el);
        break;
      }
      case 'icon': {
        el = document.createElement('img');
        el.className = 'icon';
        el.src = 'icons/ostraven-32.png';
        el.alt = '';
        // An icon shows at its own size from the item's corner.
        rect.width = 32;
        rect.height = 32;
        break;
      }
      default: {
        el = document.createElement('div');
        el.className = 'static';
        if (has(item, 'SS_CENTER'))
          el.classList.add('center');
        if (has(item, 'SS_CENTERIMAGE'))
          el.classList.add('middle');
        if (has(item, 'SS_SUNKEN'))
          el.classList.add('sunken');
        const span = document.createElement('span');
        appendMnemonic(span, item.text ?? '', !has(item, 'SS_NOPREFIX'));
        el.append(span);
        if (t.accessibleDescription && item.text === t.accessibleDescription) {
          el.id = `description-${n}`;
          win.setAttribute('aria-describedby', el.id);
        }
        break;
      }
      }
      place(el, rect);
      control.rect = rect;
      if (item.id !== -1)
        (control.focusTarget ?? el).dataset.control = String(item.id);
      if (item.accessibleName && control.focusTarget)
        control.focusTarget.setAttribute('aria-label', item.accessibleName);
      const interactive = ['edit', 'radio', 'button'].includes(item.kind);
      if (interactive && !has(item, 'WS_TABSTOP') && item.kind !== 'radio')
        control.focusTarget.tabIndex = -1;
      control.element = el;
      parent.append(el);
    }
    // Group boxes frame their rows from behind, as the template draws them.
    for (const box of groupBoxes)
      client.prepend(box);
  }

  /// What the window's model gives it to show: each entry's text, name and
  /// description onto its control, the window's own (id 0) onto the window.
  /// An empty name or description leaves the template's. `maxChars`, when
  /// given, is the longest text each box takes.
  show(shown, maxChars = 0) {
    for (const { id, text, name, description } of shown) {
      if (id === 0) {
        if (description)
          this.describe(description);
        continue;
      }
      const control = this.control(id);
      if (!control)
        continue;
      const target = control.focusTarget ?? control.element;
      if (control.item.kind === 'edit') {
        // A text that stays as it was keeps the operator's selection in
        // its box.
        if (target.value !== text)
          target.value = text;
        if (maxChars)
          target.maxLength = maxChars;
      } else if (control.item.kind === 'static') {
        const span = control.element.querySelector(':scope > span');
        if (span && span.textContent !== text)
          span.textContent = text;
        // A label that the window fills tells a screen reader when it
        // changes.
        if (span && target.getAttribute('role') !== 'status')
          target.setAttribute('role', 'status');
      }
      if (name && target.getAttribute('aria-label') !== name)
        target.setAttribute('aria-label', name);
      if (description && target.getAttribute('aria-description') !== description)
        target.setAttribute('aria-description', description);
    }
  }

  /// The window's description, read out as it opens, in place of the
  /// template's.
  describe(text) {
    const id = `${this.element.getAttribute('aria-labelledby')}-said`;
    let said = document.getElementById(id);
    if (!said) {
      said = document.createElement('span');
      said.hidden = true;
      said.id = id;
      this.element.append(said);
    }
    said.textContent = text;
    this.element.setAttribute('aria-describedby', id);
  }

  /// A control that the template does not have, in the phone layout only:
  /// a row of its own after the row of control `after`, and a tab stop
  /// after that control. `element` holds it; `focusTarget` takes the focus
  /// and, when it is a button, gives `id` to onCommand.
  addPhoneRow({ id, after, element, focusTarget }) {
    element.classList.add('phone-only');
    const at = this.controls.findIndex((c) => c.item.id === after);
    const control = {
      item: { id, kind: focusTarget ? 'button' : 'static', style: focusTarget ? ['WS_TABSTOP'] : [], x: 0, y: 0, cx: 0, cy: 0 },
      element,
      focusTarget,
      extra: true,
      after,
    };
    focusTarget?.addEventListener('click', () => this.onCommand(id));
    this.controls.splice(at + 1, 0, control);
    this.client.append(element);
    return control;
  }

  /// The template's layout, or the phone's in a client area `width` CSS px
  /// wide.
  applyLayout(phone, width) {
    const win = this.element;
    this.phone = phone;
    win.classList.toggle('phone', phone);
    for (const c of this.controls)
      c.element.classList.remove('docked');
    win.classList.remove('has-dock');
    if (!phone) {
      win.style.font = this.font;
      place(this.client, this.clientRect);
      for (const r of this.runs)
        place(r.element, r.rect);
      for (const c of this.controls) {
        if (!c.extra)
          place(c.element, c.rect);
      }
      this.fitTexts();
      return;
    }
    const { font, px } = phoneFont();
    win.style.font = font;
    for (const c of this.controls) {
      const span = c.item.kind === 'static' ? c.element.firstChild : null;
      if (span?.style)
        span.style.letterSpacing = '';
    }
    const templatePx = parseFloat(this.font) * 96 / 72;
    const textWidth = (text) => Math.ceil(measure(font, text.replace('&', '')).width);
    const heightAt = (el, w) => {
      el.style.width = `${w}px`;
      el.style.height = 'auto';
      return Math.ceil(el.offsetHeight);
    };
    const size = (c, w) => {
      const { item } = c;
      switch (c.extra ? 'extra' : item.kind) {
      case 'edit':
        return { width: Math.max(kTarget, Math.round(c.rect.width * px / templatePx)), height: kTarget };
      case 'radio':
        return { width: textWidth(item.text ?? '') + 44, height: kTarget };
      case 'button':
        return { width: w, height: kTarget + 4 };
      case 'groupbox':
        return { height: Math.ceil(c.element.querySelector('.legend').offsetHeight) };
      case 'icon':
        return { width: 32, height: 32 };
      default:
        if (w === undefined)
          return { width: textWidth(item.text ?? '') + 4, height: kTarget };
        return { height: heightAt(c.element, w) };
      }
    };
    // The default button of the main window stands at the screen's foot,
    // where the thumb is.
    const dock = this.modal ? null
      : this.controls.find((c) => c.item.kind === 'button' && has(c.item, 'BS_DEFPUSHBUTTON')) ?? null;
    const extras = this.controls.filter((c) => c.extra).map((c) => ({ control: c, after: c.after }));
    const { height, rects } = layOut(this.controls, width, { size, extras, dock });
    for (const [c, rect] of rects) {
      if (!c.run)
        place(c.element, rect);
    }
    for (const r of this.runs) {
      const own = r.items.map((i) => rects.get(this.control(i.id))).filter(Boolean);
      const left = Math.min(...own.map((q) => q.left));
      const top = Math.min(...own.map((q) => q.top));
      place(r.element, {
        left,
        top,
        width: Math.max(...own.map((q) => q.left + q.width)) - left,
        height: Math.max(...own.map((q) => q.top + q.height)) - top,
      });
      for (const i of r.items) {
        const q = rects.get(this.control(i.id));
        place(this.control(i.id).element, { ...q, left: q.left - left, top: q.top - top });
      }
    }
    if (dock) {
      dock.element.classList.add('docked');
      for (const side of ['left', 'top', 'width', 'height'])
        dock.element.style[side] = '';
      // Room for it at the window's foot (phone.css), below all that the
      // window holds, its client area and what a page adds under it, so
      // that it covers nothing there.
      win.classList.add('has-dock');
    }
    place(this.client, { width, height });
  }

  /// Called once the window is in the document, where text can be measured.
  fitTexts() {
    if (this.phone)
      return;
    // Every label measured first, then the tight ones written, so that the
    // page is laid out once, not once per label.
    const tight = [];
    for (const { item, element } of this.controls) {
      if (item.kind !== 'static' || (item.text ?? '').includes('\n'))
        continue;
      // A label the dialog font overruns by a pixel or two tightens its
      // letter spacing rather than lose its end.
      const span = element.firstChild;
      const available = element.clientWidth - 2;
      const needed = span.getBoundingClientRect().width;
      const len = item.text.length;
      if (needed > available && len > 1)
        tight.push([span, `${-Math.min((needed - available) / (len - 1) + 0.05, 1)}px`]);
    }
    for (const [span, spacing] of tight)
      span.style.letterSpacing = spacing;
  }

  /// Typing takes digits only in a digits-only box, and stops when the text
  /// would no longer fit the box. Paste and drop are not filtered.
  filterTyping(input, item) {
    const digitsOnly = has(item, 'ES_NUMBER');
    const autoScroll = has(item, 'ES_AUTOHSCROLL');
    const fits = (text) =>
      autoScroll || measure(getComputedStyle(input).font, text).width <= this.innerTextWidth(input);
    const accepts = (typed) => {
      if (digitsOnly && /[^0-9]/.test(typed))
        return false;
      const start = input.selectionStart ?? input.value.length;
      const end = input.selectionEnd ?? start;
      return fits(input.value.slice(0, start) + typed + input.value.slice(end));
    };
    input.addEventListener('beforeinput', (e) => {
      if (input.readOnly || e.inputType !== 'insertText' || e.data === null)
        return;
      if (!accepts(e.data))
        e.preventDefault();
    });
    // What an input method composes (a phone's keyboard, an IME) cannot be
    // refused while it is composed. Once it is committed, the box goes back
    // to its text from before, and the composed characters are taken one by
    // one as if typed: a refused one is left out.
    let before = null;
    input.addEventListener('compositionstart', () => {
      before = { value: input.value, start: input.selectionStart, end: input.selectionEnd };
    });
    input.addEventListener('compositionend', (e) => {
      if (!before || input.readOnly)
        return;
      const { value, start, end } = before;
      before = null;
      let head = value.slice(0, start);
      const tail = value.slice(end);
      for (const ch of e.data ?? '') {
        if ((!digitsOnly || /[0-9]/.test(ch)) && fits(head + ch + tail))
          head += ch;
      }
      if (input.value !== head + tail) {
        input.value = head + tail;
        input.setSelectionRange(head.length, head.length);
      }
    });
  }

  /// A tap or click that gives a box the focus selects its whole text, as
  /// the keyboard's focus does, so that what is typed replaces it. A press
  /// in a box that has the focus already places the caret as usual, and a
  /// drag that selects part of the text keeps that part.
  selectOnPointerFocus(input) {
    let pressed = false;
    input.addEventListener('pointerdown', () => {
      pressed = document.activeElement !== input;
    });
    input.addEventListener('focus', () => {
      if (pressed)
        input.select();
    });
    const settle = (e) => {
      if (!pressed)
        return;
      pressed = false;
      if (input.selectionStart === input.selectionEnd) {
        e.preventDefault();
        input.select();
      }
    };
    input.addEventListener('mouseup', settle);
    input.addEventListener('click', settle);
    input.addEventListener('pointercancel', () => {
      pressed = false;
    });
  }

  innerTextWidth(input) {
    const s = getComputedStyle(input);
    return input.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight);
  }

  control(id) {
    return this.controls.find((c) => c.item.id === id) ?? null;
  }

  /// The element that takes the focus for a control number.
  item(id) {
    return this.control(id)?.focusTarget ?? null;
  }

  // -- the keyboard interface ------------------------------------------------

  tabStopAt(index) {
    const c = this.controls[index];
    if (!c.focusTarget || !has(c.item, 'WS_TABSTOP') || c.focusTarget.disabled || (c.extra && !this.phone))
      return null;
    if (c.item.kind === 'radio') {
      // A radio group is entered at its checked button.
      const checked = c.run.items
        .map((i) => this.control(i.id))
        .find((rc) => rc.input.checked);
      return (checked ?? c).focusTarget;
    }
    return c.focusTarget;
  }

  focusControl(target) {
    target.focus();
    // A box entered from the keyboard or at opening has its text selected.
    if (target instanceof HTMLInputElement && target.type === 'text')
      target.select();
  }

  focusFirstTabStop() {
    for (let i = 0; i < this.controls.length; ++i) {
      const target = this.tabStopAt(i);
      if (target) {
        this.focusControl(target);
        return;
      }
    }
  }

  moveTabFocus(forward) {
    const count = this.controls.length;
    let current = this.controls.findIndex((c) => c.focusTarget === document.activeElement);
    // Backing out of a radio group starts from its first button.
    if (!forward && current >= 0 && this.controls[current].run)
      current = this.controls.findIndex((c) => c.item.id === this.controls[current].run.first);
    if (current < 0)
      current = forward ? count - 1 : 0;
    for (let step = 1; step <= count; ++step) {
      const i = (((forward ? current + step : current - step) % count) + count) % count;
      const target = this.tabStopAt(i);
      if (target) {
        this.focusControl(target);
        return;
      }
    }
  }

  /// Enter: a focused push button answers itself, else the default one.
  enterCommand() {
    const focused = this.controls.find((c) => c.item.kind === 'button' &&
      c.focusTarget === document.activeElement);
    if (focused)
      return focused.item.id;
    const def = this.controls.find((c) => c.item.kind === 'button' && has(c.item, 'BS_DEFPUSHBUTTON'));
    return def ? (def.focusTarget.disabled ? null : def.item.id) : 1;
  }

  contains(node) {
    return this.element.contains(node);
  }
}
