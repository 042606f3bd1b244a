// The page by touch alone on a phone (390x844, touch, pixel ratio 3): the
// visit of the keyboard test tapped on the key pad and the picture, in
// portrait and then in landscape, against the replay driver; at every shot
// the page's picture must equal the replay's, pixel for pixel. Also the
// pad's keys against the keyboard's codes, their colours in each palette,
// the layout in both orientations and a held arrow's repeat.
//
// Usage: node pad_test.mjs WEB_DIR REPLAY_BIN
import { collectErrors, countTimers, launch, padKey, pageProbe, pageUrl, serve } from '../../tools/web/browser.mjs';
import { CLOCK, PALETTE, canvasRgb, checkShot, differences, finish, scriptTokens, shot, startVisit } from './visit.mjs';

const { webDir, work, check, failures, replay, script, reference } = startVisit('pad_test.mjs', 'tint-pad-');

// Every key of the pad: its name, the key that sends the same from a
// keyboard, the codes both send, and the colour a colour key shows.
const PAD_KEYS = [
  ['K', 'K', [75], PALETTE[0]], ['B', 'B', [66], PALETTE[1]], ['G', 'G', [71], PALETTE[2]],
  ['Y', 'Y', [89], PALETTE[14]], ['R', 'R', [82], PALETTE[4]], ['W', 'W', [87], PALETTE[15]],
  ['M', 'M', [77], PALETTE[5]], ['C', 'C', [67], PALETTE[3]],
  ['I', 'I', [73]], ['S', 'S', [83]], ['E', 'E', [69]], ['P', 'P', [80]], ['D', 'D', [68]], ['N', 'N', [78]],
  ['3', '3', [51]], ['4', '4', [52]], ['5', '5', [53]], ['6', '6', [54]], ['7', '7', [55]], ['8', '8', [56]],
  ['Left', 'ArrowLeft', [0, 75]], ['Right', 'ArrowRight', [0, 77]], ['Enter', 'Enter', [13]], ['Esc', 'Escape', [27]],
];
const PAD_NAMES = { '<ENTER>': 'Enter', '<ESC>': 'Esc', '<LEFT>': 'Left', '<RIGHT>': 'Right' };
const PORTRAIT = { width: 390, height: 844 }, LANDSCAPE = { width: 844, height: 390 };
// A phone's notch and home bar, on the side they take in each orientation.
const INSETS = {
  portrait: { top: 47, bottom: 34, left: 0, right: 0 },
  landscape: { top: 0, bottom: 21, left: 47, right: 47 },
};

