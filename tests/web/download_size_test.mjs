// The site's download stays under its budget: every feature that grows the page must
// make room for itself, not slip past unnoticed. Sizes only, as gzip -9 sends them.
//
//   node download_size_test.mjs SITE_DIR
//
// Exits 77 (a skip for ctest) when there is no site (make web builds it).
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DOWNLOAD_FILES, downloadSizes, totalBytes } from '../../tools/web/download_size.mjs';

const SKIP = 77;
const DOWNLOAD_BUDGET_BYTES = 300_000;

const siteArgument = process.argv[2];
if (!siteArgument) {
  console.error('usage: node download_size_test.mjs SITE_DIR');
  process.exit(2);
}
const siteDir = path.resolve(siteArgument);
if (!fs.existsSync(path.join(siteDir, 'smith-tutor.wasm'))) {
  console.log(`SKIP: no site at ${siteDir} (make web builds it; it needs emscripten)`);
  process.exit(SKIP);
}

test(`the download is at most ${DOWNLOAD_BUDGET_BYTES} bytes gzip`, () => {
  const missing = DOWNLOAD_FILES.filter((name) => !fs.existsSync(path.join(siteDir, name)));
  assert.deepEqual(missing, [], 'every file of the download is in the site');
  const sizes = downloadSizes(siteDir);
  const total = totalBytes(sizes);
  const table = sizes.map(({ name, bytes }) => `${name}: ${bytes}`).join(', ');
  console.log(`download: ${total} bytes gzip (${table})`);
  assert.ok(total <= DOWNLOAD_BUDGET_BYTES,
            `the download is ${total} bytes gzip, ${total - DOWNLOAD_BUDGET_BYTES} over its budget of ` +
            `${DOWNLOAD_BUDGET_BYTES} (${table}); \`make web-performance\` shows where it goes`);
});
