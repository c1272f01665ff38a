// The Pointing window's sky plot, painted on a canvas from the report's
// figures (the arc, the marks, the scale and their labels, the Sun's path
// today and the Sun now), laid out as the desktop window paints it, in the
// box's own font.

const kColours = {
  base: '#ffffff',
  mid: '#a0a0a0',
  text: '#000000',
  mark: '#3072c0',
  markEdge: '#22518a',
  placeholder: '#6d6d6d',
  // The Sun's own colour, as the desktop's, and its disc's edge.
  sun: '#c48c00',
  sunEdge: '#8c6400',
};

const intersects = (a, b) =>
  a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
const contains = (outer, r) =>
  r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;

/// Paints `plot` (the report's skyPlot) into `canvas`, width x height CSS
/// px, in `font`.
export function paintSkyPlot(canvas, plot, width, height, font) {
  const ratio = globalThis.devicePixelRatio || 1;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  const p = canvas.getContext('2d');
  p.setTransform(ratio, 0, 0, ratio, 0, 0);
  p.fillStyle = kColours.base;
  p.fillRect(0, 0, width, height);
  p.strokeStyle = kColours.mid;
  p.lineWidth = 1;
  p.strokeRect(0.5, 0.5, width - 1, height - 1);
  p.font = font;
  const metrics = p.measureText('Mg');
  const line = Math.ceil((metrics.fontBoundingBoxAscent ?? 10) + (metrics.fontBoundingBoxDescent ?? 3));
  const textAt = (text, x, y, align, baseline, colour) => {
    p.fillStyle = colour;
    p.textAlign = align;
    p.textBaseline = baseline;
    p.fillText(text, x, y);
  };
  const advance = (text) => p.measureText(text).width;

  if (!plot || plot.arc.length === 0) {
    textAt(plot?.empty ?? '', width / 2, height / 2, 'center', 'middle', kColours.text);
    return;
  }

  // Room on the left for the widest elevation label.
  const labelWidth = Math.max(0, ...plot.elevationTicks.map((t) => advance(t.label)));
  const area = { x: labelWidth + line * 0.6, y: line * 0.5 };
  area.w = width - labelWidth - line * 1.2;
  // The caption on as many lines as a narrow plot needs (one on the
  // desktop's width).
  const captionLines = [];
  for (const word of plot.caption.split(' ')) {
    const last = captionLines.at(-1);
    if (last !== undefined && advance(`${last} ${word}`) <= width - 4)
      captionLines[captionLines.length - 1] = `${last} ${word}`;
    else
      captionLines.push(word);
  }
  area.h = height - line * (1.8 + captionLines.length);
  const bottom = area.y + area.h;
  const { leftDeg: left, rightDeg: right, topDeg: top } = plot;
  const toScreen = ([across, elevation]) => ({
    x: area.x + (across - left) / (right - left) * area.w,
    y: bottom - elevation / top * area.h,
  });
  const segment = (a, b, colour, width_, dash) => {
    p.strokeStyle = colour;
    p.lineWidth = width_;
    p.setLineDash(dash ?? []);
    p.beginPath();
    p.moveTo(a.x, a.y);
    p.lineTo(b.x, b.y);
    p.stroke();
    p.setLineDash([]);
  };

  // Grid: elevation every 10 degrees, azimuth every 30.
  for (const tick of plot.elevationTicks) {
    const y = bottom - tick.deg / top * area.h;
    segment({ x: area.x, y }, { x: area.x + area.w, y }, tick.deg === 0 ? kColours.text : kColours.mid, 1);
    textAt(tick.label, area.x - line * 0.3, y, 'right', 'middle', kColours.text);
  }
  // A label that would touch the one before it is left out.
  let labelEnd = -Infinity;
  for (const tick of plot.azimuthTicks) {
    const x = area.x + (tick.deg - left) / (right - left) * area.w;
    segment({ x, y: area.y }, { x, y: bottom }, kColours.mid, 1, [1, 2]);
    const w = advance(tick.label);
    const textLeft = Math.min(Math.max(x - w / 2, 0), width - w - 2);
    if (textLeft < labelEnd + line * 0.3)
      continue;
    textAt(tick.label, textLeft, bottom + line * 0.2, 'left', 'top', kColours.text);
    labelEnd = textLeft + w;
  }
  const captionCentre = captionLines.length > 1 ? width / 2 : area.x + area.w / 2;
  captionLines.forEach((text, i) =>
    textAt(text, captionCentre, bottom + line * (1.25 + i), 'center', 'top', kColours.text));

  // A line through points of the sky, in the stroke set.
  const strokeThrough = (points) => {
    p.beginPath();
    points.forEach((pt, i) => {
      const s = toScreen(pt);
      if (i === 0)
        p.moveTo(s.x, s.y);
      else
        p.lineTo(s.x, s.y);
    });
    p.stroke();
  };

  // The arc itself.
  p.strokeStyle = kColours.text;
  p.lineWidth = 1.5;
  strokeThrough(plot.arc);

  // The Sun's path today, under the satellites' marks.
  p.save();
  p.beginPath();
  p.rect(area.x - 1, area.y - 1, area.w + 2, area.h + 2);
  p.clip();
  p.strokeStyle = kColours.sun;
  p.lineWidth = 1.5;
  p.setLineDash([6, 3]);
  for (const piece of plot.sunPath ?? [])
    strokeThrough(piece);
  p.restore();

  // The satellites come first: their marks and names are what the window
  // is about, so the longitudes' labels give way to them.
  const radius = line * 0.3;
  const nameBox = (at, w) => ({ x: at.x - w / 2, y: at.y - radius - line * 1.05, w, h: line });
  const taken = [];
  for (const m of plot.satellites) {
    const at = toScreen(m.at);
    taken.push({ x: at.x - radius, y: at.y - radius, w: 2 * radius, h: 2 * radius });
    taken.push(nameBox(at, advance(m.label)));
  }
  // The Sun now: a disc, its name to its right (to its left near the
  // right edge).
  const sunRadius = line * 0.4;
  let sunName = null;
  if (plot.sunNow) {
    const at = toScreen(plot.sunNow);
    const w = advance(plot.sunLabel) + 1;
    sunName = { x: at.x + sunRadius + line * 0.2, y: at.y - line / 2, w, h: line };
    if (sunName.x + sunName.w > width - 2)
      sunName.x = at.x - sunRadius - line * 0.2 - w;
    taken.push({ x: at.x - sunRadius, y: at.y - sunRadius, w: 2 * sunRadius, h: 2 * sunRadius });
    taken.push(sunName);
  }

  // Orbital longitudes: a tick across the arc each, and a label outside
  // the arc where it crowds no other.
  const room = { x: area.x, y: 1, w: width - 1 - area.x, h: bottom - 1 };
  for (const m of plot.longitudes) {
    const at = toScreen(m.at);
    const toward = toScreen(m.toward);
    let along = { x: toward.x - at.x, y: toward.y - at.y };
    const length = Math.hypot(along.x, along.y);
    along = length > 0 ? { x: along.x / length, y: along.y / length } : { x: 1, y: 0 };
    let out = { x: along.y, y: -along.x };
    if (out.y > 0)
      out = { x: -out.x, y: -out.y };
    segment({ x: at.x - out.x * line * 0.25, y: at.y - out.y * line * 0.25 },
      { x: at.x + out.x * line * 0.25, y: at.y + out.y * line * 0.25 }, kColours.text, 1);
    const w = advance(m.label);
    const reach = Math.abs(out.x) * w / 2 + Math.abs(out.y) * line / 2;
    const middle = { x: at.x + out.x * (line * 0.35 + reach), y: at.y + out.y * (line * 0.35 + reach) };
    const box = { x: middle.x - w / 2, y: middle.y - line / 2, w, h: line };
    const spaced = { x: box.x - line * 0.3, y: box.y, w: box.w + line * 0.6, h: box.h };
    if (!taken.some((t) => intersects(t, spaced)) && contains(room, box)) {
      textAt(m.label, middle.x, middle.y, 'center', 'middle', kColours.placeholder);
      taken.push(box);
    }
  }

  // The satellites, marked and named.
  for (const m of plot.satellites) {
    const at = toScreen(m.at);
    p.fillStyle = kColours.mark;
    p.strokeStyle = kColours.markEdge;
    p.lineWidth = 1;
    p.beginPath();
    p.arc(at.x, at.y, radius, 0, 2 * Math.PI);
    p.fill();
    p.stroke();
    const name = nameBox(at, line * 8);
    textAt(m.label, at.x, name.y + name.h, 'center', 'bottom', kColours.text);
  }
  if (plot.sunNow) {
    const at = toScreen(plot.sunNow);
    p.fillStyle = kColours.sun;
    p.strokeStyle = kColours.sunEdge;
    p.lineWidth = 1;
    p.beginPath();
    p.arc(at.x, at.y, sunRadius, 0, 2 * Math.PI);
    p.fill();
    p.stroke();
    textAt(plot.sunLabel, sunName.x, sunName.y + sunName.h / 2, 'left', 'middle', kColours.text);
  }
}
