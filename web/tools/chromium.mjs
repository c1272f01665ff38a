// Debian's Chromium through playwright-core, as every browser run of the
// web form starts it: never a downloaded browser, a fresh profile each time,
// and none of the background traffic that a closed network refuses.
import { mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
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

const kArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

/// The browser, on a fresh temporary profile of playwright's own.
export async function launchChromium(options = {}) {
  const { chromium } = loadPlaywright();
  return chromium.launch({ executablePath: kChromium, headless: true, args: kArgs, ...options });
}

/// A context on a profile of its own (not an incognito one, so that an app
/// can be installed from it); the profile is removed when it closes.
export async function launchPersistentChromium(options = {}) {
  const { chromium } = loadPlaywright();
  const profile = await mkdtemp(path.join(os.tmpdir(), 'ostraven-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium, headless: true, args: kArgs, ...options,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