const server = await serve(webDir);
const browser = await launch();
try {
  const phone = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const url = pageUrl(server, `?clock=${CLOCK}`);
  const open = async () => {
    const page = await phone.newPage();
    const cdp = await phone.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS.portrait });
    await page.addInitScript(countTimers);
    await page.goto(url);
    const probe = pageProbe(page);
    await probe.idle();
    const keys = {};
    for (const [name] of PAD_KEYS) keys[name] = padKey(page, name);
    const tapPicture = () => page.tap('#screen');
    return { page, cdp, keys, tapPicture, ...probe };
  };

  const { page, cdp, keys, tapPicture, idle, picture } = await open();
  const errors = collectErrors(page);

  // The keys: one button each, found by the name it sends, sending what the
  // keyboard's key sends, the colour keys showing their colour.
  const seen = await page.evaluate(
    (table) => ({
      names: [...document.querySelectorAll('#pad > button')].map((b) => b.getAttribute('aria-label')),
      codes: tintpad.codes(),
      keyboard: table.map(([, key]) => tintpuzzler.codesFor({ key })),
      swatches: table.map(([name]) => {
        const s = document.querySelector(`#pad > button[aria-label="${name}"] .swatch`);
        return s ? getComputedStyle(s).backgroundColor : null;
      }),
    }),
    PAD_KEYS,
  );
  check(JSON.stringify(seen.names.slice().sort()) === JSON.stringify(PAD_KEYS.map((k) => k[0]).sort()),
    `the pad holds the game's keys and no other (${seen.names.join(' ')})`);
  const counts = await Promise.all(PAD_KEYS.map(([name]) => keys[name].count()));
  check(counts.every((n) => n === 1), `a screen reader finds each key by the name it sends (${counts})`);
  const rgb = (c) => `rgb(${c >> 16}, ${(c >> 8) & 255}, ${c & 255})`;
  const wrong = PAD_KEYS.map(([name, key, codes, colour], i) => {
    const got = [seen.codes[name], seen.keyboard[i], seen.swatches[i]];
    const want = [codes, codes, colour === undefined ? null : rgb(colour)];
    return JSON.stringify(got) === JSON.stringify(want) ? null : `${name}: ${JSON.stringify(got)}`;
  }).filter(Boolean);
  check(wrong.length === 0, `each key sends the keyboard's codes and shows its colour (${wrong.join('; ')})`);

  // In the other palette each colour key shows the colour its number has on
  // the picture (the title page has most of them); the tap sends no key.
  const swatchColours = () => page.evaluate(() => [...document.querySelectorAll('#pad .swatch')].map((s) =>
    [s.parentNode.getAttribute('aria-label'), getComputedStyle(s).backgroundColor]));
  const title = await picture();
  await page.tap('#palette');
  const drawn = await canvasRgb(page);
  const colourOf = {};
  title.forEach((n, i) => (colourOf[n] = rgb(drawn.readUIntBE(3 * i, 3))));
  const numberOf = Object.fromEntries(PAD_KEYS.map(([name, , , colour]) => [name, PALETTE.indexOf(colour)]));
  const onView = (await swatchColours()).filter(([name]) => numberOf[name] in colourOf);
  const unlike = onView.filter(([name, shown]) => shown !== colourOf[numberOf[name]]);
  check(onView.length >= 6 && unlike.length === 0 && differences(await picture(), title) === 'equal',
    `in the distinct palette the keys show the picture's colours (${onView.length} on view; ${unlike.join('; ')})`);
  await page.tap('#palette');
  const back = (await swatchColours()).filter(([name, shown]) => shown !== rgb(PALETTE[numberOf[name]]));
  check(back.length === 0, `and the game's own again when the palette comes round (${back.join('; ')})`);

  // Where everything is, in CSS pixels.
  const layout = () => page.evaluate(() => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.left, y: r.top, r: r.right, b: r.bottom, w: r.width, h: r.height };
    };
    return {
      screen: box(document.getElementById('screen')),
      pad: box(document.getElementById('pad')),
      keys: [...document.querySelectorAll('#pad > button')].map((b) => ({ name: b.getAttribute('aria-label'), ...box(b) })),
      controls: [...document.querySelectorAll('#controls > *')].filter((b) => b.offsetParent).map(box),
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    };
  });
  const near = (a, b) => Math.abs(a - b) <= 1;
  const overlap = (a, b) => a.x < b.r && b.x < a.r && a.y < b.b && b.y < a.b;
  const checkLayout = async (orientation) => {
    const { width, height } = orientation === 'portrait' ? PORTRAIT : LANDSCAPE;
    const inset = INSETS[orientation];
    const [w, h] = [width - inset.left - inset.right, height - inset.top - inset.bottom];
    await page.waitForFunction(([w, h]) => innerWidth === w && innerHeight === h, [width, height]);
    // The picture is placed when the browser next lays out the page.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const at = await layout();
    const s = at.screen;
    // The picture's box is the canvas; it fills the side the pad leaves and keeps 4:3.
    const fits = orientation === 'portrait'
      ? near(s.x, inset.left) && near(s.y, inset.top) && near(s.w, w) && near(s.h, (w * 3) / 4) && at.pad.y >= s.b - 0.5
      : near(s.x, inset.left) && near(s.y, inset.top) && near(s.h, h) && near(s.w, (h * 4) / 3) && at.pad.x >= s.r - 0.5;
    check(fits, `${orientation}: the 4:3 picture as large as the screen allows, the pad ${orientation === 'portrait' ? 'below' : 'beside'} it ` +
      `(picture ${s.w}x${s.h} at ${s.x},${s.y}; pad at ${at.pad.x},${at.pad.y})`);
    const bad = at.keys.filter((k) =>
      k.w < 44 || k.h < 44 || k.x < inset.left || k.y < inset.top || k.r > width - inset.right || k.b > height - inset.bottom ||
      overlap(k, s) || at.controls.some((c) => overlap(k, c)));
    check(at.keys.length === PAD_KEYS.length && bad.length === 0,
      `${orientation}: every key at least 44 px, inside the safe area, clear of the picture and the controls ` +
      `(${bad.map((k) => `${k.name} ${k.w}x${k.h} at ${k.x},${k.y}`).join('; ')})`);
    check(at.scroll[0] <= width && at.scroll[1] <= height, `${orientation}: nothing to scroll (${at.scroll})`);
  };

  // Shown by default under a finger; the control hides it and gives the
  // picture's area the whole screen, and shows it again.
  check(await page.isVisible('#pad'), 'under a finger the pad is shown');
  await page.tap('#padToggle');
  check(!(await page.isVisible('#pad')), 'its control hides it');
  await page.waitForFunction(() => document.getElementById('stage').clientHeight === innerHeight);
  await page.tap('#padToggle');
  check(await page.isVisible('#pad'), 'and shows it again');
  await checkLayout('portrait');

  // The visit by taps alone. F-keys have no button and mean nothing where
  // the script types them; the title's key is a tap on the picture.
  const tokens = scriptTokens(script);
  let compared = 0, lastShot = '';
  const compare = async (name) => {
    await idle();
    await checkShot(check, picture, reference.dir, name);
    compared++;
  };
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t === '@shot') {
      lastShot = tokens[++i];
      if (lastShot === 'menu-again') {
        // Turned on its side mid-game.
        await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS.landscape });
        await page.setViewportSize(LANDSCAPE);
        await checkLayout('landscape');
      }
      await compare(lastShot);
      if (lastShot === 'menu' || lastShot === 'settings') {
        // Space means nothing here: a tap on the picture changes nothing.
        const before = await picture();
        const timers = await page.evaluate(() => window.timersStarted);
        await tapPicture();
        await page.waitForTimeout(lastShot === 'menu' ? 1000 : 100);
        await idle();
        check(differences(await picture(), before) === 'equal', `${lastShot}: a tap on the picture changes nothing`);
        if (lastShot === 'menu') {
          const after = await page.evaluate(() => window.timersStarted);
          check(after === timers, `waiting at the menu with the pad shown starts no timer (${after - timers} started)`);
        }
      }
    } else if (t === '<SPACE>' || (t === '<ENTER>' && lastShot === 'title')) {
      await tapPicture();
    } else if (/^<F\d+>$/.test(t)) {
      continue;
    } else if (t in PAD_NAMES) {
      await keys[PAD_NAMES[t]].tap();
    } else {
      for (const ch of t) await keys[ch].tap();
    }
  }
  await page.waitForFunction(() => tintpuzzler.ended());
  await checkShot(check, picture, reference.dir, 'exit');
  check(await page.isVisible('text=The game has ended.'), 'after Exit the page says the game has ended');
  const still = await page.evaluate(() => ({
    scale: visualViewport.scale, scroll: [scrollX, scrollY], selected: String(getSelection()),
  }));
  check(still.scale === 1 && still.scroll.join() === '0,0' && still.selected === '',
    `the taps neither zoomed, scrolled nor selected (${JSON.stringify(still)})`);
  console.log(`${compared + 1} pictures compared`);

  // Held, Left and Right repeat as a keyboard's do: one press each would
  // leave 5 colours and 5 positions, held they run to the ends.
  const held = replay('<SPACE> C C <LEFT> <LEFT> <ENTER> P <RIGHT> <RIGHT> <ENTER> @shot held');
  const second = await open();
  collectErrors(second.page, errors);
  const hold = async (name) => {
    const b = await second.keys[name].boundingBox();
    const point = { x: b.x + b.width / 2, y: b.y + b.height / 2 };
    await second.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await second.page.waitForTimeout(1200);
    await second.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  await second.tapPicture();
  await second.keys.C.tap();
  await second.keys.C.tap();
  await hold('Left');
  await second.keys.Enter.tap();
  await second.keys.P.tap();
  await hold('Right');
  await second.keys.Enter.tap();
  await second.page.waitForTimeout(300);
  await second.idle();
  const repeated = differences(await second.picture(), shot(held.dir, 'held'));
  check(repeated === 'equal', `held Left and Right repeat to the ends of their fields (${repeated})`);

  check(errors.length === 0, `no script errors on the page (${errors.join('; ')})`);
} finally {
  await browser.close();
  server.close();
}

finish(work, failures());
