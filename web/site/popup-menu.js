// The window menu of a window of the web form.

import { accessKeyOf, appendMnemonic } from './mnemonics.js';
import { text } from './texts.js';

/// A window menu: arrows, Home and End move, Enter or Space chooses, an
/// access key chooses its entry, Escape or a click elsewhere closes it.
export class PopupMenu {
  constructor(manager, win, x, y, choose) {
    this.manager = manager;
    this.choose = choose;
    this.restore = document.activeElement;
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', text('windowMenu'));
    menu.style.font = win.element.style.font;
    menu.classList.toggle('phone', win.element.classList.contains('phone'));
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
