// The ids that tie a window's parts together (its caption, its description,
// its radio groups) are numbered, so that no two windows on the page share one.

let serial = 0;

/// A number for the ids of one more window.
export function nextSerial() {
  return ++serial;
}
