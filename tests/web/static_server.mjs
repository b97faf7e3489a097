// A static web server for the site on 127.0.0.1: the browser tests and the performance
// script start it on a free port; `make serve` runs it on port 8000.
//
//   node static_server.mjs SITE_DIR PORT
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const CONTENT_TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Every file has an ETag, as common servers send, and a request that names it
// (If-None-Match) is answered 304 while the file is unchanged.
//
// Resolves to the listening server; port 0 takes a free one (server.address().port).
// extraFiles: more files to serve, { '/address': 'path/of/the/file' }.
// Options: redirects, { '/address': 'where it sends to' }; lastModified: whether to send
// Last-Modified and answer If-Modified-Since, as common servers do too (browsers then
// keep files in their HTTP cache for a while without asking); gzip: whether to send
// files compressed to a browser that takes gzip, as a site's server would; slowLink:
// { latencyMs, bytesPerSecond }, every answer that much later and all of them through
// one link of that speed, one after the other (the whole of each at once, when its last
// byte would have come); onResponse({ path, status, bytes }) hears of every answer, its
// body's length in bytes.
export function serveSite(siteDir, port = 0, extraFiles = {}, {
  redirects = {}, lastModified = false, gzip = false, slowLink = null, onResponse = () => {},
} = {}) {
  const root = path.resolve(siteDir);
  let linkFreeAt = 0;  // when the slow link has sent what it was given
  const afterTheLink = (bytes, send) => {
    if (!slowLink) {
      send();
      return;
    }
    const start = Math.max(Date.now() + slowLink.latencyMs, linkFreeAt);
    linkFreeAt = start + (bytes * 1000) / slowLink.bytesPerSecond;
    setTimeout(send, linkFreeAt - Date.now());
  };
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (redirects[name]) {
      response.writeHead(302, { location: redirects[name] }).end();
      return;
    }
    if (name.endsWith('/')) {
      name += 'index.html';
    }
    const file = extraFiles[name] || path.join(root, path.normalize(name));
    if (!extraFiles[name] && !file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    const answer = (status, headers = {}, bytes = Buffer.alloc(0)) => afterTheLink(bytes.length, () => {
      response.writeHead(status, headers).end(bytes);
      onResponse({ path: name, status, bytes: bytes.length });
    });
    fs.readFile(file, (error, bytes) => {
      if (error) {
        answer(404);
        return;
      }
      const stat = fs.statSync(file);
      const compressed = gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      const version = `${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}`;
      const etag = `"${version}${compressed ? '-gzip' : ''}"`;
      if (request.headers['if-none-match'] === etag) {
        answer(304, { etag });
        return;
      }
      const headers = { 'content-type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream', etag };
      if (lastModified) {
        const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
        const since = Date.parse(request.headers['if-modified-since'] || '');
        if (!request.headers['if-none-match'] && since >= modified.getTime()) {
          answer(304);
          return;
        }
        headers['last-modified'] = modified.toUTCString();
      }
      if (gzip) {
        headers.vary = 'accept-encoding';
      }
      if (compressed) {
        headers['content-encoding'] = 'gzip';
      }
      answer(200, headers, compressed ? zlib.gzipSync(bytes, { level: 9 }) : bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [siteDir, port] = process.argv.slice(2);
  const server = await serveSite(siteDir, Number(port));
  console.log(`The tutorial: http://127.0.0.1:${server.address().port}/`);
}
