// A static web server for the site on 127.0.0.1: the browser tests and the performance
// script start it on a free port; `make serve` runs it on port 8000.
//
//   node static_server.mjs SITE_DIR PORT
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const CONTENT_TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Resolves to the listening server; port 0 takes a free one (server.address().port).
// extraFiles: more files to serve, { '/address': 'path/of/the/file' }.
// Options: redirects, { '/address': 'where it sends to' }; lastModified: whether to send
// Last-Modified and answer If-Modified-Since, as common servers do (browsers then keep
// files in their HTTP cache for a while without asking).
export function serveSite(siteDir, port = 0, extraFiles = {}, { redirects = {}, lastModified = false } = {}) {
  const root = path.resolve(siteDir);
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
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const headers = { 'content-type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream' };
      if (lastModified) {
        const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
        const since = Date.parse(request.headers['if-modified-since'] || '');
        if (since >= modified.getTime()) {
          response.writeHead(304).end();
          return;
        }
        headers['last-modified'] = modified.toUTCString();
      }
      response.writeHead(200, headers);
      response.end(bytes);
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
