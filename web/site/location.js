// The device's own position, asked of the browser only when the operator
// presses for it, and put as the form writes a site: positive decimal
// degrees with the minutes at 0, and which side of the equator and of the
// prime meridian. Any window with a site can use it.
import { text } from './texts.js';

/// How long the browser may take to find the position, in ms.
export const kLocationTimeout = 20000;

/// A position the browser could not give, with a sentence for the operator.
export class LocationError extends Error {}

/// Asks the browser for the position once: {latitude, longitude, accuracy,
/// altitude, altitudeAccuracy}, in degrees and metres (altitude above the
/// WGS 84 ellipsoid, or null where the browser has none). Rejects with a
/// LocationError whose message says why.
export function requestPosition({ timeout = kLocationTimeout } = {}) {
  return new Promise((resolve, reject) => {
    if (!('geolocation' in navigator)) {
      reject(new LocationError(text('locationUnsupported')));
      return;
    }
    navigator.geolocation.getCurrentPosition(
      ({ coords }) => resolve({
        latitude: coords.latitude,
        longitude: coords.longitude,
        accuracy: coords.accuracy,
        altitude: coords.altitude ?? null,
        altitudeAccuracy: coords.altitudeAccuracy ?? null,
      }),
      (error) => reject(new LocationError(sentenceFor(error))),
      { enableHighAccuracy: true, timeout, maximumAge: 0 });
  });
}

function sentenceFor(error) {
  switch (error.code) {
  case 1: // PERMISSION_DENIED
    return text('locationDenied');
  case 3: // TIMEOUT
    return text('locationTimedOut');
  default: // POSITION_UNAVAILABLE
    return text('locationUnavailable');
  }
}

/// Decimal degrees as a degree box's text: four decimals (about 11 m, finer
/// than a phone's fix), without trailing zeros.
export function degreesText(value) {
  return Math.abs(value).toFixed(4).replace(/\.?0+$/, '');
}

/// A position as the form's site, as writeForm takes it: the texts of the
/// latitude and longitude degree and minute boxes, and the choices (0 North
/// or East, 1 South or West). N names the form's controls.
export function siteEntries(N, { latitude, longitude }) {
  return {
    texts: {
      [N.IDC_SITE_LAT_DEG]: degreesText(latitude),
      [N.IDC_SITE_LAT_MIN]: '0',
      [N.IDC_SITE_LON_DEG]: degreesText(longitude),
      [N.IDC_SITE_LON_MIN]: '0',
    },
    choices: { [N.IDC_SITE_NORTH]: latitude < 0 ? 1 : 0, [N.IDC_SITE_EAST]: longitude < 0 ? 1 : 0 },
  };
}

/// The accuracy the browser reports, as a sentence.
export function accuracySentence({ accuracy }) {
  if (!Number.isFinite(accuracy))
    return text('locationNoAccuracy');
  const metres = accuracy < 10 ? accuracy.toFixed(1).replace(/\.0$/, '') : String(Math.round(accuracy));
  return text('locationAccuracy', metres);
}
