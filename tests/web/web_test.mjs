// The browser build against the replay driver: one key script typed into
// the page in headless Chromium and replayed by tintpuzzler-replay; at
// every shot the page's picture must equal the replay's, pixel for pixel.
// The winning row comes from a code breaker that plays the replay.
//
// Usage: node web_test.mjs WEB_DIR REPLAY_BIN
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { countTimers, launch, serve } from '../../tools/web/browser.mjs';

const [webDir, replayBin] = process.argv.slice(2);
if (!webDir || !replayBin) {
  console.error('usage: node web_test.mjs WEB_DIR REPLAY_BIN');
  process.exit(2);
}

const W = 640, H = 350;
// Where both clocks start: the page takes it from its address.
const CLOCK = 1000000000;
const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const BLACK = 0, WHITE = 15;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tint-web-'));
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// ---------------------------------------------------------------------------
// The replay and its shot files

let runs = 0;
function replay(script) {
  const dir = path.join(work, `run${runs++}`);
  const r = spawnSync(replayBin, ['--shots', dir, '--clock', String(CLOCK), '-'], { input: script, timeout: 120000 });
  if (r.error) throw r.error;
  return { status: r.status, dir, stderr: String(r.stderr) };
}

function readPgm(file) {
  const data = fs.readFileSync(file);
  const header = `P5\n${W} ${H}\n15\n`;
  assert.equal(data.subarray(0, header.length).toString('latin1'), header, `${file}: header`);
  return data.subarray(header.length);
}

