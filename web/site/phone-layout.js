// The phone layout of a window: the same controls in the same order, laid
// out anew in one column for a narrow touch screen, with text a finger's
// reader can read and targets a finger can hit. The template's own layout
// stays for every wider screen.

/// Below this width the windows take the phone layout.
export const kPhoneQuery = '(max-width: 599.98px)';

export const kTarget = 44; // CSS px: the least height and width of a target
const kGap = 8;
const kPadding = 12; // around the client area and inside a group box

/// The phone's font: at least 16 CSS px, grown with the browser's own text
/// size.
export function phoneFont() {
  const root = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
  const px = Math.max(16, Math.round(17 * root / 16));
  return { px, font: `${px}px system-ui, Roboto, "Segoe UI", "DejaVu Sans", sans-serif` };
}

const has = (item, flag) => item.style.includes(flag);
const centreOf = (item) => ({ x: item.x + item.cx / 2, y: item.y + item.cy / 2 });
const inside = (p, box) => p.x >= box.x && p.x <= box.x + box.cx && p.y >= box.y && p.y <= box.y + box.cy;

/// Lays out `controls` (a window's, in template order) in `width` CSS px.
/// A group box frames the rows whose controls stand in it. A row is what
/// the template puts side by side; its units (a label, a box, a pair of
/// radio buttons) flow left to right and wrap, under the label column
/// where there is room. A push button takes a row's whole width; `dock` is
/// the one left out of the flow, to stand at the screen's foot.
///
/// `size(control, width)` gives a unit's natural {width, height}, or its
/// height at `width` for one that fills its row. `extras` are rows that the
/// template does not have, each after the row of control `after`.
/// Returns {height, rects: Map(control -> {left, top, width, height})}.
export function layOut(controls, width, { size, extras = [], dock = null }) {
  const rects = new Map();
  const boxes = controls.filter((c) => c.item.kind === 'groupbox');
  const placed = controls.filter((c) => c.item.kind !== 'groupbox' && c !== dock && !c.extra);
  const groupOf = (c) => boxes.find((b) => inside(centreOf(c.item), b.item)) ?? null;

  // Rows: a control joins the row whose first control its centre lies
  // beside.
  const sorted = [...placed].sort((a, b) => a.item.y - b.item.y || a.item.x - b.item.x);
  const rows = [];
  for (const c of sorted) {
    const g = groupOf(c);
    const row = rows.find((r) => r.group === g &&
      centreOf(c.item).y >= r.first.item.y && centreOf(c.item).y <= r.first.item.y + r.first.item.cy);
    if (row)
      row.controls.push(c);
    else
      rows.push({ first: c, group: g, controls: [c], top: c.item.y });
  }
  for (const r of rows)
    r.controls.sort((a, b) => a.item.x - b.item.x);
  // A push button beside other controls (About's OK beside its text) goes
  // to the window's foot, where a phone's dialogs keep their buttons.
  const foot = [];
  for (const r of rows) {
    if (r.group || r.controls.length < 2)
      continue;
    for (const c of r.controls.filter((b) => b.item.kind === 'button')) {
      r.controls.splice(r.controls.indexOf(c), 1);
      foot.push({ first: c, group: null, controls: [c], top: Infinity });
    }
  }
  rows.push(...foot);

  // Units: the radio buttons of one run in one row stay together, and so
  // do boxes side by side (an angle's degrees and minutes).
  const unitsOf = (row) => {
    const units = [];
    for (const c of row.controls) {
      const last = units.at(-1);
      const edit = c.item.kind === 'edit';
      if ((c.run && last?.run === c.run) || (edit && last?.edits))
        last.controls.push(c);
      else
        units.push({ run: c.run, edits: edit, controls: [c] });
    }
    return units;
  };
  const kBoxGap = 6;
  const isLabel = (c) => c.item.kind === 'static' && has(c.item, 'SS_CENTERIMAGE') &&
    !(c.item.text ?? '').includes('\n');
  const fills = (c) => c.item.kind === 'button' || c.extra ||
    (c.item.kind === 'static' && !isLabel(c));

  // One label column for the whole window.
  let labelColumn = 0;
  for (const r of rows) {
    if (r.controls.length > 1 && isLabel(r.controls[0]))
      labelColumn = Math.max(labelColumn, size(r.controls[0]).width);
  }

  // A row of controls at y, in the band [x0, x0 + w); returns its bottom.
  const layRow = (row, x0, w, y) => {
    const units = unitsOf(row);
    const labelled = units.length > 1 && isLabel(units[0].controls[0]);
    const indent = labelled && labelColumn + kGap < w / 2 ? labelColumn + kGap : 0;
    let line = [];
    let x = 0;
    let top = y;
    const closeLine = () => {
      const h = Math.max(0, ...line.map((u) => u.height));
      for (const u of line) {
        let ux = x0 + u.x;
        for (const part of u.parts) {
          rects.set(part.c, { left: ux, top: top + (h - part.height) / 2, width: part.width, height: part.height });
          ux += part.width + (u.edits ? kBoxGap : 0);
        }
      }
      top += h + (line.length ? kGap : 0);
      line = [];
      x = indent;
    };
    // A label with nothing beside it is a line of text across the row.
    const fillsHere = (c) => fills(c) || (units.length === 1 && c.item.kind === 'static');
    units.forEach((u, i) => {
      const c = u.controls[0];
      let parts;
      if (fillsHere(c)) {
        // Text beside a picture keeps to its right where there is room.
        const beside = c.item.kind === 'static' && line.length && w - x >= w / 2;
        if (line.length && !beside)
          closeLine();
        if (!beside)
          x = 0;
        parts = [{ c, width: w - x, height: size(c, w - x).height }];
      } else {
        parts = u.controls.map((uc) => ({ c: uc, ...size(uc) }));
        if (i === 0 && labelled)
          parts[0].width = labelColumn;
      }
      const uw = parts.reduce((s, p) => s + p.width, 0) + (u.edits ? kBoxGap * (parts.length - 1) : 0);
      if (line.length && x + uw > w)
        closeLine();
      if (!line.length && x + uw > w)
        x = 0;
      line.push({ x, parts, edits: u.edits, height: Math.max(...parts.map((p) => p.height)) });
      x += uw + kGap;
      if (fillsHere(c))
        closeLine();
    });
    if (line.length)
      closeLine();
    return top - kGap;
  };

  // Blocks from the top: a group box with its rows, or a row on its own.
  const blocks = [];
  for (const r of rows) {
    if (!r.group) {
      blocks.push({ top: r.top, rows: [r] });
      continue;
    }
    let block = blocks.find((b) => b.group === r.group);
    if (!block) {
      block = { top: r.group.item.y, group: r.group, rows: [] };
      blocks.push(block);
    }
    block.rows.push(r);
  }
  blocks.sort((a, b) => a.top - b.top);

  const after = (row) => extras.filter((e) => row.controls.some((c) => c.item.id === e.after));
  let y = kPadding;
  for (const b of blocks) {
    let x0 = kPadding;
    let w = width - 2 * kPadding;
    let top = y;
    if (b.group) {
      const legend = size(b.group).height;
      top += legend + kGap;
      x0 += kPadding;
      w -= 2 * kPadding;
    }
    for (const r of b.rows) {
      top = layRow(r, x0, w, top) + kGap;
      for (const e of after(r)) {
        const h = size(e.control, w).height;
        rects.set(e.control, { left: x0, top, width: w, height: h });
        top += h + kGap;
      }
    }
    if (b.group) {
      top += kPadding - kGap;
      rects.set(b.group, { left: kPadding, top: y, width: width - 2 * kPadding, height: top - y });
      top += kGap;
    }
    y = top;
  }
  return { height: Math.ceil(y - kGap + kPadding), rects };
}
