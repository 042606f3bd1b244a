// The system's Chromium for the web tests and the web benchmark: never a
// browser download. Also what they ask of the page: its address, its script
// errors, its picture and whether the game waits for a key.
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

// The address of a file the server gives: rest follows its first '/'.
export function pageUrl(server, rest = '') {
  return `http://127.0.0.1:${server.address().port}/${rest}`;
}

// Collects the page's script errors into errors, which it returns.
export function collectErrors(page, errors = []) {
  page.on('pageerror', (e) => errors.push(e.message));
  return errors;
}

// The page's picture as colour numbers, and a wait until the program waits
// for a key with none queued.
export function pageProbe(page) {
  return {
    idle: () => page.waitForFunction(() => window.tintpuzzler && tintpuzzler.idle()),
    // Colour numbers travel as the characters of a string: far faster than an array.
    picture: async () =>
      Buffer.from(await page.evaluate(() => new TextDecoder('latin1').decode(tintpuzzler.colourNumbers())), 'latin1'),
  };
}

// The key pad's button for a key, found as a screen reader finds it: by the
// name of the key it sends.
export function padKey(page, name) {
  return page.getByRole('button', { name, exact: true });
}
