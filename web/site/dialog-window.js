// One window of the web form, built from a desktop template in dialog
// units, with the keyboard interface a user of such dialogs expects.

import { baseUnits, measure, mulDiv, templateFont } from './dialog-units.js';
import { appendMnemonic, withoutShortcut } from './mnemonics.js';
import { nextSerial } from './serial.js';

const has = (item, flag) => item.style.includes(flag);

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
      icon.setAttribute('aria-label', 'Window menu');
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
    if (this.systemMenu && this.modal) {
      const close = document.createElement('button');
      close.type = 'button';
      close.className = 'close-box';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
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
      group.style.left = `${dx(x)}px`;
      group.style.top = `${dy(y)}px`;
      group.style.width = `${dx(Math.max(...r.items.map((i) => i.x + i.cx)) - dx(x))}px`;
      group.style.height = `${dy(Math.max(...r.items.map((i) => i.y + i.cy)) - dy(y))}px`;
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
        if (has(item, 'ES_RIGHT'))
          el.classList.add('right');
        if (!has(item, 'WS_BORDER'))
          el.classList.add('borderless');
        if (has(item, 'ES_READONLY'))
          el.readOnly = true;
        el.value = item.text ?? '';
        this.filterTyping(el, item);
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
      el.style.left = `${rect.left}px`;
      el.style.top = `${rect.top}px`;
      el.style.width = `${rect.width}px`;
      el.style.height = `${rect.height}px`;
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

  /// Called once the window is in the document, where text can be measured.
  fitTexts() {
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
        span.style.letterSpacing = `${-Math.min((needed - available) / (len - 1) + 0.05, 1)}px`;
    }
  }

  /// Typing takes digits only in a digits-only box, and stops when the text
  /// would no longer fit the box. Paste and drop are not filtered.
  filterTyping(input, item) {
    const digitsOnly = has(item, 'ES_NUMBER');
    const autoScroll = has(item, 'ES_AUTOHSCROLL');
    const accepts = (typed) => {
      if (digitsOnly && /[^0-9]/.test(typed))
        return false;
      if (autoScroll)
        return true;
      const start = input.selectionStart ?? input.value.length;
      const end = input.selectionEnd ?? start;
      const after = input.value.slice(0, start) + typed + input.value.slice(end);
      return measure(getComputedStyle(input).font, after).width <= this.innerTextWidth(input);
    };
    let before = input.value;
    input.addEventListener('beforeinput', (e) => {
      before = input.value;
      if (input.readOnly || e.inputType !== 'insertText' || e.data === null)
        return;
      if (!accepts(e.data))
        e.preventDefault();
    });
    // What an input method composes cannot be refused before it lands;
    // take it back afterwards.
    input.addEventListener('input', (e) => {
      if (e.inputType === 'insertCompositionText' && e.data && !e.isComposing) {
        const value = input.value;
        const bad = (digitsOnly && /[^0-9]/.test(e.data)) ||
          (!autoScroll && measure(getComputedStyle(input).font, value).width > this.innerTextWidth(input));
        if (bad)
          input.value = before;
      }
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
    if (!c.focusTarget || !has(c.item, 'WS_TABSTOP') || c.focusTarget.disabled)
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
