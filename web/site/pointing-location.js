// The phone's own position for the antenna's site, asked of the browser
// only when the operator presses "Use my location". The browser's altitude
// is above the WGS 84 ellipsoid, as the Pointing window's height is, so it
// goes into that box as it stands.

const kTimeoutMs = 20000;

// The sentences for the ways a position is not given; each says that
// nothing changed, since the boxes are left as they were.
const kWhyNot = {
  1: 'The browser was not allowed to give the location, so nothing was changed.',
  2: 'The browser could not find the location, so nothing was changed.',
  3: 'The browser did not give the location in time, so nothing was changed.',
  none: 'This browser cannot give the location, so nothing was changed.',
};

/// Degrees as the form's boxes take them: positive decimal degrees, to a
/// millionth (about 0.1 m), without trailing zeros.
function degreesText(value) {
  return String(Number(Math.abs(value).toFixed(6)));
}

/// A position as the form's and the window's texts: the site's degree and
/// minute boxes with their North/South and East/West choices (0 North or
/// East, 1 South or West), and the height, or null where none was given.
export function siteTexts(coords) {
  const height = coords.altitude === null || coords.altitude === undefined ||
    !Number.isFinite(coords.altitude) ? null : String(Number(coords.altitude.toFixed(1)));
  return {
    latitude: { degrees: degreesText(coords.latitude), minutes: '0', choice: coords.latitude < 0 ? 1 : 0 },
    longitude: { degrees: degreesText(coords.longitude), minutes: '0', choice: coords.longitude < 0 ? 1 : 0 },
    height,
  };
}

/// The accuracy the browser reports, in a sentence.
export function accuracyText(coords) {
  const metres = (v) => `${Math.round(v)} m`;
  let text = `Location from the browser, accurate to ${metres(coords.accuracy)}`;
  if (coords.altitude === null || coords.altitude === undefined)
    text += '; it gave no height, so the height was left as it was.';
  else if (coords.altitudeAccuracy !== null && coords.altitudeAccuracy !== undefined)
    text += `, the height to ${metres(coords.altitudeAccuracy)}.`;
  else
    text += '; it did not say how accurate the height is.';
  return text;
}

/// Resolves to the browser's coordinates; rejects with an Error whose
/// message is the sentence to show.
export function locate() {
  return new Promise((resolve, reject) => {
    if (!navigator.geolocation) {
      reject(new Error(kWhyNot.none));
      return;
    }
    navigator.geolocation.getCurrentPosition(
      (position) => resolve(position.coords),
      (error) => reject(new Error(kWhyNot[error.code] ?? kWhyNot[2])),
      { enableHighAccuracy: true, timeout: kTimeoutMs, maximumAge: 0 });
  });
}
