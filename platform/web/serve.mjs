// A static server for the built page, on 127.0.0.1 only: `make serve`, and
// the page under test and benchmark.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// The path a request names inside the folder, or null when its address
// cannot name a file: not a path, a malformed escape, a NUL, a step up.
function requestedName(url) {
  if (!url.startsWith('/')) return null;
  let name;
  try {
    name = decodeURIComponent(url.replace(/[?#].*$/s, ''));
  } catch {
    return null;
  }
  if (name.includes('\0') || name.split('/').includes('..')) return null;
  return name.endsWith('/') ? name + 'index.html' : name;
}

// The file's real path when it is a file whose real path lies in the folder's
// own, so that no link inside the folder shows anything outside it.
async function servedFile(root, name) {
  try {
    const realRoot = await fs.realpath(root);
    const real = await fs.realpath(path.join(realRoot, name));
    if (!real.startsWith(realRoot + path.sep)) return null;
    return (await fs.stat(real)).isFile() ? real : null;
  } catch {
    return null;
  }
}

function refuse(res, status, headers = {}) {
  res.writeHead(status, headers);
  res.end();
}

async function answer(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    refuse(res, 405, { allow: 'GET, HEAD' });
    return;
  }
  const name = requestedName(req.url);
  if (name === null) {
    refuse(res, 400);
    return;
  }
  const type = TYPES[path.extname(name)];
  const file = type && (await servedFile(root, name));
  // The file may go between the look and the read, like any missing file.
  const data = file && (await fs.readFile(file).catch(() => null));
  if (!data) {
    refuse(res, 404);
    return;
  }
  res.writeHead(200, { 'content-type': type, 'content-length': data.length, 'cache-control': 'no-store' });
  res.end(req.method === 'HEAD' ? undefined : data);
}

// Serves the files of one folder, nothing outside it, and goes on whatever a
// request holds. Resolves to the server.
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    answer(root, req, res).catch(() => {
      if (res.headersSent) res.destroy();
      else refuse(res, 500);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

// node serve.mjs DIR PORT
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir = 'web', port = '8000'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  console.log(`Serving ${dir} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
