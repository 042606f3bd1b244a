// The page's server under requests a browser would not send: each gets its
// answer, nothing outside the folder is shown, and the server still answers
// a plain request afterwards.
//
// Usage: node serve_test.mjs
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import { serve } from '../../platform/web/serve.mjs';
import { checker, finish } from './visit.mjs';

const { check, failures } = checker();

// The served folder, and beside it a secret that links inside point to.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tint-serve-'));
const site = path.join(work, 'site');
const outside = path.join(work, 'outside');
fs.mkdirSync(path.join(site, 'sub.html'), { recursive: true });
fs.mkdirSync(outside);
const PAGE = '<!doctype html><title>page</title>';
const SECRET = 'secret outside the folder';
fs.writeFileSync(path.join(site, 'index.html'), PAGE);
fs.writeFileSync(path.join(site, 'sub.html', 'index.html'), PAGE);
fs.writeFileSync(path.join(outside, 'secret.html'), SECRET);
fs.symlinkSync(path.join(outside, 'secret.html'), path.join(site, 'leak.html'));
fs.symlinkSync('../outside', path.join(site, 'out'));
fs.symlinkSync('index.html', path.join(site, 'same.html'));
fs.symlinkSync('sub.html', path.join(site, 'within'));

const server = await serve(site);
const port = server.address().port;

// Sends the request target as written, without the client's own clean-up.
function request(method, target) {
  return new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: target, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', (e) => resolve({ status: 0, error: e.message, headers: {}, body: '' }));
    req.end();
  });
}

const cases = [
  // [method, target, status, body or null for any]
  ['GET', '/', 200, PAGE],
  ['GET', '/index.html?v=1#top', 200, PAGE],
  ['GET', '/same.html', 200, PAGE],
  ['GET', '/within/index.html', 200, PAGE],
  ['GET', '/sub.html/', 200, PAGE],
  ['GET', '/index%00.html', 400, ''],
  ['GET', '/%00', 400, ''],
  ['GET', '/%2e%2e/outside/secret.html', 400, ''],
  ['GET', '/sub.html/%2E%2E/%2e%2e/outside/secret.html', 400, ''],
  ['GET', '/../outside/secret.html', 400, ''],
  ['GET', '/%E0%A4%A.html', 400, ''],
  ['GET', '/%zz.html', 400, ''],
  ['GET', '/%', 400, ''],
  ['GET', '*', 400, ''],
  ['GET', '/leak.html', 404, ''],
  ['GET', '/out/secret.html', 404, ''],
  ['GET', '/sub.html', 404, ''],
  ['GET', '/missing.html', 404, ''],
  ['GET', '/missing/', 404, ''],
  ['GET', '/index.txt', 404, ''],
  ['POST', '/index.html', 405, ''],
  ['PUT', '/index.html', 405, ''],
  ['DELETE', '/index.html', 405, ''],
  ['TRACE', '/index.html', 405, ''],
  ['OPTIONS', '/index.html', 405, ''],
  ['PATCH', '/%00', 405, ''],
];

try {
  for (const [method, target, status, body] of cases) {
    const r = await request(method, target);
    const what = `${method} ${target}: ${r.error ?? r.status}`;
    check(r.status === status && r.body === body, `${what}, expected ${status}`);
    if (status === 405) check(r.headers.allow === 'GET, HEAD', `${method} ${target} names GET and HEAD as allowed`);
    if (status === 200) check(r.headers['content-type'] === 'text/html; charset=utf-8', `${method} ${target} is HTML`);
  }

  const head = await request('HEAD', '/index.html');
  check(head.status === 200 && head.body === '' && head.headers['content-length'] === String(PAGE.length)
    && head.headers['content-type'] === 'text/html; charset=utf-8', 'HEAD gives the headers of GET and no body');

  const after = await request('GET', '/index.html');
  check(after.status === 200 && after.body === PAGE, 'the server still answers a good request after all that');
} finally {
  server.close();
}
finish(work, failures());
