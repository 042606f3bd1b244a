// The browser build against the replay driver: one key script typed into
// the page in headless Chromium and replayed by tintpuzzler-replay; at
// every shot the page's picture must equal the replay's, pixel for pixel.
// The winning row comes from a code breaker that plays the replay. On the
// board the page's palette control redraws the picture in the distinct
// palette, as the replay draws it with --palette distinct.
//
// Usage: node web_test.mjs WEB_DIR REPLAY_BIN
import path from 'node:path';

import { collectErrors, countTimers, launch, pageProbe, pageUrl, serve } from '../../tools/web/browser.mjs';
import { CLOCK, canvasRgb, checkShot, differences, finish, readPngRgb, scriptTokens, startVisit } from './visit.mjs';

const { webDir, work, check, failures, replay, script, reference } = startVisit('web_test.mjs', 'tint-web-');
const distinct = replay(script, ['--palette', 'distinct']);
check(distinct.status === 0, `the replay plays the script in the distinct palette too (status ${distinct.status})`);

// ---------------------------------------------------------------------------
// The page

const KEY_NAMES = {
  '<ENTER>': 'Enter', '<ESC>': 'Escape', '<SPACE>': 'Space', '<TAB>': 'Tab', '<BKSP>': 'Backspace',
  '<LEFT>': 'ArrowLeft', '<RIGHT>': 'ArrowRight', '<UP>': 'ArrowUp', '<DOWN>': 'ArrowDown',
  '<HOME>': 'Home', '<END>': 'End', '<PGUP>': 'PageUp', '<PGDN>': 'PageDown', '<INS>': 'Insert', '<DEL>': 'Delete',
};
for (let n = 1; n <= 10; n++) KEY_NAMES[`<F${n}>`] = `F${n}`;

