// What the page's tests share: the replay driver and its shot files, the
// code breaker that finds a win by playing the replay, the script of one
// whole visit, and the page's picture read back as colour numbers.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export const W = 640, H = 350;
// Where both clocks start: the page takes it from its address.
export const CLOCK = 1000000000;
export const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const BLACK = 0, WHITE = 15;

// Each check prints one line; failures() counts the ones that failed.
export function checker() {
  let failed = 0;
  return {
    check(ok, what) {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
      if (!ok) failed++;
    },
    failures: () => failed,
  };
}

// ---------------------------------------------------------------------------
// The replay and its shot files

// A function that runs one key script on the replay driver, with options
// added to its command line, each run with its shot files in a folder of its
// own under WORK.
export function replayer(replayBin, work) {
  let runs = 0;
  const replay = (script, options = []) => {
    const dir = path.join(work, `run${runs++}`);
    const args = ['--shots', dir, '--clock', String(CLOCK), ...options, '-'];
    const r = spawnSync(replayBin, args, { input: script, timeout: 120000 });
    if (r.error) throw r.error;
    return { status: r.status, dir, stderr: String(r.stderr) };
  };
  replay.runs = () => runs;
  return replay;
}

export function readPgm(file) {
  const data = fs.readFileSync(file);
  const header = `P5\n${W} ${H}\n15\n`;
  assert.equal(data.subarray(0, header.length).toString('latin1'), header, `${file}: header`);
  return data.subarray(header.length);
}

// An 8-bit RGB PNG, as the replay writes it: W x H pixels, 3 bytes each.
export function readPngRgb(file) {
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
  return rgb;
}

// The same PNG as colour numbers of the game's own palette.
function readPng(file) {
  const rgb = readPngRgb(file);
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
export function shot(dir, name) {
  const pgm = path.join(dir, `${name}.pgm`);
  return fs.existsSync(pgm) ? readPgm(pgm) : readPng(path.join(dir, `${name}.png`));
}

// ---------------------------------------------------------------------------
// The code breaker: plays growing scripts on the replay and reads each
// row's score from the diamonds that the scoring filled.

const LETTERS = 'KBGYRWMC';
const NPEGS = 5, NCOLORS = 6;  // repeats off: the settings the script ends with

export function rowKeys(guess) {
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
function breakCode(replay, prefix) {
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
// One script for the replay and the page: title, menu, settings with the
// error box, three scored rows, a win, the end and Exit. Also left in
// WORK/script.txt.
export function visitScript(replay, work) {
  const start = [
    '@shot title <ENTER>',
    // Settings: five positions, no repeats, then four colours: the error box.
    // F-keys mean nothing at the menu; the browser must not take them either
    // (but F5, which reloads the page).
    '@shot menu <F1> <F3> C P <RIGHT> <ENTER> D N <ENTER> C 4 <ENTER>',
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

  const guesses = breakCode(replay, start);
  console.log(`code broken in ${guesses.length} rows and ${replay.runs()} replays: ${guesses.at(-1)}`);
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
  return script;
}

// Where two pictures of colour numbers differ, or 'equal'.
export function differences(page, ref) {
  let count = 0, first = -1;
  for (let i = 0; i < W * H; i++) {
    if (page[i] !== ref[i]) {
      count++;
      if (first < 0) first = i;
    }
  }
  return count === 0 ? 'equal' : `${count} pixels differ, first at ${first % W},${Math.floor(first / W)}`;
}

// Checks that the page's picture (the probe's picture()) equals the replay's
// shot of that name in dir.
export async function checkShot(check, picture, dir, name) {
  const found = differences(await picture(), shot(dir, name));
  check(found === 'equal', `${name}: the page equals the replay (${found})`);
}

// The page's canvas as W x H pixels, 3 bytes each: the centre of each block
// its backing store enlarges a pixel of the picture to.
export async function canvasRgb(page) {
  const data = await page.evaluate(([w, h]) => {
    const view = document.getElementById('screen');
    const rgba = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
    const sx = view.width / w, sy = view.height / h;
    let s = '';
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        const i = 4 * (Math.floor((y + 0.5) * sy) * view.width + Math.floor((x + 0.5) * sx));
        s += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
      }
    }
    return s;
  }, [W, H]);
  return Buffer.from(data, 'latin1');
}

// The page as a person sees it, in device pixels: { width, height, rgb(x, y) }.
export async function screenPixels(page) {
  const png = (await page.screenshot()).toString('base64');
  const { width, height, data } = await page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = c.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const rgba = ctx.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < rgba.length; i += 4) s += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: c.width, height: c.height, data: s };
  }, png);
  const bytes = Buffer.from(data, 'latin1');
  return { width, height, rgb: (x, y) => bytes.readUIntBE(3 * (y * width + x), 3) };
}

// The test's arguments, named in its usage line; a missing one stops it.
export function testArgs(testName, ...names) {
  const args = process.argv.slice(2, 2 + names.length);
  if (args.length < names.length || args.some((a) => !a)) {
    console.error(`usage: node ${testName} ${names.join(' ')}`);
    process.exit(2);
  }
  return args;
}

// The words of a key script, without its comments.
export function scriptTokens(script) {
  return script.replace(/#.*$/gm, '').split(/\s+/).filter(Boolean);
}

// What a test of the whole visit starts with: its arguments, a work folder,
// the checks, the visit's script and the replay's run of it.
export function startVisit(testName, workPrefix) {
  const [webDir, replayBin] = testArgs(testName, 'WEB_DIR', 'REPLAY_BIN');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), workPrefix));
  const { check, failures } = checker();
  const replay = replayer(replayBin, work);
  const script = visitScript(replay, work);
  const reference = replay(script);
  check(reference.status === 0, `the replay plays the script to Exit (status ${reference.status})`);
  return { webDir, work, check, failures, replay, script, reference };
}

// The end of a page test: the work folder stays only for a failed check.
export function finish(work, failures) {
  if (failures === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`files kept in ${work}`);
  process.exit(failures === 0 ? 0 : 1);
}