// An 8-bit RGB PNG, as the replay writes it, to colour numbers.
function readPng(file) {
  const data = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0;
  const idat = [];
  while (pos < data.length) {
    const len = data.readUInt32BE(pos);
    const type = data.toString('latin1', pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepEqual([body[8], body[9], body[12]], [8, 2, 0], `${file}: 8-bit RGB, not interlaced`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  assert.deepEqual([width, height], [W, H], `${file}: size`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = W * 3;
  const rgb = Buffer.alloc(stride * H);
  for (let y = 0; y < H; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= 3 ? rgb[y * stride + i - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + i] : 0;
      const c = i >= 3 && y > 0 ? rgb[(y - 1) * stride + i - 3] : 0;
      let v;
      if (filter === 0) v = x;
      else if (filter === 1) v = x + a;
      else if (filter === 2) v = x + b;
      else if (filter === 3) v = x + ((a + b) >> 1);
      else {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      rgb[y * stride + i] = v & 255;
    }
  }
  const numbers = new Uint8Array(W * H);
  for (let i = 0; i < W * H; i++) {
    const colour = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    numbers[i] = PALETTE.indexOf(colour);
    assert.ok(numbers[i] >= 0, `${file}: pixel ${i} is no palette colour`);
  }
  return numbers;
}

// What the shot shows as colour numbers: the graphics page, or the text
// screen as a person sees it.
function shot(dir, name) {
  const pgm = path.join(dir, `${name}.pgm`);
  return fs.existsSync(pgm) ? readPgm(pgm) : readPng(path.join(dir, `${name}.png`));
}

// ---------------------------------------------------------------------------
// The code breaker: plays growing scripts on the replay and reads each
// row's score from the diamonds that the scoring filled.

const LETTERS = 'KBGYRWMC';
const NPEGS = 5, NCOLORS = 6;  // repeats off: the settings the script ends with

function rowKeys(guess) {
  return guess.split('').join(' <RIGHT> ') + ' <ENTER>';
}

function score(guess, code) {
  let blacks = 0;
  const g = {}, c = {};
  for (let i = 0; i < guess.length; i++) {
    if (guess[i] === code[i]) blacks++;
    g[guess[i]] = (g[guess[i]] || 0) + 1;
    c[code[i]] = (c[code[i]] || 0) + 1;
  }
  let common = 0;
  for (const k in g) common += Math.min(g[k], c[k] || 0);
  return [blacks, common - blacks];
}

// Newly filled shapes of one colour: regions of pixels that turned that
// colour with no pixel of it around them (a cursor drawn again in a hole's
// own colour touches the hole, so it is no new shape).
function shapesFilled(before, after, colour) {
  const turned = (p) => after[p] === colour && before[p] !== colour;
  const seen = new Uint8Array(W * H);
  let shapes = 0;
  for (let start = 0; start < W * H; start++) {
    if (seen[start] || !turned(start)) continue;
    let enclosed = true;
    const stack = [start];
    seen[start] = 1;
    while (stack.length) {
      const p = stack.pop();
      const x = p % W;
      for (const q of [p - W, p + W, x > 0 ? p - 1 : -1, x < W - 1 ? p + 1 : -1]) {
        if (q < 0 || q >= W * H || seen[q]) continue;
        if (!turned(q)) {
          if (after[q] === colour) enclosed = false;
          continue;
        }
        seen[q] = 1;
        stack.push(q);
      }
    }
    if (enclosed) shapes++;
  }
  return shapes;
}

function allCodes() {
  const colours = LETTERS.slice(0, NCOLORS).split('');
  const out = [];
  const grow = (prefix) => {
    if (prefix.length === NPEGS) return out.push(prefix);
    for (const c of colours) if (!prefix.includes(c)) grow(prefix + c);
  };
  grow('');
  return out;
}

// Guesses that end with the code of the game that `prefix` starts.
function breakCode(prefix) {
  let candidates = allCodes();
  const guesses = [];
  while (guesses.length < 12) {
    const guess = candidates[0];
    const rows = guesses.map(rowKeys).join(' ');
    const last = guess.split('').join(' <RIGHT> ');
    const r = replay(`${prefix} ${rows} ${last} @shot before <ENTER> @shot after`);
    assert.equal(r.status, 3, `the probe replay waits for a key after the row (${r.stderr})`);
    const before = readPgm(path.join(r.dir, 'before.pgm'));
    const after = readPgm(path.join(r.dir, 'after.pgm'));
    const shown = [shapesFilled(before, after, BLACK), shapesFilled(before, after, WHITE)];
    guesses.push(guess);
    if (shown[0] === NPEGS) return guesses;
    candidates = candidates.filter((c) => String(score(guess, c)) === String(shown));
    assert.ok(candidates.length > 0, `no code fits the scores shown for ${guesses.join(', ')}`);
  }
  throw new Error('the code was not found in twelve rows');
}

// ---------------------------------------------------------------------------
// One script for both

const start = [
  '@shot title <ENTER>',
  // Settings: five positions, no repeats, then four colours: the error box.
  // F-keys mean nothing at the menu; the browser must not take them either.
  '@shot menu <F5> <F1> <F3> C P <RIGHT> <ENTER> D N <ENTER> C 4 <ENTER>',
  // The key that closes the box is the next command.
  '@shot error-box C 6 <ENTER>',
  '@shot settings M',
  '@shot menu-set S',
  // A repeated colour is never the code: three rows scored, then abandoned.
  rowKeys('KKBBG'), rowKeys('GYRWK'), rowKeys('BGYRW'),
  '@shot three-rows <ESC>',
  '@shot abandon Y',
  '@shot menu-again S',
].join('\n');

const guesses = breakCode(start);
console.log(`code broken in ${guesses.length} rows and ${runs} replays: ${guesses.at(-1)}`);
const code = guesses.pop();
const script = [
  start,
  ...guesses.map(rowKeys),
  `${code.split('').join(' <RIGHT> ')}`,
  '@shot solved-row <ENTER>',
  // Any key leaves the win display; the page shows it blinking meanwhile.
  '<SPACE>',
  '@shot menu-end E',
].join('\n');
fs.writeFileSync(path.join(work, 'script.txt'), script + '\n');

const reference = replay(script);
check(reference.status === 0, `the replay plays the script to Exit (status ${reference.status})`);

// ---------------------------------------------------------------------------
// The page

const KEY_NAMES = {
  '<ENTER>': 'Enter', '<ESC>': 'Escape', '<SPACE>': 'Space', '<TAB>': 'Tab', '<BKSP>': 'Backspace',
  '<LEFT>': 'ArrowLeft', '<RIGHT>': 'ArrowRight', '<UP>': 'ArrowUp', '<DOWN>': 'ArrowDown',
  '<HOME>': 'Home', '<END>': 'End', '<PGUP>': 'PageUp', '<PGDN>': 'PageDown', '<INS>': 'Insert', '<DEL>': 'Delete',
};
for (let n = 1; n <= 10; n++) KEY_NAMES[`<F${n}>`] = `F${n}`;

function differences(page, ref) {
  let count = 0, first = -1;
  for (let i = 0; i < W * H; i++) {
    if (page[i] !== ref[i]) {
      count++;
      if (first < 0) first = i;
    }
  }
  return count === 0 ? 'equal' : `${count} pixels differ, first at ${first % W},${Math.floor(first / W)}`;
}

const server = await serve(webDir);
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 600 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // Counts every timer the page starts, to see that a key wait starts none,
  // and the keys that the page's handler left to the browser.
  await page.addInitScript(countTimers);
  await page.addInitScript(() => {
    window.keysLeftToBrowser = [];
    window.addEventListener('load', () =>
      window.addEventListener('keydown', (e) => e.defaultPrevented || window.keysLeftToBrowser.push(e.key)));
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/?clock=${CLOCK}`);
  const idle = () => page.waitForFunction(() => window.tintpuzzler && tintpuzzler.idle());
  // Colour numbers travel as the characters of a string: far faster than an array.
  const picture = async () =>
    Buffer.from(await page.evaluate(() => new TextDecoder('latin1').decode(tintpuzzler.colourNumbers())), 'latin1');

  await idle();
  const title = await picture();
  // The canvas at two pixel ratios, the same 1000x600 device pixels: 4:3 in
  // the middle, black bars beside it, and the palette colours wherever a
  // pixel's neighbours share its colour (nothing to blend there).
  const checkCanvas = async (view, ratio) => {
    const seen = await view.evaluate(([W, H, PALETTE, BOX]) => {
      const c = document.getElementById('screen');
      const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const rgbAt = (x, y) => {
        const i = 4 * (y * c.width + x);
        return (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
      };
      let barsBlack = true;
      for (let y = 0; y < c.height; y += 7) for (const x of [0, 50, 99, 900, 950, 999]) barsBlack &&= rgbAt(x, y) === 0;
      const numbers = tintpuzzler.colourNumbers();
      let wrong = 0, sampled = 0;
      for (let sy = 1; sy < H - 1; sy++) {
        for (let sx = 1; sx < W - 1; sx++) {
          const n = numbers[sy * W + sx];
          let uniform = true;
          for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) uniform &&= numbers[(sy + dy) * W + sx + dx] === n;
          if (!uniform) continue;
          sampled++;
          const x = BOX.x + Math.floor(((sx + 0.5) * BOX.w) / W), y = BOX.y + Math.floor(((sy + 0.5) * BOX.h) / H);
          if (rgbAt(x, y) !== PALETTE[n]) wrong++;
        }
      }
      return { w: c.width, h: c.height, barsBlack, wrong, sampled };
    }, [W, H, PALETTE, { x: 100, y: 0, w: 800, h: 600 }]);  // the 4:3 box in 1000x600
    const at = `at pixel ratio ${ratio}`;
    check(seen.w === 1000 && seen.h === 600, `${at} the canvas has the view's device pixels (${seen.w}x${seen.h})`);
    check(seen.barsBlack, `${at} letter-box bars beside the 4:3 picture are black`);
    check(seen.sampled > 100000 && seen.wrong === 0,
      `${at} the canvas shows the palette colours (${seen.wrong} of ${seen.sampled} pixels wrong)`);
  };
  await checkCanvas(page, 1);
  const sharp = await browser.newPage({ viewport: { width: 500, height: 300 }, deviceScaleFactor: 2 });
  await sharp.goto(page.url());
  await sharp.waitForFunction(() => window.tintpuzzler && tintpuzzler.idle());
  await checkCanvas(sharp, 2);
  await sharp.close();
  // Keys as the window has them: characters by what they type, the other
  // keys as 0 and a scan code, shortcuts left to the browser.
  const keyTable = [
    [{ key: 'a' }, [97]], [{ key: 'Y' }, [89]], [{ key: '7' }, [55]], [{ key: ' ' }, [32]],
    [{ key: 'é' }, [130]], [{ key: '£' }, [156]], [{ key: '€' }, null],
    [{ key: 'Enter' }, [13]], [{ key: 'Escape' }, [27]], [{ key: 'Backspace' }, [8]], [{ key: 'Tab' }, [9]],
    [{ key: 'ArrowUp' }, [0, 72]], [{ key: 'ArrowDown' }, [0, 80]], [{ key: 'ArrowLeft' }, [0, 75]],
    [{ key: 'ArrowRight' }, [0, 77]], [{ key: 'Home' }, [0, 71]], [{ key: 'End' }, [0, 79]],
    [{ key: 'PageUp' }, [0, 73]], [{ key: 'PageDown' }, [0, 81]], [{ key: 'Insert' }, [0, 82]],
    [{ key: 'Delete' }, [0, 83]], [{ key: 'F1' }, [0, 59]], [{ key: 'F10' }, [0, 68]],
    [{ key: 'F11' }, null], [{ key: 'F12' }, null], [{ key: 'Shift' }, null], [{ key: 'Dead' }, null],
    [{ key: 'c', ctrlKey: true }, null], [{ key: 'r', metaKey: true }, null], [{ key: 'x', altKey: true }, null],
  ];
  const mapped = await page.evaluate((events) => events.map((e) => tintpuzzler.codesFor(e)), keyTable.map((k) => k[0]));
  const wrongKeys = keyTable
    .map(([event, want], i) => [event, want, mapped[i]])
    .filter(([, want, got]) => JSON.stringify(got) !== JSON.stringify(want))
    .map(([event, , got]) => `${JSON.stringify(event)} gave ${JSON.stringify(got)}`);
  check(wrongKeys.length === 0, `key events map to the window's key codes (${wrongKeys.join('; ')})`);

  const tokens = script.replace(/#.*$/gm, '').split(/\s+/).filter(Boolean);
  let compared = 0;
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t === '@shot') {
      const name = tokens[++i];
      await idle();
      const found = differences(await picture(), shot(reference.dir, name));
      check(found === 'equal', `${name}: the page equals the replay (${found})`);
      compared++;
      if (name === 'menu') {
        const before = await page.evaluate(() => window.timersStarted);
        await page.waitForTimeout(1000);
        const after = await page.evaluate(() => window.timersStarted);
        check(after === before, `waiting for a key at the menu starts no timer (${after - before} started)`);
      }
    } else if (t in KEY_NAMES) {
      await page.keyboard.press(KEY_NAMES[t]);
    } else {
      for (const ch of t) await page.keyboard.press(ch);
    }
  }
  await page.waitForFunction(() => tintpuzzler.ended());
  const leftToBrowser = await page.evaluate(() => window.keysLeftToBrowser);
  check(leftToBrowser.length === 0, `every key went to the game, none to the browser (${leftToBrowser})`);
  const found = differences(await picture(), shot(reference.dir, 'exit'));
  check(found === 'equal', `exit: the page equals the replay (${found})`);
  check(await page.isVisible('text=The game has ended.'), 'after Exit the page says the game has ended');

  await page.click('#again');
  await idle();
  check(differences(await picture(), title) === 'equal', 'Play again starts over at the title page');
  check(errors.length === 0, `no script errors on the page (${errors.join('; ')})`);
  console.log(`${compared + 2} pictures compared`);
} finally {
  await browser.close();
  server.close();
}

if (failures === 0) fs.rmSync(work, { recursive: true, force: true });
else console.log(`files kept in ${work}`);
process.exit(failures === 0 ? 0 : 1);
