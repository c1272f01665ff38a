// The Pointing window's site from the phone's own position: the site as
// the form's site group writes it (location.js), and the height too. The
// browser's altitude is above the WGS 84 ellipsoid, as the window's height
// is, so it goes into that box as it stands.
import { accuracySentence } from './location.js';
import { text } from './texts.js';

/// The height box's text for a position, or null where the browser gave
/// no altitude.
export function heightText(position) {
  return Number.isFinite(position.altitude) ? String(Number(position.altitude.toFixed(1))) : null;
}

/// The accuracy the browser reports, of the position and of the height.
export function accuracyText(position) {
  const sentence = accuracySentence(position);
  if (!Number.isFinite(position.altitude))
    return text('noHeight', sentence);
  if (Number.isFinite(position.altitudeAccuracy))
    return text('heightAccuracy', sentence, Math.round(position.altitudeAccuracy));
  return text('heightNoAccuracy', sentence);
}
