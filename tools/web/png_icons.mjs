// Writes the site's PNG icons from the chart picture: the app's icons (192 and 512
// pixels), a maskable one for home screens that crop icons to their own shape, and the
// touch icon of phones that take no manifest.
//
//   node png_icons.mjs CHART_ICON_RGBA SITE_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const ICONS = [
  { file: 'icon-192.png', size: 192, form: 'plain' },
  { file: 'icon-512.png', size: 512, form: 'plain' },
  { file: 'icon-maskable-512.png', size: 512, form: 'padded' },
  { file: 'apple-touch-icon.png', size: 180, form: 'padded' },
];

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const RGBA_8_BIT = [8, 6, 0, 0, 0];  // bit depth, colour type, compression, filter, interlace

function png(rgba, size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  Buffer.from(RGBA_8_BIT).copy(header, 8);
  const rowBytes = size * 4;
  const rows = Buffer.alloc((rowBytes + 1) * size);  // each row: filter type 0, then its pixels
  for (let y = 0; y < size; y += 1) {
    rgba.copy(rows, y * (rowBytes + 1) + 1, y * rowBytes, (y + 1) * rowBytes);
  }
  return Buffer.concat([PNG_SIGNATURE, chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const [drawer, siteDir] = process.argv.slice(2);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'chart-icon-'));
try {
  for (const { file, size, form } of ICONS) {
    const raw = path.join(scratch, `${size}-${form}.rgba`);
    const result = spawnSync('node', ['--no-experimental-fetch', drawer, String(size), form, raw], { encoding: 'utf8' });
    if (result.status !== 0) {
      throw new Error(`chart-icon-rgba ${size} ${form} failed: ${result.stderr}`);
    }
    fs.writeFileSync(path.join(siteDir, file), png(fs.readFileSync(raw), size));
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
