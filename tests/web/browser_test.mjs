// The site in a real browser: Debian's chromium, headless, driven by playwright-core,
// against a static server on 127.0.0.1. Before every key of a script the canvas must
// hold the native headless run's PNG snapshot of the same keys, pixel for pixel, and
// #console-text its screen-NNNN.txt.
//
//   node browser_test.mjs SITE_DIR NATIVE_SMITH_TUTOR [GROUP]
//
// GROUP: adapters, tour, keys, end, touch, offline, sound, idle or visit (all when left
// out). Exits 77 (a skip
// for ctest) with the reason when chromium, playwright-core or the site is missing.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { serveSite } from './static_server.mjs';

const SKIP = 77;
const [siteArgument, tutorArgument, group] = process.argv.slice(2);
const siteDir = siteArgument && path.resolve(siteArgument);
const nativeTutor = tutorArgument && path.resolve(tutorArgument);
const here = path.dirname(new URL(import.meta.url).pathname);

function skip(reason) {
  console.log(`SKIP: ${reason}`);
  process.exit(SKIP);
}

function onPath(command) {
  return spawnSync('sh', ['-c', `command -v ${command}`], { encoding: 'utf8' }).stdout.trim();
}

if (!siteArgument || !tutorArgument) {
  console.error('usage: node browser_test.mjs SITE_DIR NATIVE_SMITH_TUTOR [GROUP]');
  process.exit(2);
}
if (!fs.existsSync(path.join(siteDir, 'smith-tutor.wasm'))) {
  skip(`no site at ${siteDir} (make web builds it; it needs emscripten)`);
}
const chromiumPath = onPath('chromium');
if (!chromiumPath) {
  skip('chromium is not installed');
}
let chromium;
try {
  ({ chromium } = createRequire(path.join(here, 'package.json'))('playwright-core'));
} catch (error) {
  skip('playwright-core is not installed (make deps installs it into tests/web)');
}

// --- The native run the page is compared with -------------------------------------

const VIDEO_CONFIG_LETTER = { cga: 'C', ega: 'E', vga: 'V', hercules: 'H' };

// A key script as the headless host reads it and as playwright types it. A cursor or
// function key gives the program two codes (0, then its scan code), and the snapshots
// are numbered by the codes taken.
// ({xHH} is one raw code.)
const ONE_CODE_NAMES = /^(\{(Esc|Enter|Backspace|Tab|x[0-9A-Fa-f]{2})\}|[^{])$/;
function key(headless, pressed) {
  const codes = ONE_CODE_NAMES.test(headless) ? 1 : 2;
  return { headless, pressed, codes };
}
const blank = key(' ', 'Space');
const blanks = (count) => Array(count).fill(blank);
const typed = (text) => [...text].map((c) => key(c, c));
const ENTER = key('{Enter}', 'Enter');
const ESCAPE = key('{Esc}', 'Escape');

function nativeRun(adapter, keys) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'smith-browser-'));
  fs.writeFileSync(path.join(work, 'vq.cfg'), VIDEO_CONFIG_LETTER[adapter]);
  const out = path.join(work, 'out');
  const result = spawnSync(nativeTutor, ['--headless', '--adapter', adapter, '--keys',
                                         keys.map((k) => k.headless).join(''), '--out', out], { cwd: work });
  assert.ok(fs.existsSync(path.join(out, 'trace.jsonl')), `the native run failed: ${result.stderr}`);
  return { work, out };
}

// The upper half of code page 437, as the PC shows it.
const CP437_HIGH =
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

// What the page must show before key `index` (from 1), or at the end ('final').
function snapshotOf(run, index) {
  const name = typeof index === 'number' ? `screen-${String(index).padStart(4, '0')}` : 'screen-final';
  const txt = path.join(run.out, name + '.txt');
  if (fs.existsSync(txt)) {
    // The snapshot's 25 lines each end in a line end; the page joins them with one. The
    // snapshot holds the PC's code page 437 bytes, the page their Unicode characters.
    const bytes = fs.readFileSync(txt);
    const text = Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : CP437_HIGH[b - 0x80])).join('');
    return { text: text.replace(/\n$/, '') };
  }
  return { png: fs.readFileSync(path.join(run.out, name + '.png')).toString('base64') };
}

// --- The site and the browser -------------------------------------------------------

let server;
let origin;
let browser;

