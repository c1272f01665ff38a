// The Pointing window's sky plot, painted on a canvas. The core lays it
// out (every line, disc, tick, label and caption, placed as the desktop
// window's are, with this canvas's own measure of the text); this module
// only gives each role its colour and draws what it is given.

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

// How each role is drawn: a line's colour, width and dash; a disc's fill
// and edge; a text's colour.
const kStyles = {
  elevationGrid: { stroke: kColours.mid, width: 1 },
  horizon: { stroke: kColours.text, width: 1 },
  azimuthGrid: { stroke: kColours.mid, width: 1, dash: [1, 2] },
  arc: { stroke: kColours.text, width: 1.5 },
  sunPath: { stroke: kColours.sun, width: 1.5, dash: [6, 3] },
  longitudeTick: { stroke: kColours.text, width: 1 },
  satelliteDisc: { fill: kColours.mark, stroke: kColours.markEdge, width: 1 },
  sunDisc: { fill: kColours.sun, stroke: kColours.sunEdge, width: 1 },
  longitudeLabel: { fill: kColours.placeholder },
};

/// Paints `plot` (the report's skyPlot) into `canvas`, width x height CSS
/// px, in `font`, as `core` (the pointing core, which gave the plot) lays
/// it out.
export function paintSkyPlot(canvas, plot, width, height, font, core) {
  const ratio = globalThis.devicePixelRatio || 1;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  const p = canvas.getContext('2d');
  p.setTransform(ratio, 0, 0, ratio, 0, 0);
  p.font = font;
  const metrics = p.measureText('Mg');
  const line = Math.ceil((metrics.fontBoundingBoxAscent ?? 10) + (metrics.fontBoundingBoxDescent ?? 3));
  const layout = plot && core
    ? core.layoutSkyPlot(plot, width, height, line, (text) => p.measureText(text).width)
    : null;
  // Without a plot, the frame alone.
  const items = layout?.items ?? [{ kind: 'rect', role: 'frame', box: [0, 0, width, height] }];

  for (const item of items) {
    const style = kStyles[item.role] ?? { fill: kColours.text };
    p.setLineDash([]);
    switch (item.kind) {
      case 'rect':
        p.fillStyle = kColours.base;
        p.fillRect(...item.box);
        p.strokeStyle = kColours.mid;
        p.lineWidth = 1;
        p.strokeRect(item.box[0] + 0.5, item.box[1] + 0.5, item.box[2] - 1, item.box[3] - 1);
        break;
      case 'line':
      case 'polyline':
        p.strokeStyle = style.stroke;
        p.lineWidth = style.width;
        p.setLineDash(style.dash ?? []);
        p.beginPath();
        item.points.forEach(([x, y], i) => (i === 0 ? p.moveTo(x, y) : p.lineTo(x, y)));
        p.stroke();
        break;
      case 'disc':
        p.fillStyle = style.fill;
        p.strokeStyle = style.stroke;
        p.lineWidth = style.width;
        p.beginPath();
        p.arc(item.centre[0], item.centre[1], item.radius, 0, 2 * Math.PI);
        p.fill();
        p.stroke();
        break;
      case 'text':
        p.fillStyle = style.fill;
        p.textAlign = 'left';
        p.textBaseline = 'middle';
        p.fillText(item.text, item.box[0], item.box[1] + item.box[3] / 2);
        break;
      default:
        break;
    }
  }
}
