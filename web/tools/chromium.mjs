// Debian's Chromium through playwright-core, as every browser run of the
// web form starts it: never a downloaded browser, a fresh profile each time,
// and none of the background traffic that a closed network refuses.
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kChromium = process.env.OSTRAVEN_CHROMIUM ?? '/usr/bin/chromium';
const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

/// playwright-core from web/node_modules (`npm ci` in web/), or null.
export function loadPlaywright() {
  try {
    return createRequire(path.join(webDir, 'package.json'))('playwright-core');
  } catch {
    return null;
  }
}

export function chromiumMissing() {
  if (!existsSync(kChromium))
    return `${kChromium} is not installed`;
  if (!loadPlaywright())
    return 'playwright-core is not installed (npm ci in web/)';
  return null;
}

/// The browser, on a fresh temporary profile of playwright's own.
export async function launchChromium(options = {}) {
  const { chromium } = loadPlaywright();
  return chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
    ...options,
  });
}