const server = await serve(webDir);
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1000, height: 600 } });
  const errors = collectErrors(page);
  // Counts every timer the page starts, to see that a key wait starts none,
  // and the keys that the page's handler left to the browser.
  await page.addInitScript(countTimers);
  await page.addInitScript(() => {
    window.keysLeftToBrowser = [];
    window.addEventListener('load', () =>
      window.addEventListener('keydown', (e) => e.defaultPrevented || window.keysLeftToBrowser.push(e.key)));
  });
  await page.goto(pageUrl(server, `?clock=${CLOCK}`));
  const { idle, picture } = pageProbe(page);

  await idle();
  const title = await picture();
  // Under a mouse the page is as it was: the key pad hidden, with a small
  // control to show it, which gives the picture its whole window back.
  const padShown = () => page.isVisible('#pad > button >> nth=0');
  check(!(await padShown()) && (await page.isVisible('#padToggle')), 'under a mouse the key pad is hidden, its control shown');
  await page.click('#padToggle');
  check(await padShown(), 'the control shows the key pad');
  await page.click('#padToggle');
  check(!(await padShown()), 'and hides it again');
  const wholeWindow = await page.waitForFunction(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return r.left === 100 && r.top === 0 && r.width === 800 && r.height === 600;
  }, null, { timeout: 5000 }).then(() => true, () => false);
  check(wholeWindow, 'with the key pad hidden the picture has its whole window back, 800x600 in 1000x600');
  // Keys as the window has them: characters by what they type, the other
  // keys as 0 and a scan code, shortcuts and the keys no screen uses (Tab,
  // F5, F11, F12) left to the browser.
  const keyTable = [
    [{ key: 'a' }, [97]], [{ key: 'Y' }, [89]], [{ key: '7' }, [55]], [{ key: ' ' }, [32]],
    [{ key: 'é' }, [130]], [{ key: '£' }, [156]], [{ key: '€' }, null],
    [{ key: 'Enter' }, [13]], [{ key: 'Escape' }, [27]], [{ key: 'Backspace' }, [8]], [{ key: 'Tab' }, null],
    [{ key: 'ArrowUp' }, [0, 72]], [{ key: 'ArrowDown' }, [0, 80]], [{ key: 'ArrowLeft' }, [0, 75]],
    [{ key: 'ArrowRight' }, [0, 77]], [{ key: 'Home' }, [0, 71]], [{ key: 'End' }, [0, 79]],
    [{ key: 'PageUp' }, [0, 73]], [{ key: 'PageDown' }, [0, 81]], [{ key: 'Insert' }, [0, 82]],
    [{ key: 'Delete' }, [0, 83]], [{ key: 'F1' }, [0, 59]], [{ key: 'F5' }, null], [{ key: 'F10' }, [0, 68]],
    [{ key: 'F11' }, null], [{ key: 'F12' }, null], [{ key: 'Shift' }, null], [{ key: 'Dead' }, null],
    [{ key: 'c', ctrlKey: true }, null], [{ key: 'r', metaKey: true }, null], [{ key: 'x', altKey: true }, null],
    // A character code page 437 lacks types the US key at its place, a
    // character it has is the layout's own; AltGr's have no US key.
    [{ key: 'ы', code: 'KeyS' }, [115]], [{ key: 'Ы', code: 'KeyS', shiftKey: true }, [83]],
    [{ key: 'Ы', code: 'KeyS', modifierCapsLock: true }, [83]], [{ key: '№', code: 'Digit3', shiftKey: true }, [35]],
    [{ key: 'ы', code: 'IntlBackslash' }, null], [{ key: 'ы' }, null],
    [{ key: 'ä', code: 'Quote' }, [132]], [{ key: 'ß', code: 'Minus' }, [225]], [{ key: 'é', code: 'Digit2' }, [130]],
    [{ key: '€', code: 'KeyE', modifierAltGraph: true }, null],
  ];
  const mapped = await page.evaluate((events) => events.map((e) => tintpuzzler.codesFor(e)), keyTable.map((k) => k[0]));
  const wrongKeys = keyTable
    .map(([event, want], i) => [event, want, mapped[i]])
    .filter(([, want, got]) => JSON.stringify(got) !== JSON.stringify(want))
    .map(([event, , got]) => `${JSON.stringify(event)} gave ${JSON.stringify(got)}`);
  check(wrongKeys.length === 0, `key events map to the window's key codes (${wrongKeys.join('; ')})`);

  // The picture in the other palette: redrawn at once, no key needed, in the
  // replay's colours for it, over the same colour numbers; the game, which
  // gets no key from the control, carries on.
  async function otherPalette(name) {
    const numbers = await picture();
    const frames = await page.evaluate(() => tintpuzzler.frames());
    await page.click('#palette');
    const redrawn = await page.evaluate((n) => tintpuzzler.frames() > n, frames);
    const label = await page.textContent('#palette');
    const drawn = await canvasRgb(page);
    const classicPng = readPngRgb(path.join(reference.dir, `${name}.png`));
    check(redrawn && label === 'distinct' && drawn.equals(readPngRgb(path.join(distinct.dir, `${name}.png`))) &&
      !drawn.equals(classicPng), `${name}: the palette control redraws it at once as the replay draws it with --palette distinct (${label})`);
    check(differences(await picture(), numbers) === 'equal', `${name}: the same colour numbers under both palettes`);
    for (let n = 0; n < 10 && (await page.textContent('#palette')) !== 'classic'; n++) await page.click('#palette');
    check((await canvasRgb(page)).equals(classicPng), `${name}: the control comes round to the game's own colours`);
  }

  const tokens = scriptTokens(script);
  let compared = 0;
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t === '@shot') {
      const name = tokens[++i];
      await idle();
      await checkShot(check, picture, reference.dir, name);
      compared++;
      if (name === 'three-rows') await otherPalette(name);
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
  await checkShot(check, picture, reference.dir, 'exit');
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

finish(work, failures());
