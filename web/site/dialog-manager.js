// The dialog manager of the web form: every window of the page, the modal
// stack above the main window, message boxes, placement, the keys every
// window shares and the window menu. It knows nothing of the program's
// windows; main.js tells it which command does what.

import { templateFont } from './dialog-units.js';
import { withoutShortcut } from './mnemonics.js';
import { kPhoneQuery, phoneFont } from './phone-layout.js';
import { PopupMenu } from './popup-menu.js';
import { nextSerial } from './serial.js';
import { text as catalogueText } from './texts.js';

const kMargin = 4; // CSS px kept free around a window that has to shrink
const kMessageTextId = 0xFFFF; // a message box's text, as the model numbers it

/// Every window of the page, the modal stack above the main window, the
/// window menu and the message boxes.
export class DialogManager {
  constructor(screen, { programTitle, systemCommands, onHelp }) {
    this.screen = screen;
    this.programTitle = programTitle;
    this.systemCommands = systemCommands; // numbers and texts, by name
    this.onHelp = onHelp;
    this.main = null;
    this.stack = []; // modal windows and message boxes, the top one last
    this.menu = null;
    document.addEventListener('keydown', (e) => this.keydown(e));
    document.addEventListener('contextmenu', (e) => this.contextmenu(e));
    window.addEventListener('resize', () => this.layout());
    this.phoneQuery = window.matchMedia(kPhoneQuery);
    this.phoneQuery.addEventListener('change', () => this.layout());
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
  /// `message` is the message box model's shown texts (its text, id 0xFFFF,
  /// and the box's description, id 0), or a text of the page's own.
  showMessage(message) {
    const shown = typeof message === 'string'
      ? [{ id: kMessageTextId, text: message }, { id: 0, description: message }]
      : message;
    const text = shown.find((entry) => entry.id === kMessageTextId)?.text ?? '';
    const description = shown.find((entry) => entry.id === 0)?.description || text;
    const n = nextSerial();
    // A message box's menu can only move it, which a page cannot, or close it.
    const { SC_MOVE, SC_CLOSE } = this.systemCommands;
    const box = document.createElement('div');
    box.className = 'window message';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', `caption-${n}`);

    box.style.font = templateFont(this.main.template);
    box.innerHTML = `<div class="titlebar"><span class="caption"></span>` +
      `<button type="button" class="close-box" tabindex="-1">\u2715</button></div>` +
      `<div class="client"><div class="body"><span class="exclamation" aria-hidden="true">!</span>` +
      `<p></p></div><div class="buttons"><button type="button" class="push default"></button></div></div>`;
    box.querySelector('.close-box').setAttribute('aria-label', catalogueText('close'));
    box.querySelector('.buttons .push').textContent = catalogueText('ok');
    box.querySelector('.caption').id = `caption-${n}`;
    box.querySelector('.caption').textContent = this.programTitle;
    const p = box.querySelector('p');
    p.id = `message-${n}`;
    p.textContent = text;
    if (description === text) {
      box.setAttribute('aria-describedby', p.id);
    } else {
      const said = document.createElement('span');
      said.hidden = true;
      said.id = `message-${n}-said`;
      said.textContent = description;
      box.append(said);
      box.setAttribute('aria-describedby', said.id);
    }
    const ok = box.querySelector('.buttons .push');
    const win = {
      element: box,
      isMessageBox: true,
      initialFocus: ok,
      onCancel: () => win.close(),
      systemMenu: [
        { id: SC_MOVE.id, text: withoutShortcut(SC_MOVE.text), enabled: false },
        { separator: true },
        { id: SC_CLOSE.id, text: withoutShortcut(SC_CLOSE.text), enabled: true },
      ],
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
  /// wider than the page scales as a whole rather than reflow. On a phone's
  /// screen every window takes the phone layout instead.
  layout() {
    const vw = document.documentElement.clientWidth;
    const vh = window.innerHeight;
    const phone = this.phoneQuery.matches;
    document.documentElement.classList.toggle('phone', phone);
    if (phone) {
      this.layOutPhone(vw, vh);
      return;
    }
    for (const win of [this.main, ...this.stack]) {
      if (!win)
        continue;
      if (win.applyLayout && win.phone)
        win.applyLayout(false);
      if (win.isMessageBox) {
        win.element.classList.remove('phone');
        win.element.style.font = templateFont(this.main.template);
      }
    }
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

  /// The phone layout: the main window across the whole width from the top,
  /// the page scrolling as it needs; a modal window across the width too,
  /// within a margin, in the middle of what the screen shows.
  layOutPhone(vw, vh) {
    const margin = 8;
    let bottom = 0;
    const border = (el) => el.offsetWidth - el.clientWidth;
    const place = (win, over) => {
      const el = win.element;
      el.style.transform = '';
      win.scale = 1;
      if (win.isMessageBox) {
        el.classList.add('phone');
        el.style.font = phoneFont().font;
        el.querySelector('.client').style.maxWidth = `${vw - 2 * margin - border(el)}px`;
      } else {
        const width = over ? Math.min(vw - 2 * margin, 520) : vw;
        win.applyLayout(true, width - border(el));
      }
      const w = el.offsetWidth;
      const h = el.offsetHeight;
      const left = over ? (vw - w) / 2 : 0;
      const top = over ? window.scrollY + Math.max(margin, (vh - h) / 2) : 0;
      el.style.left = `${Math.round(left)}px`;
      el.style.top = `${Math.round(top)}px`;
      bottom = Math.max(bottom, top + h + (over ? margin : 0));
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
    if ((id & 0xFFF0) === this.systemCommands.SC_CLOSE.id) {
      win.onCancel();
      return;
    }
    win.onSysCommand?.(id);
  }
}

function isTextBox(node) {
  return node instanceof HTMLInputElement && node.type === 'text';
}
