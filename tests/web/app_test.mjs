// The page as an app, in headless Chromium with a profile on disk: what the
// manifest names, Chromium's own verdict that the page can be installed, the
// game started from the worker's files with the network gone, and a new build
// that takes over as a whole set.
//
// Usage: node app_test.mjs WEB_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { collectErrors, launchPersistent, pageProbe, serve } from '../../tools/web/browser.mjs';
import { stamp } from '../../platform/web/stamp.mjs';
import { CLOCK, checker, finish, testArgs } from './visit.mjs';

const [webDir] = testArgs('app_test.mjs', 'WEB_DIR');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tint-app-'));
// A copy, so that a rebuild can be made in it.
const site = path.join(work, 'site');
fs.cpSync(webDir, site, { recursive: true });

const { check, failures } = checker();

function pngSize(file) {
  const data = fs.readFileSync(file);
  return data.toString('latin1', 12, 16) === 'IHDR' ? [data.readUInt32BE(16), data.readUInt32BE(20)] : null;
}

// A rebuild with another wasm: the same program with one more custom section
// (id 0, its size, its name), as a new compiler would leave different bytes.
function rebuild() {
  const wasm = path.join(site, 'tintpuzzler.wasm');
  const name = Buffer.from('rebuilt');
  const section = Buffer.concat([Buffer.from([0, name.length + 1, name.length]), name]);
  fs.writeFileSync(wasm, Buffer.concat([fs.readFileSync(wasm), section]));
  return stamp(site);
}

const token = () => fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const BUILD = "([0-9a-f]+)"/)[1];

// The worker belongs to the address, so the server comes back on the same port.
let server = await serve(site);
const port = server.address().port;
const context = await launchPersistent(path.join(work, 'profile'), { viewport: { width: 800, height: 600 } });

async function networkOff() {
  await context.setOffline(true);
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}
async function networkOn() {
  server = await serve(site, port);
  await context.setOffline(false);
}

