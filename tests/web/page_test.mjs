// What the page says and leaves alone, around the game: the picture's place
// and sharpness at several sizes with the page's controls never on it, the
// line while the files load, the reason when it cannot start, the manual,
// the keys left to the browser, the palette as the control, the address and
// the browser's storage choose it, and nothing of the game behind the notice
// after Exit.
//
// Usage: node page_test.mjs WEB_DIR
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { collectErrors, launch, pageProbe, pageUrl, serve } from '../../tools/web/browser.mjs';
import { H, PALETTE, W, canvasRgb, checker, screenPixels, testArgs } from './visit.mjs';

const [webDir] = testArgs('page_test.mjs', 'WEB_DIR');
const manualText = fs.readFileSync(fileURLToPath(new URL('../../TINTPUZL.DOC', import.meta.url)), 'utf8');

const { check, failures } = checker();

const server = await serve(webDir);
const url = pageUrl(server);
const browser = await launch();

// A page of its own, with its script errors and console errors collected.
async function open(options, address = url) {
  const page = await browser.newPage(options);
  const errors = collectErrors(page);
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  if (address) await page.goto(address);
  return { page, errors };
}
const ready = (page) => pageProbe(page).idle();
const picture = (page) => pageProbe(page).picture();
const rect = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());

try {
  // Where the picture goes: 4:3, as large as the page's controls leave it,
  // and never under them (at 4:3 and taller the controls get a strip).
  // On a touch screen the key pad takes its share first.
  const sizes = [
    [1000, 600, 1], [700, 300, 2], [800, 600, 1], [640, 480, 2], [1280, 720, 1], [390, 844, 3], [844, 390, 3],
    [390, 844, 3, 'touch'], [844, 390, 3, 'touch'], [1024, 768, 2, 'touch'], [768, 1024, 2, 'touch'],
  ];
  const apart = (a, b) => a.left >= b.right || a.right <= b.left || a.top >= b.bottom || a.bottom <= b.top;
  for (const [vw, vh, ratio, touch] of sizes) {
    const { page, errors } = await open({ viewport: { width: vw, height: vh }, deviceScaleFactor: ratio, hasTouch: !!touch, isMobile: !!touch });
    await ready(page);
    const at = `at ${vw}x${vh}, pixel ratio ${ratio}${touch ? ', touch' : ''},`;
    const pic = await rect(page, '#screen');
    const bar = await rect(page, '#controls');
    check(apart(bar, pic), `${at} the page's controls are beside the picture, not on it`);
    const pad = await rect(page, '#pad');
    if (touch) check(pad.width > 0 && apart(pic, pad), `${at} the key pad is shown, beside the picture`);
    const fullWidth = touch ? pic.width : Math.min(vw, (vh * 4) / 3);
    check(Math.abs(pic.width * 3 - pic.height * 4) <= 4 / ratio && pic.width >= 0.9 * fullWidth &&
      pic.left >= 0 && pic.top >= 0 && pic.right <= vw && pic.bottom <= vh,
    `${at} the picture is 4:3 and nearly as large as the view allows (${pic.width}x${pic.height})`);
    if (!touch && vw * 3 > vh * 4 + 300 && vh <= 600) {
      // Wide enough for the controls in the bars beside the picture: the
      // window's own box, and the palette colours wherever a pixel's
      // neighbours share its colour (nothing to blend there).
      check(pic.height === vh && pic.left === (vw - (vh * 4) / 3) / 2,
        `${at} the picture takes the whole height, centred (${JSON.stringify(pic)})`);
      const shot = await screenPixels(page);
      const numbers = await picture(page);
      const box = { x: pic.left * ratio, y: pic.top * ratio, w: pic.width * ratio, h: pic.height * ratio };
      let barsBlack = true;
      for (let y = 0; y < shot.height; y += 7) for (const x of [0, box.x - 1]) barsBlack &&= shot.rgb(x, y) === 0;
      let wrong = 0, sampled = 0;
      for (let sy = 1; sy < H - 1; sy++) {
        for (let sx = 1; sx < W - 1; sx++) {
          const n = numbers[sy * W + sx];
          let uniform = true;
          for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) uniform &&= numbers[(sy + dy) * W + sx + dx] === n;
          if (!uniform) continue;
          sampled++;
          const x = box.x + Math.floor(((sx + 0.5) * box.w) / W), y = box.y + Math.floor(((sy + 0.5) * box.h) / H);
          if (shot.rgb(x, y) !== PALETTE[n]) wrong++;
        }
      }
      check(shot.width === vw * ratio && barsBlack, `${at} the bars beside the picture are black`);
      check(sampled > 100000 && wrong === 0, `${at} the screen shows the palette colours (${wrong} of ${sampled} pixels wrong)`);
    }
    check(errors.length === 0, `${at} no errors (${errors.join('; ')})`);
    await page.close();
  }

  // While the files load, a line says so; it goes with the first frame.
  {
    const { page, errors } = await open({}, null);
    let release;
    const held = new Promise((r) => (release = r));
    await page.route(/tintpuzzler\.wasm/, async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(url);
    await page.waitForTimeout(300);
    check(/Loading/.test(await page.textContent('#says')) && (await page.isVisible('#says')),
      'while the wasm loads, the page says so');
    release();
    await ready(page);
    check(!(await page.isVisible('#says')), 'the line goes once the title page shows');
    check(errors.length === 0, `no errors while loading (${errors.join('; ')})`);
    await page.close();
  }

  // Where it cannot start, the page says why and starts nothing it cannot run.
  {
    const file = `file://${path.resolve(webDir, 'index.html')}`;
    const { page, errors } = await open({}, file);
    await page.waitForLoadState('load');
    const said = await page.textContent('#says');
    check(/from a file/.test(said) && /web server/.test(said) && (await page.isVisible('#says')),
      `from file:// the page says why it cannot start (${said})`);
    check(errors.length === 0, `from file://, no errors in the console (${errors.join('; ')})`);
    await page.close();
  }
  {
    const { page, errors } = await open({}, null);
    await page.addInitScript(() => delete window.WebAssembly);
    const fetched = [];
    page.on('request', (r) => fetched.push(path.basename(new URL(r.url()).pathname)));
    await page.goto(url);
    await page.waitForLoadState('load');
    const said = await page.textContent('#says');
    check(/does not run WebAssembly/.test(said), `without WebAssembly the page says why it cannot start (${said})`);
    const ran = await page.evaluate(() => typeof Module !== 'undefined');
    check(!ran && !fetched.includes('tintpuzzler.wasm') && errors.length === 0,
      `without WebAssembly, the program is neither run nor its wasm fetched, and no errors (${fetched}; ${errors.join('; ')})`);
    await page.close();
  }

  {
    const { page } = await open({}, null);
    await page.route(/tintpuzzler\.wasm/, (route) => route.fulfill({ status: 404 }));
    await page.goto(url);
    const said = await page.waitForFunction(() => /could not start/.test(document.getElementById('says').textContent), null,
      { timeout: 10000 }).then(() => true, () => false);
    check(said, 'without its wasm the page says the game could not start');
    await page.close();
  }

  // The palette: the game's own unless the control, the address or the
  // browser's storage chooses another; only the colours change, never the
  // colour numbers.
  {
    const context = await browser.newContext({ viewport: { width: 1000, height: 600 } });
    const page = await context.newPage();
    const errors = collectErrors(page);
    const numbers = () => picture(page);
    const label = () => page.textContent('#palette');
    await page.goto(url);
    await ready(page);
    const title = await numbers();
    const classic = await canvasRgb(page);
    let wrong = 0;
    for (let i = 0; i < W * H; i++) wrong += classic.readUIntBE(3 * i, 3) !== PALETTE[title[i]];
    check((await label()) === 'classic' && wrong === 0,
      `with nothing chosen the page draws in the game's own colours (${await label()}, ${wrong} pixels wrong)`);

    await page.click('#palette');
    const distinct = await canvasRgb(page);
    // One colour for each colour number, some of them new.
    const colourOf = new Map();
    let mixed = 0;
    for (let i = 0; i < W * H; i++) {
      const c = distinct.readUIntBE(3 * i, 3);
      if (!colourOf.has(title[i])) colourOf.set(title[i], c);
      mixed += colourOf.get(title[i]) !== c;
    }
    const changed = [...colourOf].filter(([n, c]) => PALETTE[n] !== c).map(([n]) => n);
    check((await label()) === 'distinct' && mixed === 0 && changed.length > 0 && (await numbers()).equals(title),
      `the control draws the same colour numbers in other colours, one for each (numbers ${changed} changed colour)`);
    await page.reload();
    await ready(page);
    check((await label()) === 'distinct' && (await canvasRgb(page)).equals(distinct), 'the choice outlasts a reload');

    // What the browser keeps, the page's address, and the palette drawn; the
    // address chooses for that visit only.
    const cases = [
      [null, '', classic], ['distinct', '', distinct], ['classic', '', classic], ['distinct', '?palette=classic', classic],
      [null, '?palette=distinct', distinct], ['classic', '?palette=distinct', distinct], ['no-such', '', classic],
      ['', '', classic], [null, '?palette=no-such', classic], ['distinct', '?palette=no-such', distinct],
      ['no-such', '?palette=distinct', distinct], [null, '?palette=Distinct', classic],
    ];
    const wrongCases = [];
    for (const [stored, address, want] of cases) {
      await page.evaluate((v) => (v === null ? localStorage.removeItem('tintpuzzler.palette') : localStorage.setItem('tintpuzzler.palette', v)), stored);
      await page.goto(url + address);
      await ready(page);
      const kept = await page.evaluate(() => localStorage.getItem('tintpuzzler.palette'));
      if (!(await canvasRgb(page)).equals(want) || kept !== stored) wrongCases.push(`${stored} ${address}: ${await label()}, kept ${kept}`);
    }
    check(wrongCases.length === 0, `the address, else a palette kept, else the game's own; an unknown name is ignored (${wrongCases.join('; ')})`);
    check(errors.length === 0, `no errors choosing palettes (${errors.join('; ')})`);
    await context.close();
  }
  // A browser that refuses its storage still plays, and the control still cycles.
  {
    const { page, errors } = await open({}, null);
    await page.addInitScript(() => Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The storage is off.', 'SecurityError');
      },
    }));
    await page.goto(url);
    await ready(page);
    await page.click('#palette');
    const label = await page.textContent('#palette');
    check(label === 'distinct' && errors.length === 0, `without storage the page plays and the palette cycles (${label}; ${errors.join('; ')})`);
    await page.close();
  }

  // The manual, the keys left to the browser, full screen, the end.
  {
    const { page, errors } = await open({ viewport: { width: 1000, height: 600 } });
    await ready(page);
    const title = await picture(page);
    const [manual] = await Promise.all([page.waitForEvent('popup'), page.getByRole('link', { name: 'How to play' }).click()]);
    await manual.waitForLoadState();
    check((await manual.textContent('#manual')) === manualText, 'How to play opens the manual, word for word');
    check(await manual.getByRole('link', { name: 'Back to the game' }).isVisible(), 'the manual leads back to the game');
    await manual.close();

    // Tab reaches the page's controls and Enter is then theirs: the title
    // page, which any key leaves, stays.
    await page.focus('#screen');
    await page.keyboard.press('Tab');  // the key pad's control
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement.textContent);
    const [again] = await Promise.all([page.waitForEvent('popup'), page.keyboard.press('Enter')]);
    await again.close();
    await page.waitForTimeout(200);
    const still = await picture(page);
    check(focused === 'How to play' && still.equals(title), `Tab reaches How to play and Enter opens it, not the game (${focused})`);
    // The manual gave the keys back to the game; from there the palette's
    // control is the fourth: Enter and Space are its own, and the focus
    // stays on it for the next press.
    for (let n = 0; n < 4; n++) await page.keyboard.press('Tab');
    const pressed = [];
    for (const key of ['Enter', ' ']) {
      await page.keyboard.press(key);
      pressed.push(await page.evaluate(() => `${document.activeElement.id} ${document.activeElement.textContent}`));
    }
    await page.waitForTimeout(200);
    const unmoved = await picture(page);
    check(JSON.stringify(pressed) === JSON.stringify(['palette distinct', 'palette classic']) && unmoved.equals(title),
      `Tab reaches the palette's control, whose Enter and Space cycle the palettes, not the game's (${pressed})`);

    const full = page.locator('#full');
    const before = await full.textContent();
    await full.click();
    const says = (text) => page.waitForFunction(([text]) => document.getElementById('full').textContent === text, [text],
      { timeout: 5000 }).then(() => true, () => false);
    const during = (await page.waitForFunction(() => document.fullscreenElement !== null)) && (await says('Leave full screen'));
    await page.keyboard.press('Alt+Enter');
    const after = (await page.waitForFunction(() => document.fullscreenElement === null)) && (await says('Full screen'));
    check(before === 'Full screen' && during && after, 'the full-screen button says which way it toggles');

    // After Exit, nothing of the last picture (its text cursor) behind the notice.
    await page.focus('#screen');
    await page.keyboard.press('Enter');
    await ready(page);
    await page.keyboard.press('e');
    await page.waitForFunction(() => tintpuzzler.ended());
    // Nor does a change of palette then bring it back.
    await page.evaluate(() => document.getElementById('palette').click());
    const shot = await screenPixels(page);
    let lit = 0;
    for (let y = 0; y < 100; y++) for (let x = 0; x < shot.width; x++) lit += shot.rgb(x, y) !== 0;
    check(lit === 0, `after Exit the page is black above the notice, whatever the palette (${lit} pixels lit)`);
    await page.click('#again');
    await ready(page);
    check(await page.isVisible('#screen'), 'Play again shows the picture again');
    check(errors.length === 0, `no errors (${errors.join('; ')})`);
    await page.close();
  }

  {
    // A layout with no Latin letters plays by the keys' places: at the menu
    // the S key's Cyrillic letter starts the game as S does.
    const startsWith = async (press) => {
      const { page, errors } = await open({ viewport: { width: 800, height: 600 } });
      await ready(page);
      await page.focus('#screen');
      await page.keyboard.press('Enter');
      await ready(page);
      const menu = await picture(page);
      await press(page);
      await ready(page);
      const after = await picture(page);
      check(errors.length === 0, `no errors (${errors.join('; ')})`);
      await page.close();
      return [menu, after];
    };
    const [menu, cyrillic] = await startsWith((page) => page.evaluate(() =>
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ы', code: 'KeyS', bubbles: true, cancelable: true }))));
    const [, latin] = await startsWith((page) => page.keyboard.press('s'));
    check(!cyrillic.equals(menu) && cyrillic.equals(latin), 'at the menu the Cyrillic letter of the S key starts the game');
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures() === 0 ? 0 : 1);
