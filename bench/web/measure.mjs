// The browser build in the system's headless Chromium: download size; first
// frame beside a page that only loads the same script and wasm and draws one
// frame, and, on a phone with its CPU slowed four times, beside a plain page
// that draws one 640x350 picture on a canvas; CPU and timers while waiting
// at the menu on the phone, key pad shown and worker active; key and tap to
// changed canvas.
//
// Usage: node bench/web/measure.mjs [WEB_DIR]   (make measure-web)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { countTimers, launch, padKey, pageProbe, pageUrl, serve } from '../../tools/web/browser.mjs';

const webDir = path.resolve(process.argv[2] || 'web');
const RUNS = 5;
// The slowed phone varies more from load to load.
const PHONE_RUNS = 11;
const IDLE_SECONDS = 10;
const KEYS = 41;
const THROTTLE = 4;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const list = (xs) => xs.map((t) => t.toFixed(0)).join(' ');

// Size: the files of a first visit, each gzipped as a server would send it;
// the icons apart (the tab and the installed app ask for them, not the game).
let gzipped = 0, raw = 0, icons = 0;
for (const name of fs.readdirSync(webDir).sort()) {
  const data = fs.readFileSync(path.join(webDir, name));
  const z = zlib.gzipSync(data, { level: 9 }).length;
  console.log(`${name}: ${(data.length / 1024).toFixed(1)} KB, gzipped ${(z / 1024).toFixed(1)} KB`);
  if (name.endsWith('.png')) {
    icons += data.length;
    continue;
  }
  raw += data.length;
  gzipped += z;
}
console.log(`page without the icons: ${(raw / 1024).toFixed(1)} KB, gzipped ${(gzipped / 1024).toFixed(1)} KB` +
  ` (target < 120 KB); icons ${(icons / 1024).toFixed(1)} KB`);

// The floor: the same files, a page that starts no game and shows the
// machine's power-on screen once.
const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tint-floor-'));
for (const name of fs.readdirSync(webDir)) fs.copyFileSync(path.join(webDir, name), path.join(floorDir, name));
const html = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
fs.writeFileSync(path.join(floorDir, 'index.html'),
  html.replace('<head>', '<head><script>var Module = { tintFloor: true };</script>'));
// The plain page: one 640x350 picture drawn on a canvas, nothing to fetch.
fs.writeFileSync(path.join(floorDir, 'plain.html'), `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="350" style="width:100%"></canvas>
<script>
const ctx = document.getElementById('c').getContext('2d');
const image = ctx.createImageData(640, 350);
for (let i = 0; i < image.data.length; i += 4) image.data.set([(i >> 4) & 255, 170, 85, 255], i);
ctx.putImageData(image, 0, 0);
const drawn = performance.now();
window.tintpuzzler = { firstFrameMs: () => drawn };
</script></body></html>
`);

const game = await serve(webDir);
const floor = await serve(floorDir);
const browser = await launch();

