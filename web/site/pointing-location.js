// The Pointing window's site from the phone's own position, as the form's
// site group writes it (location.js), and the height too: the browser's
// altitude is above the WGS 84 ellipsoid, as the window's height is, so it
// goes into that box as it stands.
import { accuracySentence, requestPosition, siteEntries } from './location.js';

/// Resolves to the browser's position; rejects with a LocationError whose
/// message is the sentence to show.
export const locate = () => requestPosition();

/// A position as the window's texts: the site's degree and minute boxes
/// with their choices (0 North or East, 1 South or West), and the height,
/// or null where the browser gave none.
export function siteTexts(position) {
  const site = siteEntries(position);
  return {
    latitude: { degrees: site.latitudeDegrees, minutes: site.latitudeMinutes, choice: site.latitudeChoice },
    longitude: { degrees: site.longitudeDegrees, minutes: site.longitudeMinutes, choice: site.longitudeChoice },
    height: Number.isFinite(position.altitude) ? String(Number(position.altitude.toFixed(1))) : null,
  };
}

/// The accuracy the browser reports, of the position and of the height.
export function accuracyText(position) {
  const sentence = accuracySentence(position);
  if (!Number.isFinite(position.altitude))
    return `${sentence} It gave no height, so the height was left as it was.`;
  if (Number.isFinite(position.altitudeAccuracy))
    return `${sentence} The height is accurate to about ${Math.round(position.altitudeAccuracy)} m.`;
  return `${sentence} It did not say how accurate the height is.`;
}
