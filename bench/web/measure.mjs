// The browser build in the system's headless Chromium: download size, first
// frame beside a page that only loads the same script and wasm and draws
// one frame, CPU and timers while waiting at the menu, and key to canvas.
//
// Usage: node bench/web/measure.mjs [WEB_DIR]   (make measure-web)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { countTimers, launch, serve } from '../../tools/web/browser.mjs';

const webDir = path.resolve(process.argv[2] || 'web');
const RUNS = 5;
const IDLE_SECONDS = 10;
const KEYS = 41;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

// Size: every file of the page, each gzipped as a server would send it.
let gzipped = 0, raw = 0;
for (const name of fs.readdirSync(webDir)) {
  const data = fs.readFileSync(path.join(webDir, name));
  raw += data.length;
  const z = zlib.gzipSync(data, { level: 9 }).length;
  gzipped += z;
  console.log(`${name}: ${(data.length / 1024).toFixed(1)} KB, gzipped ${(z / 1024).toFixed(1)} KB`);
}
console.log(`page: ${(raw / 1024).toFixed(1)} KB, gzipped ${(gzipped / 1024).toFixed(1)} KB (target < 120 KB)`);

// The floor: the same files, a page that starts no game and shows the
// machine's power-on screen once.
const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tint-floor-'));
for (const name of fs.readdirSync(webDir)) fs.copyFileSync(path.join(webDir, name), path.join(floorDir, name));
const html = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
fs.writeFileSync(path.join(floorDir, 'index.html'),
  html.replace('<script src=', '<script>var Module = { tintFloor: true };</script><script src='));

const game = await serve(webDir);
const floor = await serve(floorDir);
const browser = await launch();

async function firstFrame(server) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.tintpuzzler && tintpuzzler.firstFrameMs() >= 0);
  const t = await page.evaluate(() => tintpuzzler.firstFrameMs());
  await context.close();
  return t;
}

try {
  // Both once unmeasured, so neither pays for the browser's first start.
  await firstFrame(game);
  await firstFrame(floor);
  const gameTimes = [], floorTimes = [];
  for (let i = 0; i < RUNS; i++) {
    gameTimes.push(await firstFrame(game));
    floorTimes.push(await firstFrame(floor));
  }
  console.log(`first frame after navigation start, median of ${RUNS}: title page ${ms(median(gameTimes))}` +
    ` (${gameTimes.map((t) => t.toFixed(0)).join(' ')}), floor ${ms(median(floorTimes))}` +
    ` (${floorTimes.map((t) => t.toFixed(0)).join(' ')}) (target < 300 ms)`);

  const context = await browser.newContext({ viewport: { width: 1280, height: 960 } });
  const page = await context.newPage();
  await page.addInitScript(countTimers);
  await page.addInitScript(() => {
    // Registered before the page's own handler: when each key event began.
    window.keyTimes = [];
    window.addEventListener('keydown', (e) => window.keyTimes.push(e.timeStamp), true);
  });
  await page.goto(`http://127.0.0.1:${game.address().port}/`);
  const idle = () => page.waitForFunction(() => tintpuzzler.idle());
  await idle();
  await page.keyboard.press('Enter');
  await idle();

  // Idle at the menu: the browser's own count of time spent running tasks.
  const cdp = await context.newCDPSession(page);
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
  console.log(`idle at the menu for ${IDLE_SECONDS} s: ${cpu.toFixed(3)}% of a core, ${timers1 - timers0} timers started` +
    ' (target < 1%, none)');

  // Key to changed canvas: the board cursor moved right and left.
  await page.keyboard.press('s');
  await idle();
  const latencies = [];
  for (let i = 0; i < KEYS; i++) {
    const frames = await page.evaluate(() => tintpuzzler.frames());
    await page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
    await page.waitForFunction((n) => tintpuzzler.frames() > n, frames);
    latencies.push(await page.evaluate(() => tintpuzzler.lastFrameMs() - window.keyTimes.at(-1)));
  }
  console.log(`key to changed canvas, median of ${KEYS}: ${ms(median(latencies))}` +
    ` (slowest ${ms(Math.max(...latencies))}) (target < 16 ms)`);
  await context.close();
} finally {
  await browser.close();
  game.close();
  floor.close();
  fs.rmSync(floorDir, { recursive: true, force: true });
}
