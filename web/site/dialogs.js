// The dialog manager of the web form: windows built from the desktop's
// templates in dialog units, the keyboard interface a user of such dialogs
// expects (Tab, arrows in radio groups, Enter, Escape), modal runs, message
// boxes and the window menu. It knows nothing of the program's windows;
// main.js tells it which command does what.

const kLetters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
// Where a template's face is missing, the faces a browser has that match it
// best, as the desktop takes fontconfig's substitute.
const kFallbackFaces = '"Microsoft Sans Serif", Tahoma, "DejaVu Sans", "Segoe UI", sans-serif';
const kMargin = 4; // CSS px kept free around a window that has to shrink

let canvasContext = null;

function measure(font, text) {
  canvasContext ??= document.createElement('canvas').getContext('2d');
  canvasContext.font = font;
  return canvasContext.measureText(text);
}

/// (number * numerator) / denominator rounded half away from zero.
export function mulDiv(number, numerator, denominator) {
  const product = number * numerator;
  const half = Math.trunc(Math.abs(denominator) / 2);
  const magnitude = Math.trunc((Math.abs(product) + half) / Math.abs(denominator));
  return (product < 0) !== (denominator < 0) && magnitude !== 0 ? -magnitude : magnitude;
}

/// The CSS font of a template: its face and point size, grown or shrunk
/// with the browser's own text size, as the desktop's dialogs follow the
/// desktop's font.
export function templateFont(t) {
  const root = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
  const points = t.font.pointSize * (root / 16);
  return `${points}pt "${t.font.name}", ${kFallbackFaces}`;
}

/// Dialog base units of a font: the average width of the 52 letters, as
/// whole pixels, and the font's height (ascent plus descent).
export function baseUnits(font) {
  const m = measure(font, kLetters);
  const letters = Math.round(m.width);
  const x = Math.trunc((Math.trunc(letters / 26) + 1) / 2);
  const ascent = m.fontBoundingBoxAscent;
  const y = ascent === undefined
    ? Math.round(parseFloat(font) * 96 / 72 * 1.2)
    : Math.round(ascent) + Math.round(m.fontBoundingBoxDescent);
  return { x, y };
}

const has = (item, flag) => item.style.includes(flag);

/// A text with its access key: "&About" shows A underlined; "&&" is "&".
function appendMnemonic(parent, text, prefix = true) {
  if (!prefix) {
    parent.append(text);
    return;
  }
  let plain = '';
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '&' && i + 1 < text.length) {
      ++i;
      if (text[i] !== '&') {
        parent.append(plain);
        plain = '';
        const u = document.createElement('u');
        u.textContent = text[i];
        parent.append(u);
        continue;
      }
    }
    plain += c;
  }
  parent.append(plain);
}

export function withoutMnemonic(text) {
  return text.replace(/&(.)/g, '$1');
}

function accessKeyOf(text) {
  const m = /&([^&])/.exec(text.replace(/&&/g, ''));
  return m ? m[1].toLowerCase() : null;
}