// Milliseconds from navigation start to the first frame on the canvas, in a
// fresh context (nothing cached, no worker yet).
async function firstFrame(address, profile = {}, throttle = 1) {
  const context = await browser.newContext(profile);
  const page = await context.newPage();
  if (throttle !== 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  await page.goto(address);
  await page.waitForFunction(() => window.tintpuzzler && tintpuzzler.firstFrameMs() >= 0);
  const t = await page.evaluate(() => tintpuzzler.firstFrameMs());
  await context.close();
  return t;
}

// Each page once unmeasured, so none pays for the browser's first start,
// then alternated.
async function compare(pages, runs) {
  for (const [address, profile, throttle] of pages) await firstFrame(address, profile, throttle);
  const times = pages.map(() => []);
  for (let i = 0; i < runs; i++) {
    for (const [k, [address, profile, throttle]] of pages.entries()) times[k].push(await firstFrame(address, profile, throttle));
  }
  return times;
}

try {
  const gameUrl = pageUrl(game);
  const floorUrl = pageUrl(floor);
  const [gameTimes, floorTimes] = await compare([[gameUrl], [floorUrl]], RUNS);
  console.log(`first frame after navigation start, median of ${RUNS}: title page ${ms(median(gameTimes))}` +
    ` (${list(gameTimes)}), floor ${ms(median(floorTimes))} (${list(floorTimes)}) (target < 300 ms)`);

  const [phoneTimes, plainTimes] = await compare([[gameUrl, PHONE, THROTTLE], [pageUrl(floor, 'plain.html'), PHONE, THROTTLE]], PHONE_RUNS);
  console.log(`phone 390x844 at pixel ratio 3, CPU slowed ${THROTTLE}x, first frame, median of ${PHONE_RUNS}:` +
    ` title page ${ms(median(phoneTimes))} (${list(phoneTimes)}), plain page ${ms(median(plainTimes))}` +
    ` (${list(plainTimes)}): ${(median(phoneTimes) / median(plainTimes)).toFixed(2)}x (target < 2x)`);

  // Idle at the menu on the phone: key pad shown, the worker active; the
  // browser's own count of time spent running tasks.
  const phone = await browser.newContext(PHONE);
  const page = await phone.newPage();
  await page.addInitScript(countTimers);
  await page.addInitScript(() => {
    // Registered before the page's own handlers: when each key or tap began.
    window.inputTimes = [];
    for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, (e) => window.inputTimes.push(e.timeStamp), true);
  });
  await page.goto(gameUrl);
  const { idle } = pageProbe(page);
  await idle();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await padKey(page, 'Enter').tap();
  await idle();
  const padShown = await page.isVisible('#pad button >> nth=0');
  const worker = await page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.active?.state);
  const cdp = await phone.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const timers0 = await page.evaluate(() => window.timersStarted);
  const task0 = await metric('TaskDuration');
  const wall0 = Date.now();
  await new Promise((r) => setTimeout(r, IDLE_SECONDS * 1000));
  const task1 = await metric('TaskDuration');
  const wall1 = Date.now();
  const timers1 = await page.evaluate(() => window.timersStarted);
  const cpu = (100 * (task1 - task0)) / ((wall1 - wall0) / 1000);
  console.log(`idle at the menu on the phone for ${IDLE_SECONDS} s (key pad ${padShown ? 'shown' : 'HIDDEN'},` +
    ` worker ${worker}): ${cpu.toFixed(3)}% of a core, ${timers1 - timers0} timers started (target < 1%, none)`);

  // Input to changed canvas: the board cursor moved right and left, by
  // taps on the pad's keys and by the keyboard.
  await padKey(page, 'S').tap();
  await idle();
  const latency = async (send) => {
    const times = [];
    for (let i = 0; i < KEYS; i++) {
      const frames = await page.evaluate(() => tintpuzzler.frames());
      await send(i % 2 ? 'Left' : 'Right');
      await page.waitForFunction((n) => tintpuzzler.frames() > n, frames);
      await idle();
      times.push(await page.evaluate(() => tintpuzzler.lastFrameMs() - window.inputTimes.at(-1)));
    }
    return times;
  };
  const keys = { Left: padKey(page, 'Left'), Right: padKey(page, 'Right') };
  const taps = await latency((name) => keys[name].tap());
  console.log(`tap to changed canvas, median of ${KEYS}: ${ms(median(taps))} (slowest ${ms(Math.max(...taps))}) (target < 16 ms)`);
  const presses = await latency((name) => page.keyboard.press(`Arrow${name}`));
  console.log(`key to changed canvas, median of ${KEYS}: ${ms(median(presses))}` +
    ` (slowest ${ms(Math.max(...presses))}) (target < 16 ms)`);
  await phone.close();
} finally {
  await browser.close();
  game.close();
  floor.close();
  fs.rmSync(floorDir, { recursive: true, force: true });
}
