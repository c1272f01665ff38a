// Dialog units on the page: a template's font, its base units and the
// rounding that turns dialog units into pixels, as the desktop does.

const kLetters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
// The dialogs' metrics are DejaVu Sans's, the face the desktop takes in the
// template's stead; it leads, so that a browser that has it looks up no
// face it lacks (each miss costs a font lookup per size). Where it is
// missing, the template's face and those that match it best.
const kFirstFace = '"DejaVu Sans"';
const kFallbackFaces = '"Microsoft Sans Serif", Tahoma, "Segoe UI", sans-serif';

let canvasContext = null;

/// The metrics of `text` in a CSS font.
export function measure(font, text) {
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
  return `${points}pt ${kFirstFace}, "${t.font.name}", ${kFallbackFaces}`;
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
