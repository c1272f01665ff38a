// The phone's compass, where the device reports an absolute heading: on
// Chrome for Android the 'deviceorientationabsolute' event (alpha counted
// anticlockwise from north), on iOS Safari webkitCompassHeading, which
// needs the operator's permission, asked once, on a press. A device that
// reports no heading gets nothing shown at all.
import { text } from './texts.js';

/// The heading of one event, degrees clockwise from magnetic north, or
/// null when the event carries none.
export function headingOf(event) {
  if (typeof event.webkitCompassHeading === 'number' && Number.isFinite(event.webkitCompassHeading))
    return ((event.webkitCompassHeading % 360) + 360) % 360;
  if (event.absolute !== true || typeof event.alpha !== 'number' || !Number.isFinite(event.alpha))
    return null;
  // alpha turns with the screen; the top edge is where the phone points.
  const screenAngle = globalThis.screen?.orientation?.angle ?? 0;
  return (((360 - event.alpha + screenAngle) % 360) + 360) % 360;
}

/// How far to turn from heading to azimuth, and which way, in whole
/// degrees: "turn 12° right", "turn 3° left", "on it".
export function turnText(azimuth, heading) {
  const turn = Math.round(((azimuth - heading) % 360 + 540) % 360 - 180);
  if (turn === 0)
    return text('onIt');
  return text(turn > 0 ? 'turnRight' : 'turnLeft', Math.abs(turn));
}

/// Listens to the device's heading and calls onHeading(degrees) for each
/// reading; stop() ends it.
export class Compass {
  constructor(onHeading) {
    this.onHeading = onHeading;
    this.listening = false;
    this.listener = (event) => {
      const heading = headingOf(event);
      if (heading !== null)
        this.onHeading(heading);
    };
  }

  /// iOS asks the operator before it gives any orientation.
  static needsPermission() {
    return typeof globalThis.DeviceOrientationEvent?.requestPermission === 'function';
  }

  /// Asks for the permission (on a press); resolves whether it was given.
  static async askPermission() {
    try {
      return (await DeviceOrientationEvent.requestPermission()) === 'granted';
    } catch {
      return false;
    }
  }

  start() {
    if (this.listening || !('DeviceOrientationEvent' in globalThis))
      return;
    this.listening = true;
    window.addEventListener('deviceorientationabsolute', this.listener);
    window.addEventListener('deviceorientation', this.listener);
  }

  stop() {
    if (!this.listening)
      return;
    this.listening = false;
    window.removeEventListener('deviceorientationabsolute', this.listener);
    window.removeEventListener('deviceorientation', this.listener);
  }
}