let serial = 0;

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
    // A page can neither move, minimise nor restore its windows, and the
    // main window cannot close its tab: those entries stay greyed.
    if (!has(this.template, 'WS_SYSMENU'))
      return null;
    const entries = [
      { id: 0xF120, text: '&Restore', enabled: false },
      { id: 0xF010, text: '&Move', enabled: false },
    ];
    if (has(this.template, 'WS_MINIMIZEBOX'))
      entries.push({ id: 0xF020, text: 'Mi&nimize', enabled: false });
    entries.push({ separator: true });
    entries.push({ id: 0xF060, text: '&Close', enabled: this.modal });
    return entries;
  }

  appendMenu(entry) {
    this.systemMenu?.push({ enabled: true, ...entry });
  }

  build() {
    const t = this.template;
    const n = ++serial;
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

/// Every window of the page, the modal stack above the main window, the
/// window menu and the message boxes.
export class DialogManager {
  constructor(screen, { programTitle, onHelp }) {
    this.screen = screen;
    this.programTitle = programTitle;
    this.onHelp = onHelp;
    this.main = null;
    this.stack = []; // modal windows and message boxes, the top one last
    this.menu = null;
    document.addEventListener('keydown', (e) => this.keydown(e));
    document.addEventListener('contextmenu', (e) => this.contextmenu(e));
    window.addEventListener('resize', () => this.layout());
  }

  top() {
    return this.stack.at(-1) ?? this.main;
  }

  setMain(win) {
    this.main = win;
    this.screen.append(win.element);
    win.fitTexts();
    this.layout();
  }

  /// Runs a modal window over the page; resolves when it closes.
  runModal(win) {
    return new Promise((resolve) => {
      const restore = document.activeElement;
      for (const w of [this.main, ...this.stack])
        w.element.inert = true;
      this.stack.push(win);
      this.screen.append(win.element);
      win.fitTexts?.();
      this.layout();
      win.close = () => {
        const at = this.stack.indexOf(win);
        if (at < 0)
          return;
        this.closeMenu();
        this.stack.splice(at, 1);
        win.element.remove();
        this.top().element.inert = false;
        if (restore && this.top().element.contains(restore))
          restore.focus({ preventScroll: true });
        resolve();
      };
      if (win.focusFirstTabStop)
        win.focusFirstTabStop();
      else
        win.initialFocus?.focus();
    });
  }

  /// The program's one way of telling the operator something: a modal box
  /// with the exclamation icon and one OK, captioned with the program's title.
  showMessage(text) {
    const n = ++serial;
    const box = document.createElement('div');
    box.className = 'window message';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', `caption-${n}`);
    box.setAttribute('aria-describedby', `message-${n}`);
    box.style.font = templateFont(this.main.template);
    box.innerHTML = `<div class="titlebar"><span class="caption"></span>` +
      `<button type="button" class="close-box" tabindex="-1" aria-label="Close">\u2715</button></div>` +
      `<div class="client"><div class="body"><span class="exclamation" aria-hidden="true">!</span>` +
      `<p></p></div><div class="buttons"><button type="button" class="push default">OK</button></div></div>`;
    box.querySelector('.caption').id = `caption-${n}`;
    box.querySelector('.caption').textContent = this.programTitle;
    const p = box.querySelector('p');
    p.id = `message-${n}`;
    p.textContent = text;
    const ok = box.querySelector('.buttons .push');
    const win = {
      element: box,
      isMessageBox: true,
      initialFocus: ok,
      onCancel: () => win.close(),
      systemMenu: [{ id: 0xF010, text: '&Move', enabled: false }, { separator: true },
        { id: 0xF060, text: '&Close', enabled: true }],
      enterCommand: () => 1,
      onCommand: () => win.close(),
      moveTabFocus: () => ok.focus(),
      contains: (node) => box.contains(node),
    };
    ok.addEventListener('click', () => win.close());
    box.querySelector('.close-box').addEventListener('click', () => win.close());
    box.querySelector('.close-box').addEventListener('mousedown', (e) => e.preventDefault());
    return this.runModal(win);
  }

  // -- placement ---------------------------------------------------------------

  /// The main window centred on the page, a modal centred over it; a window
  /// wider than the page scales as a whole rather than reflow.
  layout() {
    const vw = document.documentElement.clientWidth;
    const vh = window.innerHeight;
    let bottom = 0;
    const place = (win, over) => {
      const el = win.element;
      el.style.transform = '';
      const w = el.offsetWidth;
      const h = el.offsetHeight;
      const scale = Math.min(1, (vw - 2 * kMargin) / w);
      el.style.transform = scale < 1 ? `scale(${scale})` : '';
      const sw = w * scale;
      const sh = h * scale;
      let left;
      let top;
      if (!over) {
        left = (vw - sw) / 2;
        top = Math.max(kMargin, (vh - sh) / 2);
      } else {
        const o = over.element;
        const ow = o.offsetWidth * over.scale;
        const oh = o.offsetHeight * over.scale;
        left = o.offsetLeft + (ow - sw) / 2;
        top = o.offsetTop + (oh - sh) / 2;
        // Kept inside what the page shows.
        left = Math.max(kMargin, Math.min(left, vw - kMargin - sw));
        top = Math.max(window.scrollY + kMargin, Math.min(top, window.scrollY + vh - kMargin - sh));
      }
      el.style.left = `${Math.round(left)}px`;
      el.style.top = `${Math.round(top)}px`;
      win.scale = scale;
      bottom = Math.max(bottom, top + sh + kMargin);
    };
    if (this.main)
      place(this.main, null);
    for (const win of this.stack)
      place(win, this.main);
    this.screen.style.minHeight = `${Math.ceil(bottom)}px`;
  }

  // -- keys --------------------------------------------------------------------

  /// The template window the focus is in, else the main window.
  windowInUse() {
    const focus = document.activeElement;
    for (const w of [...this.stack].reverse()) {
      if (w.templateId !== undefined && w.contains(focus))
        return w;
    }
    return this.main;
  }

  keydown(e) {
    if (this.menu) {
      this.menu.keydown(e);
      return;
    }
    const win = this.top();
    if (!win)
      return;
    const ctrl = e.ctrlKey || e.metaKey;
    const mods = ctrl || e.altKey || e.shiftKey;
    switch (e.key) {
    case 'Tab':
      if (ctrl || e.altKey)
        return;
      e.preventDefault();
      win.moveTabFocus(!e.shiftKey);
      return;
    case 'Enter':
      if (ctrl || e.altKey || e.isComposing)
        return;
      e.preventDefault();
      if (!e.repeat) {
        const id = win.enterCommand();
        if (id !== null)
          win.onCommand(id);
      }
      return;
    case 'Escape':
      if (mods)
        return;
      e.preventDefault();
      win.onCancel();
      return;
    case 'F1':
      // F1 with a modifier does nothing at all.
      e.preventDefault();
      if (!mods && !e.repeat)
        this.onHelp(this.windowInUse());
      return;
    case ' ':
      if (e.altKey && !ctrl && !e.shiftKey) {
        e.preventDefault();
        this.openSystemMenuAtWindow(win);
      }
      return;
    case 'F10':
    case 'ContextMenu':
      if ((e.key === 'F10' && !(e.shiftKey && !ctrl && !e.altKey)) || (e.key === 'ContextMenu' && mods))
        return;
      // In a box its own edit menu; elsewhere the window menu.
      if (isTextBox(document.activeElement))
        return;
      e.preventDefault();
      this.openSystemMenuAtFocus(win);
      return;
    default:
    }
  }

  contextmenu(e) {
    if (isTextBox(e.target))
      return;
    const win = this.top();
    if (!win || !win.contains(e.target))
      return;
    e.preventDefault();
    if (this.menu)
      return;
    // A menu asked for from the keyboard opens at the focus.
    if (e.button !== 2 && e.clientX === 0 && e.clientY === 0)
      this.openSystemMenuAtFocus(win);
    else
      this.openSystemMenu(win, e.clientX, e.clientY);
  }

  openSystemMenuAtWindow(win) {
    const r = win.element.querySelector('.client').getBoundingClientRect();
    this.openSystemMenu(win, r.left, r.top);
  }

  openSystemMenuAtFocus(win) {
    const focus = document.activeElement;
    if (focus && win.contains(focus) && focus !== document.body) {
      const r = focus.getBoundingClientRect();
      this.openSystemMenu(win, r.left + r.width / 2, r.top + r.height / 2);
    } else {
      this.openSystemMenuAtWindow(win);
    }
  }

  /// The window menu of `win` at viewport point (x, y); a choice becomes the
  /// window's system command.
  openSystemMenu(win, x, y) {
    if (win !== this.top() || !win.systemMenu)
      return;
    this.closeMenu();
    this.menu = new PopupMenu(this, win, x, y, (id) => this.systemCommand(win, id));
  }

  closeMenu() {
    if (!this.menu)
      return;
    const menu = this.menu;
    this.menu = null;
    menu.dispose();
  }

  systemCommand(win, id) {
    if ((id & 0xFFF0) === 0xF060) {
      win.onCancel();
      return;
    }
    win.onSysCommand?.(id);
  }
}

function isTextBox(node) {
  return node instanceof HTMLInputElement && node.type === 'text';
}

/// A window menu: arrows, Home and End move, Enter or Space chooses, an
/// access key chooses its entry, Escape or a click elsewhere closes it.
class PopupMenu {
  constructor(manager, win, x, y, choose) {
    this.manager = manager;
    this.choose = choose;
    this.restore = document.activeElement;
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', 'Window menu');
    menu.style.font = win.element.style.font;
    this.items = [];
    for (const entry of win.systemMenu) {
      if (entry.separator) {
        const sep = document.createElement('div');
        sep.className = 'separator';
        sep.setAttribute('role', 'separator');
        menu.append(sep);
        continue;
      }
      const el = document.createElement('div');
      el.className = 'item';
      el.setAttribute('role', 'menuitem');
      el.tabIndex = -1;
      el.dataset.command = String(entry.id);
      const [label, accel] = entry.text.split('\t');
      const text = document.createElement('span');
      appendMnemonic(text, label);
      el.append(text);
      if (accel) {
        const a = document.createElement('span');
        a.className = 'accel';
        a.textContent = accel;
        el.append(a);
      }
      if (!entry.enabled)
        el.setAttribute('aria-disabled', 'true');
      el.addEventListener('click', () => {
        if (entry.enabled)
          this.pick(entry.id);
      });
      el.addEventListener('mousemove', () => entry.enabled && el.focus());
      this.items.push({ entry, el, key: accessKeyOf(label) });
      menu.append(el);
    }
    this.element = menu;
    this.shield = document.createElement('div');
    this.shield.className = 'menu-shield';
    this.shield.addEventListener('mousedown', (e) => {
      e.preventDefault();
      manager.closeMenu();
    });
    this.shield.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      manager.closeMenu();
    });
    document.body.append(this.shield, menu);
    // Kept inside the page.
    const vw = document.documentElement.clientWidth;
    const vh = window.innerHeight;
    const w = menu.offsetWidth;
    const h = menu.offsetHeight;
    menu.style.left = `${Math.max(0, Math.min(x, vw - w))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, vh - h))}px`;
    const first = this.enabled()[0];
    (first?.el ?? menu).focus();
    if (!first)
      menu.tabIndex = -1;
  }

  enabled() {
    return this.items.filter((i) => i.entry.enabled);
  }

  move(step) {
    const list = this.enabled();
    if (list.length === 0)
      return;
    const at = list.findIndex((i) => i.el === document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : list.length - 1) : (at + step + list.length) % list.length;
    list[next].el.focus();
  }

  keydown(e) {
    e.preventDefault();
    const list = this.enabled();
    switch (e.key) {
    case 'ArrowDown': this.move(1); return;
    case 'ArrowUp': this.move(-1); return;
    case 'Home': list[0]?.el.focus(); return;
    case 'End': list.at(-1)?.el.focus(); return;
    case 'Enter':
    case ' ': {
      const at = list.find((i) => i.el === document.activeElement);
      if (at)
        this.pick(at.entry.id);
      return;
    }
    case 'Escape':
    case 'Alt':
    case 'Tab':
    case 'F10':
      this.manager.closeMenu();
      return;
    default: {
      const key = e.key.length === 1 ? e.key.toLowerCase() : null;
      const hit = key && list.find((i) => i.key === key);
      if (hit)
        this.pick(hit.entry.id);
    }
    }
  }

  pick(id) {
    this.manager.closeMenu();
    this.choose(id);
  }

  dispose() {
    this.element.remove();
    this.shield.remove();
    if (this.restore && this.restore.isConnected)
      this.restore.focus({ preventScroll: true });
  }
}
