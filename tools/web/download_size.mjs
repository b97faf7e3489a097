// The browser build's download: the files a first visit fetches before it can show the
// tutorial, each as gzip -9 sends it. tools/web-performance.mjs reports it, and the
// download test holds it under its budget.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

export const DOWNLOAD_FILES = ['index.html', 'page.css', 'page.js', 'page-constants.js', 'smith-tutor.js',
                               'smith-tutor.wasm', 'examples/index.json'];

// [{ name, bytes }] in DOWNLOAD_FILES' order: each file's size compressed.
export function downloadSizes(siteDir) {
  return DOWNLOAD_FILES.map((name) => ({
    name,
    bytes: zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length,
  }));
}

export const totalBytes = (sizes) => sizes.reduce((total, { bytes }) => total + bytes, 0);
