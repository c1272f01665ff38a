// The window "Calibrate from more satellites..." of the web form: the
// desktop's own template, its rows taken from the form as it opens and read
// on Calculate by the C++ core, which fits, words and formats everything it
// shows. Below a phone's width the same controls stand in one column, in
// the order the core's column gives.

const kPhoneQuery = '(max-width: 600px)';

export class FitWindow {
  /// form: the input form's DialogWindow; readForm() reads its boxes and
  /// pairs. DialogWindow is the page's own class of windows, passed in as
  /// for the Pointing window, since this module is loaded apart.
  constructor({ manager, core, resources, form, readForm, DialogWindow }) {
    this.DialogWindow = DialogWindow;
    this.manager = manager;
    this.core = core;
    this.N = resources.numbers;
    this.template = resources.windows[String(this.N.IDD_FIT)];
    this.form = form;
    this.readForm = readForm;
    this.win = null;
  }

  /// Opens the window for the form's entries; a refused entry gets its
  /// message and the focus instead, as on the desktop.
  async open() {
    if (this.win)
      return;
    const opened = this.core.fit(this.readForm(), null);
    if (opened.kind === 'refused') {
      await this.manager.showMessage(opened.message);
      const box = this.form.item(opened.controlId);
      box?.focus();
      box?.select();
      return;
    }
    const N = this.N;
    const win = new this.DialogWindow(this.manager, N.IDD_FIT, this.template, {
      modal: true,
      onCommand: (id) => {
        if (id === N.IDC_FIT_CALCULATE)
          this.calculate();
        else if (id === N.IDC_FIT_HELP)
          this.manager.onHelp(win);
        else if (id === N.IDCANCEL)
          win.close();
      },
      onCancel: () => win.close(),
    });
    this.win = win;
    win.element.classList.add('fit');
    for (const [id, text] of Object.entries(opened.texts))
      win.item(Number(id)).value = text;
    for (const [id, choice] of Object.entries(opened.choices))
      this.setChoice(Number(id), choice);
    if (matchMedia(kPhoneQuery).matches)
      this.layOutInOneColumn();
    const running = this.manager.runModal(win);
    win.show(this.core.fitShownEmpty);
    await running;
    this.win = null;
  }

  setChoice(firstId, choice) {
    const run = this.win.control(firstId).run;
    run.items.forEach((item, i) => { this.win.control(item.id).input.checked = i === choice; });
  }

  /// The rows' boxes and pairs, as the core's list of the window's fields
  /// names them.
  readWindow() {
    const texts = {};
    for (const id of this.core.fitBoxIds)
      texts[id] = this.win.item(id).value;
    const choices = {};
    for (const id of this.core.fitGroupIds) {
      const run = this.win.control(id).run;
      choices[id] = run.items.reduce((v, item, i) => (this.win.control(item.id).input.checked ? i : v), -1);
    }
    return { texts, choices };
  }

  async calculate() {
    if (this.busy)
      return;
    this.busy = true;
    try {
      const answer = this.core.fit(this.readForm(), this.readWindow());
      if (answer.kind === 'refused') {
        await this.manager.showMessage(answer.message);
        // A refusal of the form's own entries (changed behind the window)
        // has no box here: the first row takes the focus.
        const box = this.win.item(answer.controlId) ?? this.win.item(this.core.fitBoxIds[0]);
        box.focus();
        box.select();
        return;
      }
      this.win.show(answer.shown);
      this.manager.layout();
    } finally {
      this.busy = false;
    }
  }

  /// The same controls in one column: each moved out of its template place
  /// into a row of its own. The labels and titles are the template's: the
  /// label on a control's line to its left, the group box around it.
  layOutInOneColumn() {
    const win = this.win;
    win.element.classList.add('one-column');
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
    for (const section of this.core.fitColumn) {
      let into = column;
      if (!section.bare) {
        into = document.createElement('section');
        const title = section.titleGroupOf ? groupOf(section.titleGroupOf) : '';
        if (title) {
          const h = document.createElement('h2');
          h.textContent = title;
          into.append(h);
        }
        column.append(into);
      }
      for (const row of section.rows) {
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
    const templateLayout = win.applyLayout.bind(win);
    win.applyLayout = (phone, width) => {
      win.phone = phone;
      win.element.classList.toggle('phone', phone);
      if (!phone)
        templateLayout(phone, width);
    };
  }
}
