// Marks one build of the page, last step of make web: a token made from
// every file of the folder, the scripts and wasm asked for with it by every
// HTML page there, and the worker (sw.js) that keeps exactly this set. Run
// again over a folder whose files changed, it gives the new token in place of
// the old.
//
// Usage: node stamp.mjs WEB_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const WORKER = 'sw.js';
// What must come from one build together: a new script never meets an old wasm.
const WITH_TOKEN = new Set(['.js', '.wasm', '.css']);
const REFERENCE = /((?:src|href)=")([^"?#:]+?)(?:\?v=[0-9a-f]*)?"/g;

// Returns the token.
export function stamp(dir) {
  const names = fs.readdirSync(dir)
    .filter((name) => name !== WORKER && fs.statSync(path.join(dir, name)).isFile())
    .sort();
  const tokened = new Set(names.filter((name) => WITH_TOKEN.has(path.extname(name))));
  // The pages as they were before any token, so the token depends on the files alone.
  const pages = new Map(names.filter((name) => path.extname(name) === '.html').map((name) => [name,
    fs.readFileSync(path.join(dir, name), 'utf8')
      .replace(REFERENCE, (all, attr, file) => (tokened.has(file) ? `${attr}${file}"` : all))]));
  const hash = crypto.createHash('sha256');
  for (const name of names) {
    const data = pages.has(name) ? Buffer.from(pages.get(name)) : fs.readFileSync(path.join(dir, name));
    hash.update(`${name}\0${data.length}\0`);
    hash.update(data);
  }
  const token = hash.digest('hex').slice(0, 16);
  const address = (name) => (tokened.has(name) ? `${name}?v=${token}` : name);
  for (const [name, page] of pages) {
    fs.writeFileSync(path.join(dir, name),
      page.replace(REFERENCE, (all, attr, file) => (tokened.has(file) ? `${attr}${address(file)}"` : all)));
  }
  const template = fs.readFileSync(fileURLToPath(new URL(WORKER, import.meta.url)), 'utf8');
  fs.writeFileSync(path.join(dir, WORKER), template
    .replace("'@BUILD@'", JSON.stringify(token))
    .replace("'@FILES@'", JSON.stringify(names.map(address))));
  return token;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node stamp.mjs WEB_DIR');
    process.exit(2);
  }
  console.log(`${dir}: build ${stamp(dir)}`);
}
