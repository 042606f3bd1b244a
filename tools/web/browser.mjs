// The system's Chromium for the web test and the web benchmark: never a
// browser download.
import { chromium } from 'playwright-core';

export { serve } from '../../platform/web/serve.mjs';

export function chromiumPath() {
  return process.env.CHROMIUM || '/usr/bin/chromium';
}

// The machine's network is closed and nothing may be fetched in the background.
const ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// Headless and without a profile of its own.
export function launch(extraArgs = []) {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: [...ARGS, ...extraArgs] });
}

// Headless with a profile on disk in userDataDir, as an installed app has
// one: resolves to its only context.
export function launchPersistent(userDataDir, options = {}) {
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(), headless: true, args: ARGS, ...options,
  });
}

// Runs in the page before its own scripts (page.addInitScript): counts the
// timers and animation frames it asks for in window.timersStarted.
export function countTimers() {
  window.timersStarted = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (...args) {
      window.timersStarted++;
      return original.apply(this, args);
    };
  }
}