try {
  const page = context.pages()[0] || (await context.newPage());
  const errors = collectErrors(page);
  let responses = [];
  page.on('response', (r) => responses.push(r));

  const { idle, picture } = pageProbe(page);
  // One visit to the menu: the title page, Enter, the menu.
  async function visit(query = '') {
    responses = [];
    await page.goto(`http://127.0.0.1:${port}/?clock=${CLOCK}${query}`);
    await idle();
    const title = await picture();
    await page.keyboard.press('Enter');
    await idle();
    return [title, await picture()];
  }
  // Which build the script and the wasm of the last visit came from, and
  // whether the worker gave every file.
  function used() {
    const build = (file) => {
      const r = responses.find((x) => new URL(x.url()).pathname === `/${file}`);
      return r ? new URL(r.url()).searchParams.get('v') : 'none';
    };
    return { js: build('tintpuzzler.js'), wasm: build('tintpuzzler.wasm'), viaWorker: responses.every((r) => r.fromServiceWorker()) };
  }
  // The sets the worker keeps, each with how many of the build's files it
  // holds (looked up, not opened: opening a set the worker is deleting would
  // make it anew).
  const kept = () => page.evaluate(async (files) => {
    const names = await caches.keys();
    return Promise.all(names.map(async (cacheName) =>
      [cacheName, (await Promise.all(files.map((f) => caches.match(f, { cacheName })))).filter(Boolean).length]));
  }, JSON.parse(fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const FILES = (.*);/)[1]));

  // First visit, with the network: the worker takes the page and keeps the set.
  const first = token();
  const [title, menu] = await visit();
  check(used().js === first && used().wasm === first, `the script and the wasm are build ${first}'s (${JSON.stringify(used())})`);
  await page.waitForFunction(() => navigator.serviceWorker.controller);
  const files = fs.readdirSync(site).filter((n) => n !== 'sw.js').length;
  check(JSON.stringify(await kept()) === JSON.stringify([[`tintpuzzler-${first}`, files]]),
    `the worker keeps the build's ${files} files as one set (${JSON.stringify(await kept())})`);

  // Waiting at the menu, nothing goes through the worker.
  const before = responses.length;
  await page.waitForTimeout(1000);
  check(responses.length === before, `waiting at the menu asks for no file (${responses.length - before} asked)`);

  // Installable, as the browser sees it, with the manifest's promises kept.
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `Chromium finds the page installable (${JSON.stringify(installabilityErrors)})`);
  const { url: manifestUrl, errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  check(manifestUrl.endsWith('/manifest.webmanifest') && manifestErrors.length === 0,
    `the manifest is found and read without errors (${manifestUrl} ${JSON.stringify(manifestErrors)})`);
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  check(manifest.name === 'Tintpuzzler' && manifest.short_name === 'Tintpuzzler' &&
    ['standalone', 'fullscreen'].includes(manifest.display) && manifest.background_color === '#000000',
  `the manifest names the game, shows it as an app, on black (${manifest.display}, ${manifest.background_color})`);
  const icons = manifest.icons.map((i) => `${i.sizes} ${JSON.stringify(pngSize(path.join(site, i.src)))}`);
  check(icons.join() === '192x192 [192,192],512x512 [512,512]', `its icons are the game's at 192 and 512 pixels (${icons})`);
  const tab = await page.evaluate(async () => {
    const r = await fetch(document.querySelector('link[rel=icon]').href);
    return `${r.status} ${r.headers.get('content-type')}`;
  });
  check(tab === '200 image/png', `the tab's icon is a picture of the page's (${tab})`);

  // Network gone: the same game from the kept files.
  await networkOff();
  const [offTitle, offMenu] = await visit();
  check(offTitle.equals(title) && offMenu.equals(menu), 'without a network the game starts and runs to its menu');
  check(used().viaWorker && used().js === first && used().wasm === first, `every file came from the kept set (${JSON.stringify(used())})`);
  const [paletteTitle, paletteMenu] = await visit('&palette=distinct');
  const palette = await page.textContent('#palette');
  check(paletteTitle.equals(title) && paletteMenu.equals(menu) && palette === 'distinct',
    `without a network the page's address still chooses the palette (${palette})`);
  const other = await context.newPage();
  const pages = [];
  for (const name of fs.readdirSync(site).filter((n) => n.endsWith('.html'))) {
    const r = await other.goto(`http://127.0.0.1:${port}/${name}`);
    pages.push(`${name} ${r.status()} ${r.fromServiceWorker()}`);
  }
  await other.close();
  check(pages.every((p) => p.endsWith(' 200 true')), `every page of the folder opens from the kept set (${pages.join(', ')})`);

  // A new build with the network back: the next visit is the new set, and the
  // worker keeps it alone in place of the old.
  check(stamp(site) === first, 'the same files stamped again are the same build');
  const second = rebuild();
  check(second !== first, `another wasm makes another build (${first} to ${second})`);
  await networkOn();
  const [newTitle, newMenu] = await visit();
  check(used().js === second && used().wasm === second, `the next visit is build ${second}, script and wasm (${JSON.stringify(used())})`);
  check(newTitle.equals(title) && newMenu.equals(menu), 'the new build runs to its menu');
  const deadline = Date.now() + 30000;
  let sets;
  while ((sets = await kept()).length !== 1 || sets[0][0] !== `tintpuzzler-${second}`) {
    if (Date.now() > deadline) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  check(JSON.stringify(sets) === JSON.stringify([[`tintpuzzler-${second}`, files]]),
    `the new set has replaced the old (${JSON.stringify(sets)})`);

  await networkOff();
  await visit();
  check(used().viaWorker && used().js === second && used().wasm === second,
    `without a network again, the new set is what starts (${JSON.stringify(used())})`);
  check(errors.length === 0, `no script errors on the page (${errors.join('; ')})`);
} finally {
  await context.close();
  server.close();
}

finish(work, failures());