before(async () => {
  server = await serveSite(siteDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  browser = await chromium.launch({ executablePath: chromiumPath, args });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh profile per page: no adapter, no service worker from an earlier test.
async function openPage(query, contextOptions = {}, prepare = async () => {}) {
  const context = await browser.newContext(contextOptions);
  await prepare(context);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push(message.text());
    }
  });
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${origin}/${query}`);
  return { context, page, problems };
}

// How the page differs from the snapshot: null when it shows exactly that.
function difference(page, snapshot) {
  return page.evaluate(async (expected) => {
    if (expected.text !== undefined) {
      const shown = document.getElementById('console-text').textContent;
      return shown === expected.text ? null : `console text:\n${shown}\n--- expected:\n${expected.text}`;
    }
    const image = new Image();
    image.src = 'data:image/png;base64,' + expected.png;
    await image.decode();
    const screen = document.getElementById('screen');
    if (screen.width !== image.width || screen.height !== image.height) {
      return `canvas ${screen.width}x${screen.height}, snapshot ${image.width}x${image.height}`;
    }
    const reference = new OffscreenCanvas(image.width, image.height).getContext('2d');
    reference.drawImage(image, 0, 0);
    const want = reference.getImageData(0, 0, image.width, image.height).data;
    const have = screen.getContext('2d').getImageData(0, 0, image.width, image.height).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        differing += 1;
      }
    }
    return differing === 0 ? null : `${differing} pixels differ from the snapshot`;
  }, snapshot);
}

// The page reaches the snapshot's state once it waits for the key (a sweep may still be
// drawing when we first look): polls until it does, or says how it differs.
async function expectShows(page, snapshot, what) {
  const deadline = Date.now() + 20000;
  let differs = await difference(page, snapshot);
  while (differs !== null && Date.now() < deadline) {
    await page.waitForTimeout(50);
    differs = await difference(page, snapshot);
  }
  assert.equal(differs, null, `${what}: ${differs}`);
}

// Playwright types the keys of a US keyboard; a character of another layout arrives as
// the keydown such a keyboard sends, with the character as its key.
const OTHER_LAYOUT = /^[^\x00-\x7f]$/u;
async function pressKey(page, pressed) {
  if (OTHER_LAYOUT.test(pressed)) {
    await page.locator('#screen').dispatchEvent('keydown', { key: pressed, bubbles: true });
  } else {
    await page.keyboard.press(pressed);
  }
}

// Types the keys, each once the page shows what the native run showed before it.
async function typeScript(page, run, keys, what) {
  let codesTaken = 0;
  for (const [index, stroke] of keys.entries()) {
    await expectShows(page, snapshotOf(run, codesTaken + 1), `${what}, before key ${index + 1}`);
    await pressKey(page, stroke.pressed);
    codesTaken += stroke.codes;
  }
}

async function expectSameAsNative(adapter, keys) {
  const run = nativeRun(adapter, keys);
  const { context, page, problems } = await openPage(`?adapter=${adapter}&mute=1`);
  try {
    await typeScript(page, run, keys, adapter);
    // Where the native run ended: at its exit, or waiting for a key the script lacked.
    await expectShows(page, snapshotOf(run, 'final'), `${adapter}, after the last key`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
}

const only = (name) => !group || group === name;

// The credit page, the introduction, the delay typed at the menu, then section R: its
// first page, a schematic, a chart drawn to the end, the next page.
const SECTION_R_START = [blank, blank, key('D', 'D'), ...typed('25'), ENTER, key('R', 'R'), ...blanks(5)];

for (const adapter of ['cga', 'ega', 'vga', 'hercules']) {
  test(`the ${adapter} screens match the native snapshots`, { skip: !only('adapters') }, async () => {
    await expectSameAsNative(adapter, SECTION_R_START);
  });
}

test('a Hercules text page shows in the amber of its graphics', { skip: !only('adapters') }, async () => {
  const { context, page, problems } = await openPage('?adapter=hercules&mute=1');
  try {
    await showsText(page, 'press any key');
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const colours = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const data = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) {
        seen.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
      }
      return [...seen];
    });
    const lit = colours.filter((c) => c !== '0,0,0');
    assert.ok(lit.length > 0, 'the page shows text');
    for (const colour of lit) {
      const [r, g, b] = colour.split(',').map(Number);
      assert.ok(r > g && g > b && b === 0, `${colour} is not a shade of amber`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Every wait of the tour answered with a blank: the credit page, the introduction, "A",
// the 75 waits of the six sections, then Escape at the menu.
test('the whole tour matches the native snapshots', { skip: !only('tour') }, async () => {
  await expectSameAsNative('vga', [blank, blank, key('A', 'A'), ...blanks(75), ESCAPE]);
});

test('keys reach the program as in the window and the browser does not act on them', { skip: !only('keys') }, async () => {
  // The delay entry echoes what it takes: a shifted letter, a character of another
  // layout (code page 437's é), Backspace, digits; cursor and function keys it ignores.
  const keys = [blank, blank, key('D', 'D'), key('Q', 'Shift+KeyQ'), key('{Backspace}', 'Backspace'),
                key('{Down}', 'ArrowDown'), key('{F5}', 'F5'), key('{Tab}', 'Tab'),
                key('{x82}', 'é'), key('{Backspace}', 'Backspace'), ...typed('37'), ENTER,
                key('R', 'r')];
  const run = nativeRun('ega', keys);
  const { context, page, problems } = await openPage('?adapter=ega&mute=1');
  try {
    await page.evaluate(() => {
      window.kept = [];
      window.addEventListener('keydown', (event) => window.kept.push([event.key, event.defaultPrevented]));
    });
    await typeScript(page, run, keys, 'typing');
    await expectShows(page, snapshotOf(run, 'final'), 'after the keys');
    const kept = Object.fromEntries(await page.evaluate(() => window.kept));
    for (const name of ['Backspace', 'ArrowDown', 'F5', 'Tab', ' ']) {
      assert.equal(kept[name], true, `${name} kept from the browser`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

// "M" at a page goes back to the menu from inside a section, and Escape at a page ends.
test('the menu key and Escape at a page, as in the native run', { skip: !only('keys') }, async () => {
  await expectSameAsNative('cga', [blank, blank, key('R', 'R'), key('M', 'm'), key('L', 'L'), ESCAPE]);
});

test('the end: Escape at the menu leaves the last screen and a run-again button', { skip: !only('end') }, async () => {
  const keys = [blank, blank, ESCAPE];
  const run = nativeRun('vga', keys);
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  try {
    assert.equal(await page.locator('#end').isVisible(), false, 'no end notice while the tutorial runs');
    await typeScript(page, run, keys, 'to the end');
    await page.locator('#run-again').waitFor({ state: 'visible' });
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    await expectShows(page, snapshotOf(run, 'final'), 'the end');
    await page.locator('#run-again').click();
    await expectShows(page, snapshotOf(run, 1), 'the credit page after run again');
    assert.equal(await page.locator('#end').isVisible(), false, 'the end notice goes with a new run');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('on a touch screen the on-screen keys and a tap on the screen type', { skip: !only('touch') }, async () => {
  const run = nativeRun('vga', [blank, blank, key('R', 'R'), blank]);
  const { context, page, problems } = await openPage('?adapter=vga&mute=1',
      { hasTouch: true, isMobile: true, viewport: { width: 800, height: 600 } });
  try {
    await page.locator('#touch-keys').waitFor({ state: 'visible' });
    await expectShows(page, snapshotOf(run, 1), 'the credit page');
    await page.locator('#touch-keys button', { hasText: 'continue' }).tap();
    await expectShows(page, snapshotOf(run, 2), 'the introduction');
    await page.locator('#screen').tap();
    await expectShows(page, snapshotOf(run, 3), 'the menu');
    await page.locator('#touch-keys button', { hasText: /^R$/ }).tap();
    await expectShows(page, snapshotOf(run, 4), 'the first page of section R');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('after the first visit the site runs with the network off', { skip: !only('offline') }, async () => {
  const run = nativeRun('ega', [blank]);
  const { context, page, problems } = await openPage('?adapter=ega&mute=1');
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await expectShows(page, snapshotOf(run, 1), 'online');
    await context.setOffline(true);
    await page.reload();
    await expectShows(page, snapshotOf(run, 1), 'offline');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

// Every tone the page starts and stops, on the page's clock, in window.tones.
async function listenToTones(context) {
  await context.addInitScript(() => {
    window.tones = [];
    const createOscillator = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const oscillator = createOscillator.call(this);
      const tone = {};
      const setValueAtTime = oscillator.frequency.setValueAtTime.bind(oscillator.frequency);
      oscillator.frequency.setValueAtTime = (hz, when) => { tone.hz = hz; return setValueAtTime(hz, when); };
      const start = oscillator.start.bind(oscillator);
      oscillator.start = (when) => { tone.type = oscillator.type; tone.startMs = performance.now(); window.tones.push(tone); return start(when); };
      const stop = oscillator.stop.bind(oscillator);
      oscillator.stop = (when) => { tone.stopMs = performance.now(); return stop(when); };
      return oscillator;
    };
  });
}

const showsText = (page, words) =>
  page.waitForFunction((w) => document.getElementById('console-text').textContent.includes(w), words);

// The beep follows the first key, before the introduction.
test('the start-up beep plays through the page audio: 150 Hz for 30 ms', { skip: !only('sound') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga', {}, listenToTones);
  try {
    await showsText(page, 'press any key');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.tones.length > 0 && window.tones[0].stopMs !== undefined);
    const [beep] = await page.evaluate(() => window.tones);
    assert.equal(beep.hz, 150);
    assert.equal(beep.type, 'square');
    const lengthMs = beep.stopMs - beep.startMs;
    assert.ok(lengthMs >= 29 && lengthMs < 1000, `the beep lasted ${lengthMs} ms`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a muted page makes no sound', { skip: !only('sound') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1', {}, listenToTones);
  try {
    await showsText(page, 'press any key');
    await page.keyboard.press('Space');
    await showsText(page, 'Introduction');
    assert.deepEqual(await page.evaluate(() => window.tones), []);
    assert.equal(await page.locator('#mute').isChecked(), true);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// While the program waits for a key nothing runs: no timer, no animation frame.
test('a page waiting for a key sets no timer and asks for no frame', { skip: !only('idle') }, async () => {
  const countCalls = async (context) => {
    await context.addInitScript(() => {
      window.scheduled = 0;
      for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
        const original = window[name];
        window[name] = function (...args) { window.scheduled += 1; return original.apply(this, args); };
      }
    });
  };
  const { context, page, problems } = await openPage('?adapter=vga&mute=1', {}, countCalls);
  try {
    await showsText(page, 'press any key');
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await showsText(page, 'MENU');
    // The last picture is drawn once the frame after the menu has come.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const before = await page.evaluate(() => window.scheduled);
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.scheduled), before);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// The credit page, the introduction, "R" at the menu, its first page.
async function walkToTheFirstSchematic(page) {
  for (const pressed of ['Space', 'Space', 'R', 'Space']) {
    await page.keyboard.press(pressed);
  }
}

test('the first visit asks for the adapter, VGA preselected, and keeps the answer', { skip: !only('visit') }, async () => {
  const { context, page, problems } = await openPage('');
  try {
    await page.locator('#adapter-question').waitFor({ state: 'visible' });
    assert.equal(await page.locator('input[name="adapter"][value="vga"]').isChecked(), true);
    await page.locator('input[name="adapter"][value="hercules"]').check();
    await page.locator('#adapter-question button[type="submit"]').click();
    await showsText(page, 'press any key');
    await page.reload();
    await showsText(page, 'press any key');
    assert.equal(await page.locator('#adapter-question').isVisible(), false);
    assert.equal(await page.locator('#adapter-choice').inputValue(), 'hercules');
    // The schematic of the first example, on the Hercules card's 720 x 348 screen.
    await walkToTheFirstSchematic(page);
    await page.waitForFunction(() => document.getElementById('screen').width === 720 &&
                                     document.getElementById('screen').height === 348);
    // Another card from the page: the tutorial starts again with it, and keeps it.
    await Promise.all([page.waitForNavigation(), page.locator('#adapter-choice').selectOption('cga')]);
    await showsText(page, 'press any key');
    assert.equal(await page.evaluate(() => localStorage.getItem('smith-tutor.adapter')), 'cga');
    await walkToTheFirstSchematic(page);
    await page.waitForFunction(() => document.getElementById('screen').height === 200);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the fullscreen button fills the screen with the page, the picture still 4:3', { skip: !only('visit') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1', { viewport: { width: 1000, height: 600 } });
  try {
    await showsText(page, 'press any key');
    await page.locator('#fullscreen').click();
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    const box = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `the screen is ${box.width} x ${box.height}`);
    await page.locator('#fullscreen').click();
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('without WebAssembly the page says so in plain words', { skip: !only('visit') }, async () => {
  const { context, page } = await openPage('?adapter=vga', {}, (c) => c.addInitScript(() => { delete window.WebAssembly; }));
  try {
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /no WebAssembly/);
  } finally {
    await context.close();
  }
});

test('with localStorage blocked and no WebAudio the tutorial still runs', { skip: !only('visit') }, async () => {
  const block = (c) => c.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('blocked', 'SecurityError'); } });
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  const { context, page, problems } = await openPage('', {}, block);
  try {
    await page.locator('#adapter-question button[type="submit"]').click();
    await showsText(page, 'press any key');
    await page.keyboard.press('Space');  // the beep, silent here
    await showsText(page, 'Introduction');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
