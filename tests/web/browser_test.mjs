// The site in a real browser: Debian's chromium, headless, driven by playwright-core,
// against a static server on 127.0.0.1. Before every key of a script the canvas must
// hold the native headless run's PNG snapshot of the same keys, pixel for pixel, and
// #console-text its screen-NNNN.txt.
//
//   node browser_test.mjs SITE_DIR NATIVE_SMITH_TUTOR [GROUP]
//
// GROUP: adapters, tour, keys, end, touch, access, offline, sound, idle, visit, lessons,
// workbench or platform (all when left out). Exits 77 (a skip
// for ctest) with the reason when chromium, playwright-core or the site is missing.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import zlib from 'node:zlib';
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

// The page keeps a lesson file where this puts it, so that the messages name it alike.
const lessonPath = (name) => path.join('lessons', name);

// A folder with vq.cfg and, when given, the lesson file { name, bytes } with the
// measured loads beside it that it names ({ measured: [{ name, bytes }] }).
// `files` ({ name, bytes }) go into the folder itself.
function nativeFolder(adapter, lessons, files = []) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'smith-browser-'));
  fs.writeFileSync(path.join(work, 'vq.cfg'), VIDEO_CONFIG_LETTER[adapter]);
  for (const file of files) {
    fs.writeFileSync(path.join(work, file.name), file.bytes);
  }
  if (lessons) {
    fs.mkdirSync(path.join(work, 'lessons'));
    fs.writeFileSync(path.join(work, lessonPath(lessons.name)), lessons.bytes);
    for (const file of lessons.measured || []) {
      fs.writeFileSync(path.join(work, lessonPath(file.name)), file.bytes);
    }
  }
  return work;
}

const lessonArguments = (lessons) => (lessons ? ['--lessons', lessonPath(lessons.name)] : []);
// The workbench, on the lesson file when given.
const exploreArguments = (lessons) => ['--explore', ...(lessons ? [lessonPath(lessons.name)] : [])];

function nativeRun(adapter, keys, lessons = null, programArguments = lessonArguments(lessons), files = []) {
  const work = nativeFolder(adapter, lessons, files);
  const out = path.join(work, 'out');
  const result = spawnSync(nativeTutor, ['--headless', '--adapter', adapter, ...programArguments, '--keys',
                                         keys.map((k) => k.headless).join(''), '--out', out], { cwd: work });
  assert.ok(fs.existsSync(path.join(out, 'trace.jsonl')), `the native run failed: ${result.stderr}`);
  return { work, out };
}

// What the native program says of a lesson file it refuses, one problem a line.
function nativeProblems(lessons) {
  const work = nativeFolder('vga', lessons);
  try {
    const result = spawnSync(nativeTutor, ['--headless', ...lessonArguments(lessons)], { cwd: work, encoding: 'utf8' });
    assert.equal(result.status, 2, 'the native program refuses the file');
    return result.stderr.trimEnd();
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// The page keeps Tab for moving between its controls, so the workbench's key line there
// names the arrows alone; the rest of the form is the native one.
const NATIVE_FORM_KEYS = ' F1 Help  F2 Run  F3 Save  Tab \u2191\u2193 Field';
const PAGE_FORM_KEYS = ' F1 Help  F2 Run  F3 Save  \u2191\u2193 Field';
const asThePageShowsIt = (text) => text.split('\n').map((line) =>
  (line.startsWith(NATIVE_FORM_KEYS) ? PAGE_FORM_KEYS + line.slice(NATIVE_FORM_KEYS.length) : line)).join('\n');

// What the page must show before key `index` (from 1), or at the end ('final').
function snapshotOf(run, index) {
  const name = typeof index === 'number' ? `screen-${String(index).padStart(4, '0')}` : 'screen-final';
  const txt = path.join(run.out, name + '.txt');
  if (fs.existsSync(txt)) {
    // The snapshot's 25 lines each end in a line end; the page joins them with one. Both
    // hold the characters in Unicode, the snapshot as UTF-8.
    const text = fs.readFileSync(txt, 'utf8');
    return { text: asThePageShowsIt(text.replace(/\n$/, '')) };
  }
  return { png: fs.readFileSync(path.join(run.out, name + '.png')).toString('base64') };
}

// --- The site and the browser -------------------------------------------------------

let server;
let origin;
let browser;

// Lesson files on the test's server, next to the site.
const QUARTER_WAVE = { name: 'quarter-wave.toml', bytes: fs.readFileSync(path.join(here, '../../examples/quarter-wave.toml')) };
const BAD_LESSONS = { name: 'bad-lessons.toml', bytes: fs.readFileSync(path.join(here, 'bad-lessons.toml')) };
const examplesDir = path.join(here, '../../examples');
const DIPOLE_FILE = { name: 'dipole.s1p', bytes: fs.readFileSync(path.join(examplesDir, 'dipole.s1p')) };
const DIPOLE_MATCH = { name: 'dipole-match.toml', bytes: fs.readFileSync(path.join(examplesDir, 'dipole-match.toml')),
                       measured: [DIPOLE_FILE] };
const EXERCISES = { name: 'single-stub-exercise.toml', bytes: fs.readFileSync(path.join(examplesDir, 'single-stub-exercise.toml')) };
const EVERY_PART_KIND = { name: 'every-part-kind.toml', bytes: fs.readFileSync(path.join(here, 'every-part-kind.toml')) };
const lessonAddress = (lessons) => `/lessons/${lessons.name}`;
// An address the server sends on to the quarter-wave file.
const MOVED_LESSONS = '/lessons/moved.toml';

before(async () => {
  const ours = [BAD_LESSONS, EVERY_PART_KIND];
  const served = Object.fromEntries([...ours, QUARTER_WAVE, DIPOLE_MATCH, DIPOLE_FILE, EXERCISES].map(
      (lessons) => [lessonAddress(lessons), path.join(ours.includes(lessons) ? here : examplesDir, lessons.name)]));
  server = await serveSite(siteDir, 0, served, { redirects: { [MOVED_LESSONS]: lessonAddress(QUARTER_WAVE) } });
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

// Types the keys, each once the page shows what the native run showed before it; the
// native run took `codesBefore` codes before the first of them. The codes the keys
// give, with those before.
async function typeScript(page, run, keys, what, codesBefore = 0) {
  let codesTaken = codesBefore;
  for (const [index, stroke] of keys.entries()) {
    await expectShows(page, snapshotOf(run, codesTaken + 1), `${what}, before key ${index + 1}`);
    await pressKey(page, stroke.pressed);
    codesTaken += stroke.codes;
  }
  return codesTaken;
}

async function expectSameAsNative(adapter, keys, lessons = null) {
  const run = nativeRun(adapter, keys, lessons);
  const lessonQuery = lessons ? `&lessons=${lessonAddress(lessons)}` : '';
  const { context, page, problems } = await openPage(`?adapter=${adapter}&mute=1${lessonQuery}`);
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
                key('{Down}', 'ArrowDown'), key('{F5}', 'F5'),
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
    for (const name of ['Backspace', 'ArrowDown', 'F5', ' ']) {
      assert.equal(kept[name], true, `${name} kept from the browser`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

// The live region: a typed character or a new error line alone, not the page again.
test('at a prompt a screen reader hears what changed, the page stays readable whole', { skip: !only('keys') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  const news = () => page.locator('#screen-news').textContent();
  try {
    await showsText(page, 'press any key');
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await showsText(page, 'MENU');
    await page.keyboard.press('D');
    await showsText(page, 'Enter the desired');
    assert.match(await news(), /Enter the desired/, 'a new page is heard whole');
    for (const typedKey of ['2', 'x']) {
      await page.keyboard.press(typedKey);
      await page.waitForFunction((c) => document.getElementById('screen-news').textContent === c, typedKey);
    }
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /error/.test(document.getElementById('screen-news').textContent));
    assert.doesNotMatch(await news(), /Enter the desired|2x/, 'only the new line');
    assert.match(await page.locator('#console-text').textContent(), /Enter the desired[^]*2x[^]*error/);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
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
    await page.getByRole('status').filter({ hasText: 'The tutorial has ended.' }).waitFor();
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

const PHONE_PORTRAIT = { width: 390, height: 844 };
const PHONE_LANDSCAPE = { width: 844, height: 390 };
const TABLET = { width: 820, height: 1180 };
const touchDevice = (viewport) => ({ viewport, hasTouch: true, isMobile: true });

// The last line of the screen with anything on it: where the delay entry echoes.
const lastLine = (page) => page.evaluate(() =>
  document.getElementById('console-text').textContent.split('\n').filter((line) => line.trim() !== '').pop());

async function waitForLastLine(page, expected, what) {
  await page.waitForFunction((want) => document.getElementById('console-text').textContent.split('\n')
      .filter((line) => line.trim() !== '').pop() === want, expected).catch(async () => {
    assert.fail(`${what}: the last line is "${await lastLine(page)}", not "${expected}"`);
  });
}

// The on-screen keys' labels, in their order.
const rowKeys = (page) => page.locator('#touch-keys button').evaluateAll((buttons) => buttons.map((b) => b.textContent));

// The row offers `keys` once the program waits for them (a sweep or a tone may still run).
async function expectRowKeys(page, keys, what) {
  await page.waitForFunction((want) => [...document.querySelectorAll('#touch-keys button')]
      .map((b) => b.textContent).join('\n') === want, keys.join('\n')).catch(async () => {
    assert.fail(`${what}: the keys are ${await rowKeys(page)}, not ${keys}`);
  });
}

// What a screen reader's double tap sends, and what a keyboard's Enter on a focused key does.
const ACTIVATIONS = {
  'click()': (button) => button.evaluate((element) => element.click()),
  Enter: async (button) => {
    await button.focus();
    await button.press('Enter');
  },
};

test('every on-screen key types by click() and by Enter, Esc after asking', { skip: !only('touch') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1', touchDevice(PHONE_PORTRAIT));
  const keyButton = (label) => page.locator('#touch-keys button', { hasText: new RegExp(`^${label}$`) });
  try {
    await showsText(page, 'press any key');
    await ACTIVATIONS['click()'](keyButton('continue'));
    await showsText(page, 'Introduction');
    await ACTIVATIONS.Enter(keyButton('continue'));
    await showsText(page, 'MENU');
    await ACTIVATIONS.Enter(keyButton('D'));
    await showsText(page, 'Enter the desired');
    const prompt = await lastLine(page);
    // The delay entry offers a signed number; it echoes each character, Backspace takes
    // it back.
    await expectRowKeys(page, [...'0123456789-', '\u232B', 'Enter'], 'the delay entry');
    for (const [how, activate] of Object.entries(ACTIVATIONS)) {
      for (const character of '0123456789-') {
        await activate(keyButton(character === '-' ? '\\-' : character));
        await waitForLastLine(page, character, `${character} by ${how}`);
        await activate(page.locator('#touch-keys button[aria-label="Backspace"]'));
        await waitForLastLine(page, prompt, `Backspace by ${how}`);
      }
    }
    await ACTIVATIONS['click()'](keyButton('2'));
    await ACTIVATIONS.Enter(keyButton('Enter'));
    await showsText(page, 'MENU');
    // Esc asks first: "Go on" leaves the tutorial running, End ends it.
    for (const [how, activate] of Object.entries(ACTIVATIONS)) {
      await activate(page.locator('#touch-keys button[aria-label^="Esc"]'));
      await page.locator('#end-question').waitFor({ state: 'visible' });
      await activate(page.locator('#end-no'));
      assert.equal(await page.locator('#end-question').isVisible(), false, `Go on by ${how}`);
    }
    await showsText(page, 'MENU');
    await ACTIVATIONS.Enter(page.locator('#touch-keys button[aria-label^="Esc"]'));
    await ACTIVATIONS['click()'](page.locator('#end-yes'));
    await page.locator('#run-again').waitFor({ state: 'visible' });
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Each screen offers the keys it reads; a key pressed with Enter leaves the focus on the
// key of the same name in the next screen's row, else on its first key.
test('each screen offers the keys it reads, and the focus stays in the row', { skip: !only('touch') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1', touchDevice(PHONE_PORTRAIT));
  const focusedKey = () => page.evaluate(() => document.activeElement.closest('#touch-keys') &&
                                               document.activeElement.textContent);
  const screens = [
    ['press any key', ['continue'], null],
    ['Introduction', ['continue'], 'continue'],
    ['MENU', [...'RLTMWNAD', 'Esc'], 'R'],
    ['Example 101', ['continue', 'M', 'Esc'], 'continue'],
    ['Schematic: Chart Z0', ['continue'], 'continue'],
    ['Gamma Magnitude', ['continue', 'Esc'], 'continue'],
  ];
  try {
    for (const [index, [words, keys, focus]] of screens.entries()) {
      await showsText(page, words);
      await expectRowKeys(page, keys, words);
      if (focus !== null) {
        assert.equal(await focusedKey(), focus, `the focus at "${words}"`);
      }
      if (index === 0) {
        await page.locator('#touch-keys button', { hasText: 'continue' }).focus();
      }
      if (index < screens.length - 1) {
        await page.keyboard.press('Enter');
      }
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// The box a finger hits: a control's own, or its label's when it sits in one.
const tooSmallControls = (page) => page.evaluate(() => {
  const small = [];
  for (const control of document.querySelectorAll('button, select, input:not([type="file"]), [tabindex="0"]')) {
    const target = control.closest('label') || control;
    const box = target.getBoundingClientRect();
    if (box.width > 0 && box.height > 0 && (box.width < 44 || box.height < 44)) {
      small.push(`${control.id || control.textContent || control.value}: ${box.width} x ${box.height}`);
    }
  }
  return small;
});

for (const [name, viewport] of Object.entries({ 'phone portrait': PHONE_PORTRAIT, 'phone landscape': PHONE_LANDSCAPE, tablet: TABLET })) {
  test(`on a touch ${name} every control is at least 44 x 44`, { skip: !only('touch') }, async () => {
    const { context, page, problems } = await openPage('', touchDevice(viewport));
    try {
      await page.locator('#adapter-question').waitFor({ state: 'visible' });
      assert.deepEqual(await tooSmallControls(page), [], 'the adapter question');
      await page.locator('#adapter-question button[type="submit"]').click();
      await showsText(page, 'press any key');
      await page.locator('#touch-keys').waitFor({ state: 'visible' });
      assert.deepEqual(await tooSmallControls(page), [], 'the tutorial');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

test('a phone on its side shows the screen at least as large as upright', { skip: !only('touch') }, async () => {
  const widths = {};
  for (const [name, viewport] of Object.entries({ portrait: PHONE_PORTRAIT, landscape: PHONE_LANDSCAPE })) {
    const { context, page } = await openPage('?adapter=vga&mute=1', touchDevice(viewport));
    try {
      await showsText(page, 'press any key');
      const screen = await page.locator('#screen').boundingBox();
      const keys = await page.locator('#touch-keys').boundingBox();
      assert.ok(keys && keys.width > 0, `${name}: the keys are shown`);
      assert.ok(screen.x + screen.width <= viewport.width && screen.y + screen.height <= viewport.height,
                `${name}: the screen fits`);
      widths[name] = screen.width;
    } finally {
      await context.close();
    }
  }
  assert.ok(widths.landscape >= widths.portrait, `landscape ${widths.landscape} px, portrait ${widths.portrait} px wide`);
});

// On a phone held upright the screen's characters are 5 pixels wide: its texts are
// shown under it as page text too, a sweep's every step, until the Texts control hides them.
test('on an upright phone the readouts are large page text under the screen, step by step', { skip: !only('touch') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1', touchDevice(PHONE_PORTRAIT));
  const panel = page.locator('#screen-texts');
  try {
    await showsText(page, 'press any key');
    await page.evaluate(() => {
      window.readouts = new Set();
      const texts = document.getElementById('screen-texts');
      new MutationObserver(() => window.readouts.add((/^R = .*$/m.exec(texts.textContent) || [''])[0]))
          .observe(texts, { childList: true, characterData: true, subtree: true });
    });
    for (const pressed of ['Space', 'Space', 'R', 'Space', 'Space']) {
      await page.keyboard.press(pressed);
    }
    await showsText(page, 'Gamma Magnitude');
    const [screenBox, panelBox] = [await page.locator('#screen').boundingBox(), await panel.boundingBox()];
    assert.ok(panelBox.y >= screenBox.y + screenBox.height && panelBox.width >= 0.9 * PHONE_PORTRAIT.width,
              `the panel ${JSON.stringify(panelBox)} under the screen ${JSON.stringify(screenBox)}`);
    assert.ok(parseFloat(await panel.evaluate((element) => getComputedStyle(element).fontSize)) >= 14);
    const shown = await panel.textContent();
    assert.match(shown, /^Calvera[^]*\n\nZ-in = R \+ jX\.\nR = 140\.0000\nX = 0\.0000\n\n\*R \[a\]= 140\.0000[^]*\n\nGamma Magnitude = 0\.4737[^]*VSWR = +2\.8000/);
    assert.ok((await page.locator('#console-text').textContent()).startsWith(shown), 'the screen reader\'s words, the labels left out');
    const steps = await page.evaluate(() => window.readouts.size);
    assert.ok(steps > 10, `the readouts were shown at ${steps} steps of the sweep`);
    await page.locator('#texts-toggle').click();
    assert.equal(await panel.isVisible(), false, 'Texts hides them');
    assert.equal(await page.locator('#texts-toggle').getAttribute('aria-pressed'), 'false');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Real touch points through the browser's input, as fingers send them.
const touch = (cdp, type, points) =>
  cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });

test('a pinch or a pan on the screen types nothing, a tap continues', { skip: !only('touch') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1', touchDevice(PHONE_PORTRAIT));
  try {
    await showsText(page, 'press any key');
    const box = await page.locator('#screen').boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    const cdp = await context.newCDPSession(page);
    // A pinch: two fingers down, apart, up.
    await touch(cdp, 'touchStart', [[x - 20, y], [x + 20, y]]);
    await touch(cdp, 'touchMove', [[x - 80, y], [x + 80, y]]);
    await touch(cdp, 'touchEnd', []);
    // A pan: one finger down, along, up.
    await touch(cdp, 'touchStart', [[x, y]]);
    await touch(cdp, 'touchMove', [[x, y + 60]]);
    await touch(cdp, 'touchEnd', []);
    // A tap: the one key typed, which leaves the credit page for the introduction.
    await touch(cdp, 'touchStart', [[x, y]]);
    await touch(cdp, 'touchEnd', []);
    await showsText(page, 'Introduction');
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    assert.equal(await page.evaluate(() => document.getElementById('console-text').textContent.includes('MENU')), false,
                 'only the tap typed');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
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

// The worker keeps the site after the first frame, asking the server whether what the
// page has just fetched is current: each file comes once, the program's wasm in full
// once. (The page came under its address with the query; the worker asks for "./" and
// "index.html": index.html alone comes again.)
test('a first visit downloads each file of the site once', { skip: !only('offline') }, async () => {
  const answers = [];
  const counted = await serveSite(siteDir, 0, {}, { onResponse: (answer) => answers.push(answer) });
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${counted.address().port}/?adapter=vga&mute=1`);
    await showsText(page, 'press any key');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const fullAnswers = (file) => answers.filter((answer) => answer.path === file && answer.status === 200).length;
    assert.equal(fullAnswers('/smith-tutor.wasm'), 1, 'the wasm in full once');
    const again = [...new Set(answers.map((answer) => answer.path))]
        .filter((file) => file !== '/index.html' && fullAnswers(file) > 1);
    assert.deepEqual(again, [], 'sent in full twice');
    const bytes = answers.reduce((sum, answer) => sum + answer.bytes, 0);
    console.log(`first visit: ${answers.length} requests, ${bytes} bytes (uncompressed)`);
  } finally {
    await context.close();
    counted.close();
  }
});

// A copy of the site whose files are a month old, as a site copied to a server long ago.
function agedCopyOfTheSite() {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'smith-site-'));
  fs.cpSync(siteDir, copy, { recursive: true });
  const monthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);
  for (const name of fs.readdirSync(copy)) {
    fs.utimesSync(path.join(copy, name), monthAgo, monthAgo);
  }
  return copy;
}

// What a rebuild does: a new page.js (which marks the page with its build) and a new
// build name for the worker.
function rebuild(site, build) {
  fs.appendFileSync(path.join(site, 'page.js'), `\ndocument.documentElement.dataset.build = '${build}';\n`);
  const buildFile = path.join(site, 'site-build.js');
  fs.writeFileSync(buildFile, fs.readFileSync(buildFile, 'utf8').replace(/version: '([^']*)'/, `version: '$1-${build}'`));
}

const buildOf = (page) => page.evaluate(() => document.documentElement.dataset.build || null);

// A server that sends Last-Modified lets the browser keep the old files in its HTTP
// cache; the new build must reach the visitor all the same, and never mixed with the old.
test('a rebuilt site reaches a returning visitor by the second visit', { skip: !only('offline') }, async () => {
  const site = agedCopyOfTheSite();
  const aged = await serveSite(site, 0, {}, { lastModified: true });
  const address = `http://127.0.0.1:${aged.address().port}/?adapter=vga&mute=1`;
  const context = await browser.newContext();
  const visit = async () => {
    const page = await context.newPage();
    await page.goto(address);
    await showsText(page, 'press any key');
    return page;
  };
  try {
    const first = await visit();
    await first.evaluate(() => navigator.serviceWorker.ready);
    await first.close();
    rebuild(site, 'second');
    const returning = await visit();
    await returning.locator('#new-version').waitFor({ state: 'visible' });
    assert.equal(await buildOf(returning), null, 'the open page stays the old build');
    await returning.close();
    const next = await visit();
    assert.equal(await buildOf(next), 'second', 'the next visit has the new build');
    // Once more, with the page left open: its Reload brings the new build.
    rebuild(site, 'third');
    await next.reload();
    await showsText(next, 'press any key');
    await next.locator('#new-version').waitFor({ state: 'visible' });
    await Promise.all([next.waitForNavigation(), next.locator('#new-version-reload').click()]);
    await showsText(next, 'press any key');
    assert.match(await buildOf(next), /third$/);
    assert.equal((await next.evaluate(() => caches.keys())).length, 1, 'the old builds are dropped');
    // Two tabs offer the new build: after the first one's Reload the second's still works.
    rebuild(site, 'fourth');
    await next.reload();
    const other = await visit();
    for (const tab of [next, other]) {
      await tab.locator('#new-version').waitFor({ state: 'visible' });
    }
    for (const tab of [next, other]) {
      await Promise.all([tab.waitForNavigation(), tab.locator('#new-version-reload').click()]);
      await showsText(tab, 'press any key');
      assert.match(await buildOf(tab), /fourth$/);
    }
  } finally {
    await context.close();
    aged.close();
    fs.rmSync(site, { recursive: true, force: true });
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

test('?mute=1 sets the first state only: unticked, a reload stays unmuted', { skip: !only('visit') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  try {
    await showsText(page, 'press any key');
    assert.equal(await page.locator('#mute').isChecked(), true);
    await page.locator('#mute').uncheck();
    await page.reload();
    await showsText(page, 'press any key');
    assert.equal(await page.locator('#mute').isChecked(), false);
    assert.equal(new URL(page.url()).searchParams.get('adapter'), 'vga', 'the rest of the address stays');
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

// Zoom in a 1280 x 900 window: a CSS viewport that much smaller, that many device
// pixels to a CSS pixel.
test('zooming in never makes the screen smaller on the display; 320 px wide it takes the width', { skip: !only('visit') }, async () => {
  let widest = 0;
  for (const zoom of [1, 2, 4]) {
    const { context, page, problems } = await openPage('?adapter=vga&mute=1',
        { viewport: { width: 1280 / zoom, height: 900 / zoom }, deviceScaleFactor: zoom });
    try {
      await showsText(page, 'press any key');
      const [screen, toolbar] = await page.evaluate(() => ['screen', 'title'].map((id) => {
        const box = (id === 'screen' ? document.getElementById(id) : document.querySelector('.toolbar')).getBoundingClientRect();
        return { left: box.left, width: box.width, top: box.top + scrollY, bottom: box.bottom + scrollY };
      }));
      const devicePixels = screen.width * zoom;
      assert.ok(devicePixels >= widest, `at ${zoom * 100} % the screen is ${devicePixels} device pixels wide, ` +
                                        `at less zoom ${widest}`);
      widest = devicePixels;
      if (zoom === 4) {  // 320 CSS pixels wide: the screen all across, the controls under it
        assert.ok(screen.width >= 300 && screen.left <= 10, `the screen: ${JSON.stringify(screen)}`);
        assert.ok(toolbar.top >= screen.bottom, `the toolbar: ${JSON.stringify(toolbar)}`);
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  }
});

// The picture of the screen, a PNG of its pixels at 4:3 (a pixel of the EGA's 640 x 200
// a block of the picture's 640 x 480, as the page shows it), named after what is on it.
test('Save picture downloads the screen at 4:3, named after the example or the workbench', { skip: !only('visit') }, async () => {
  const { context, page, problems } = await openPage('?adapter=ega&mute=1');
  const save = async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save-picture').click()]);
    return { name: download.suggestedFilename(), png: fs.readFileSync(await download.path()).toString('base64') };
  };
  try {
    await showsText(page, 'press any key');
    assert.equal((await save()).name, 'smith-tutor.png');
    for (const pressed of ['Space', 'Space', 'R', 'Space']) {
      await page.keyboard.press(pressed);
    }
    await showsText(page, 'Schematic:');
    const picture = await save();
    assert.equal(picture.name, 'example-101.png');
    const compared = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const saved = new OffscreenCanvas(image.width, image.height).getContext('2d');
      saved.drawImage(image, 0, 0);
      const have = saved.getImageData(0, 0, image.width, image.height).data;
      const screen = document.getElementById('screen');
      const want = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
      let differing = 0;
      for (let y = 0; y < image.height; y += 1) {
        const row = Math.floor(((y + 0.5) * screen.height) / image.height);
        for (let x = 0; x < image.width; x += 1) {
          const at = (y * image.width + x) * 4;
          const from = (row * screen.width + Math.floor(((x + 0.5) * screen.width) / image.width)) * 4;
          differing += [0, 1, 2, 3].some((c) => have[at + c] !== want[from + c]) ? 1 : 0;
        }
      }
      return { size: `${image.width}x${image.height}`, screen: `${screen.width}x${screen.height}`, differing };
    }, picture.png);
    assert.deepEqual(compared, { size: '640x480', screen: '640x200', differing: 0 });
    await Promise.all([page.waitForNavigation(), page.locator('#explore').click()]);
    await showsText(page, 'F2 Run');
    assert.equal((await save()).name, 'workbench.png');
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

// --- Keyboard-only use and screen readers ---------------------------------------------

// The visible controls a keyboard can reach, in the page's order.
const focusableControls = (page) => page.evaluate(() =>
  [...document.querySelectorAll('button, select, input:not([type="file"]), [tabindex="0"]')]
      .filter((element) => element.getClientRects().length > 0 && !element.disabled)
      .map((element) => element.id || element.getAttribute('aria-label') || element.textContent));

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (element === document.body) {
    return null;  // past the last control, before the first again
  }
  return element.id || element.getAttribute('aria-label') || element.textContent;
});

// Presses `key` until the focus is back on the screen: the controls it went through.
async function tabRound(page, key, most) {
  const visited = [];
  while (visited.at(-1) !== 'screen' && visited.length < most) {
    await page.keyboard.press(key);
    const now = await focused(page);
    if (now !== null) {
      visited.push(now);
    }
  }
  return visited;
}

test('Tab reaches every control and Shift+Tab comes back, the tutorial never sees them', { skip: !only('access') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  try {
    await showsText(page, 'press any key');
    await page.locator('#touch-toggle').click();  // the on-screen keys too
    assert.equal(await focused(page), 'screen', 'a used toolbar button gives the keys back to the screen');
    const controls = await focusableControls(page);
    const forward = await tabRound(page, 'Tab', controls.length);
    assert.deepEqual([...forward].sort(), [...controls].sort(), 'every control once, back to the screen');
    const backward = await tabRound(page, 'Shift+Tab', controls.length);
    assert.deepEqual(backward, [...forward.slice(0, -1)].reverse().concat('screen'));
    // The ring is around the screen, not on its edge, and inside the stage.
    const ring = await page.locator('#screen').evaluate((screen) => {
      const style = getComputedStyle(screen);
      const reach = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
      const box = screen.getBoundingClientRect();
      const stage = screen.parentElement.getBoundingClientRect();
      return { style: style.outlineStyle, offset: parseFloat(style.outlineOffset),
               inside: box.left - reach >= stage.left && box.right + reach <= stage.right &&
                       box.top - reach >= stage.top && box.bottom + reach <= stage.bottom };
    });
    assert.notEqual(ring.style, 'none', 'the screen shows where the keys go');
    assert.ok(ring.offset >= 0 && ring.inside, `the ring: ${JSON.stringify(ring)}`);
    assert.equal(await page.getByRole('application', { name: 'Tutorial screen' }).count(), 1);
    await showsText(page, 'press any key');  // still the credit page
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('after a toolbar control is used the keys go to the tutorial', { skip: !only('access') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  try {
    await showsText(page, 'press any key');
    await page.locator('#mute').click();
    assert.equal(await page.locator('#mute').isChecked(), false);
    await page.keyboard.press('Space');
    await showsText(page, 'Introduction');
    assert.equal(await page.locator('#mute').isChecked(), false, 'Space went to the tutorial, not to Mute');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// axe-core from tests/web's lockfile, in the page.
const AXE_SOURCE = (() => {
  try {
    return fs.readFileSync(createRequire(path.join(here, 'package.json')).resolve('axe-core/axe.min.js'), 'utf8');
  } catch (error) {
    return null;
  }
})();

async function accessibilityViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) {
    await page.addScriptTag({ content: AXE_SOURCE });
  }
  const rules = { 'label-content-name-mismatch': { enabled: true } };
  return page.evaluate(async (options) => (await window.axe.run(document, options)).violations.map(
      (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`), { rules });
}

// Every state of the page, the on-screen keys shown: the first visit, the menu, a text
// page, a schematic, a chart, the end; the workbench under a notice; an exercise's live
// chart. The rule that a control's name begins with its label (off by default) too.
test('axe-core finds no violation in any state of the page', { skip: !only('access') || (!AXE_SOURCE && 'axe-core is not installed') }, async () => {
  const states = async (page, steps) => {
    for (const [what, reach] of steps) {
      await reach();
      assert.deepEqual(await accessibilityViolations(page), [], what);
    }
  };
  const tutorial = await openPage('');
  const exercise = await openPage(`?adapter=vga&mute=1&lessons=${lessonAddress(EXERCISES)}`);
  const workbench = await openPage('?adapter=vga&mute=1#lesson=not-a-network');
  try {
    const { page } = tutorial;
    await states(page, [
      ['the first visit', () => page.locator('#adapter-question').waitFor({ state: 'visible' })],
      ['the credit page', async () => {
        await page.locator('#adapter-question button[type="submit"]').click();
        await showsText(page, 'press any key');
        await page.locator('#touch-toggle').click();
      }],
      ['the menu', async () => {
        await page.keyboard.press('Space');
        await page.keyboard.press('Space');
        await showsText(page, 'MENU');
      }],
      ['a text page', async () => {
        await page.keyboard.press('R');
        await showsText(page, 'Example 101');
      }],
      ['a schematic', async () => {
        await page.keyboard.press('Space');
        await showsText(page, 'Schematic: Chart Z0');
      }],
      ['a chart', async () => {
        await page.keyboard.press('Space');
        await showsText(page, 'Gamma Magnitude');
      }],
      ['the end', async () => {
        await page.keyboard.press('Escape');
        await page.locator('#run-again').waitFor({ state: 'visible' });
      }],
    ]);
    await states(workbench.page, [
      ['the workbench under a notice', async () => {
        await workbench.page.locator('#notice').waitFor({ state: 'visible' });
        await showsText(workbench.page, 'F2 Run');
        await workbench.page.locator('#touch-toggle').click();
      }],
    ]);
    for (const name of ['Decimal point', 'Minus', 'e, exponent']) {
      assert.equal(await workbench.page.getByRole('button', { name, exact: true }).count(), 1, name);
    }
    await states(exercise.page, [
      ['an exercise', async () => {
        await exercise.page.locator('#touch-toggle').click();
        await showsText(exercise.page, 'press any key');
        for (const pressed of ['Space', 'Space', 'S']) {
          await exercise.page.keyboard.press(pressed);
        }
        await showsText(exercise.page, NAME_PROMPT);
        for (const pressed of ['Enter', 'Space', 'Space']) {
          await exercise.page.keyboard.press(pressed);
        }
        await exercise.page.waitForFunction(() => document.querySelector('#touch-keys [aria-label^="PgUp"]'));
      }],
    ]);
    for (const opened of [tutorial, exercise, workbench]) {
      assert.deepEqual(opened.problems, []);
    }
  } finally {
    await Promise.all([tutorial, exercise, workbench].map((opened) => opened.context.close()));
  }
});

// The schematic said from its network, part by part, not its texts read across.
test("a schematic's words say each part's kind, link and values, then the load", { skip: !only('access') }, async () => {
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1&lessons=${lessonAddress(EVERY_PART_KIND)}`);
  try {
    await showsText(page, 'press any key');
    for (const pressed of ['Space', 'Space', 'K', 'Space']) {
      await page.keyboard.press(pressed);
    }
    await showsText(page, 'Schematic:');
    assert.equal(await page.locator('#console-text').textContent(), [
      'Schematic: Chart Z0 = 50.0000 ohm, F = 145.0000 MHz.',
      'Parts A to E, from the load towards the input Z-in:',
      'Part A: capacitor, shunt, 5.9000 pF.',
      'Part B: inductor, series, 120.0000 nH.',
      'Part C: line, 10.0000 inches, Z0 = 75.0000 ohm, VF = 0.6600.',
      'Part D: stub, open, 3.5000 inches, Z0 = 50.0000 ohm.',
      'Part E: reactance, series, -22.0000 ohm.',
      'Load: R = 25.0000 ohm, X = -10.0000 ohm.',
      'Press any key to continue the tutorial.',
    ].join('\n'));
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// An input refused again looks the same on the screen: a screen reader hears it each time.
test('a refusal said again is heard again', { skip: !only('access') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1&explore=1');
  try {
    await showsText(page, 'F2 Run');
    await page.evaluate(() => {
      window.heard = [];
      new MutationObserver(() => window.heard.push(document.getElementById('screen-news').textContent))
          .observe(document.getElementById('screen-news'), { childList: true, subtree: true, characterData: true });
    });
    await page.keyboard.press('-');
    for (const [index, pressed] of ['ArrowDown', 'ArrowDown', 'F2'].entries()) {
      await page.keyboard.press(pressed);
      await page.waitForFunction((times) => window.heard.filter((news) => /Not a number/.test(news)).length === times,
                                 index + 1).catch(async () => {
        assert.fail(`after ${pressed}: heard ${JSON.stringify(await page.evaluate(() => window.heard))}`);
      });
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// --- Lesson files ---------------------------------------------------------------------

// The credit page, the introduction, the file's section Q: its pages and charts.
const LESSON_KEYS = [blank, blank, key('Q', 'Q'), ...blanks(4)];
// The built-in tutorial up to its menu.
const TO_THE_MENU = [blank, blank];

// The page runs the built-in tutorial: up to its menu it shows what the native run does.
async function expectBuiltInTutorial(page, what) {
  const run = nativeRun('vga', TO_THE_MENU);
  try {
    await typeScript(page, run, TO_THE_MENU, what);
    await expectShows(page, snapshotOf(run, 'final'), `${what}: the menu`);
  } finally {
    fs.rmSync(run.work, { recursive: true, force: true });
  }
}

// As files dropped from the desktop arrive: a drop event with the lesson file (and the
// measured loads it names) in its DataTransfer. The page restarts with them.
// Files ({ name, bytes }) dropped on the screen together.
async function dropFiles(page, files) {
  await page.evaluate((dropped) => {
    const transfer = new DataTransfer();
    for (const [name, bytes] of dropped) {
      transfer.items.add(new File([new Uint8Array(bytes)], name));
    }
    document.getElementById('screen').dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map((file) => [file.name, [...file.bytes]]));
}

// A lesson file and its measured loads dropped: the page restarts with them.
async function dropLessonFile(page, lessons) {
  await Promise.all([page.waitForNavigation(), dropFiles(page, [lessons, ...(lessons.measured || [])])]);
}

// The measured antenna's first example: its page, its schematic, its chart to the end.
const DIPOLE_KEYS = [blank, blank, key('H', 'H'), ...blanks(3)];

test('?lessons= fetches the measured load the lesson file names from beside it', { skip: !only('lessons') }, async () => {
  await expectSameAsNative('vga', DIPOLE_KEYS, DIPOLE_MATCH);
});

test('a lesson file dropped with its measured load runs as --lessons does', { skip: !only('lessons') }, async () => {
  const run = nativeRun('vga', DIPOLE_KEYS, DIPOLE_MATCH);
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  try {
    await showsText(page, 'press any key');
    await dropLessonFile(page, DIPOLE_MATCH);
    await typeScript(page, run, DIPOLE_KEYS, 'the dropped files');
    await expectShows(page, snapshotOf(run, 'final'), 'the dropped files, after the last key');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('?lessons= runs a lesson file of the site as --lessons does', { skip: !only('lessons') }, async () => {
  await expectSameAsNative('ega', LESSON_KEYS, QUARTER_WAVE);
});

test('a dropped lesson file runs as --lessons does, and the built-in tutorial comes back', { skip: !only('lessons') }, async () => {
  const lessonRun = nativeRun('vga', LESSON_KEYS, QUARTER_WAVE);
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  try {
    await showsText(page, 'press any key');
    assert.equal(await page.locator('#built-in').isVisible(), false);
    await dropLessonFile(page, QUARTER_WAVE);
    await typeScript(page, lessonRun, LESSON_KEYS, 'the dropped file');
    await expectShows(page, snapshotOf(lessonRun, 'final'), 'the dropped file, after the last key');
    await Promise.all([page.waitForNavigation(), page.locator('#built-in').click()]);
    await expectBuiltInTutorial(page, 'back to the built-in tutorial');
    assert.equal(await page.locator('#built-in').isVisible(), false);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(lessonRun.work, { recursive: true, force: true });
  }
});

// A file that is not UTF-8 must reach the program as its bytes, for the program to say so.
// Its name, as the user gave it, is the one the messages use.
const NOT_UTF8 = { name: 'latin 1 café.toml', bytes: Buffer.from('title = "Smith, caf\xe9"\n', 'latin1') };
// A key of 35,000 dotted parts, deeper than the browser's stack could parse.
const DEEP_KEY = { name: 'deep-key.toml', bytes: Buffer.from(`${Array(35000).fill('k').join('.')} = 1\n`) };
async function openAndDrop(lessons) {
  const opened = await openPage('?adapter=vga&mute=1');
  await showsText(opened.page, 'press any key');
  await dropLessonFile(opened.page, lessons);
  return opened;
}
for (const [what, lessons, open] of [
  ['named by ?lessons=', BAD_LESSONS, (lessons) => openPage(`?adapter=vga&mute=1&lessons=${lessonAddress(lessons)}`)],
  ['dropped', NOT_UTF8, openAndDrop],
  ['dropped, with a key nested too deeply,', DEEP_KEY, openAndDrop],
  ['chosen with Open lesson file', BAD_LESSONS, async (lessons) => {
    const opened = await openPage('?adapter=vga&mute=1');
    await showsText(opened.page, 'press any key');
    const [chooser] = await Promise.all([opened.page.waitForEvent('filechooser'), opened.page.locator('#open-lessons').click()]);
    await Promise.all([opened.page.waitForNavigation(), chooser.setFiles({ name: lessons.name, mimeType: 'text/plain', buffer: lessons.bytes })]);
    return opened;
  }],
]) {
  test(`a lesson file ${what} with problems: the native messages on the page, the built-in tutorial runs`, { skip: !only('lessons') }, async () => {
    const { context, page, problems } = await open(lessons);
    try {
      await page.locator('#lesson-problems').waitFor({ state: 'visible' });
      assert.equal(await page.locator('#lesson-problems-list').textContent(), nativeProblems(lessons));
      assert.match(await page.locator('#lesson-problems-title').textContent(), new RegExp(`^${lessons.name} was not opened`));
      assert.equal(new URL(page.url()).searchParams.has('lessons'), false);
      await page.locator('#lesson-problems-close').click();
      await expectBuiltInTutorial(page, 'after the refused file');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

// The shipped exercise: the section chosen, then (the page asks the name before the
// first exercise, the headless run does not) the line a step up, the stub 31 steps up
// (short of the goal), checked, one step more, checked again (met); the chart waits for
// the key that goes on.
const TO_THE_EXERCISES = [blank, blank, key('S', 's')];
const EXERCISE_TUNING = [blank, blank, key('{Right}', 'ArrowRight'), key('{Down}', 'ArrowDown'),
                         ...Array(3).fill(key('{PgUp}', 'PageUp')), key('{Right}', 'ArrowRight'), ENTER,
                         key('{Right}', 'ArrowRight'), ENTER];
const EXERCISE_KEYS = [...TO_THE_EXERCISES, ...EXERCISE_TUNING];
const REPORT = 'results.jsonl';
const NAME_PROMPT = "Your name, for your teacher's results:";
const STUDENT = 'Ada';

// The page asks the student's name before the first exercise: `name` typed, or Enter
// alone.
async function answerNamePrompt(page, name) {
  await showsText(page, NAME_PROMPT);
  for (const c of name) {
    await page.keyboard.press(c);
  }
  await page.keyboard.press('Enter');
}

// The keys to the exercise, the name, then the tuning, each screen as the native run's.
async function typeToTheExerciseMet(page, run, name) {
  const codes = await typeScript(page, run, TO_THE_EXERCISES, 'to the exercise');
  await answerNamePrompt(page, name);
  await typeScript(page, run, EXERCISE_TUNING, 'the exercise', codes);
  await expectShows(page, snapshotOf(run, 'final'), 'the exercise, its goal met');
}

// The lines of a report, the seconds and the time it ended (the host's clock: 0 and
// null under the native run's virtual time) left out.
function withoutSeconds(lines) {
  return lines.replace(/"seconds": [0-9.e+-]+/g, '"seconds": _').replace(/"ended_at": ("[^"]*"|null)/g, '"ended_at": _');
}

async function downloadOf(page, control, name) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator(control).click()]);
  assert.equal(download.suggestedFilename(), name);
  return fs.readFileSync(await download.path(), 'utf8');
}

const selectedLesson = (page) => page.locator('#lesson-list option:checked').textContent();

// The site's own copy of the exercises (examples/ of the built site): its list entry
// counts the exercises met, then and on a later visit.
test('an exercise tunes as --lessons does, and Save results downloads what --report writes', { skip: !only('lessons') }, async () => {
  const run = nativeRun('vga', EXERCISE_KEYS, EXERCISES,
                        [...lessonArguments(EXERCISES), '--report', REPORT, '--student', STUDENT]);
  const { context, page, problems } = await openPage('?adapter=vga&mute=1&lessons=examples/single-stub-exercise.toml');
  try {
    await page.locator('#lesson-list-control').waitFor({ state: 'visible' });
    assert.equal(await selectedLesson(page), 'RF Circuits: matching by hand (0 of 2 exercises met)');
    await typeToTheExerciseMet(page, run, STUDENT);
    assert.equal(await selectedLesson(page), 'RF Circuits: matching by hand (1 of 2 exercises met)');
    const native = fs.readFileSync(path.join(run.work, REPORT), 'utf8');
    assert.match(native, /"met": true/);
    const resultsName = `${STUDENT}-single-stub-exercise-results.jsonl`;
    const saved = await downloadOf(page, '#save-results', resultsName);
    assert.equal(withoutSeconds(saved), withoutSeconds(native));
    assert.match(saved, /"seconds": [0-9.]+, /);
    assert.match(saved, /"ended_at": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"/);
    // The end notice offers the same lines.
    await page.locator('#screen').press('Escape');
    await page.locator('#end').waitFor({ state: 'visible' });
    assert.equal(withoutSeconds(await downloadOf(page, '#end-save-results', resultsName)), withoutSeconds(native));
    await page.reload();
    await page.locator('#lesson-list-control').waitFor({ state: 'visible' });
    assert.equal(await selectedLesson(page), 'RF Circuits: matching by hand (1 of 2 exercises met)');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

// The built site ships examples/: the toolbar lists the built-in tutorial and each
// file's title, and choosing one runs it from the site as --lessons runs the file.
test('the Lessons list offers the site\'s lesson files and runs the one chosen', { skip: !only('lessons') }, async () => {
  const run = nativeRun('vga', LESSON_KEYS, QUARTER_WAVE);
  const { context, page, problems } = await openPage('?adapter=vga&mute=1');
  try {
    await page.locator('#lesson-list-control').waitFor({ state: 'visible' });
    const index = JSON.parse(fs.readFileSync(path.join(siteDir, 'examples/index.json'), 'utf8'));
    assert.deepEqual(index.map((lesson) => lesson.file).sort(),
                     fs.readdirSync(examplesDir).filter((name) => name.endsWith('.toml')).sort());
    assert.deepEqual(await page.locator('#lesson-list option').allTextContents(),
                     ['Built-in tutorial', 'RF Circuits: matching a measured antenna by hand (0 of 1 exercises met)',
                      'RF Circuits: matching a measured antenna',
                      'RF Circuits: how a match is built',
                      'RF Circuits: the quarter-wave transformer',
                      'RF Circuits: matching by hand (0 of 2 exercises met)']);
    assert.equal(await selectedLesson(page), 'Built-in tutorial');
    await Promise.all([page.waitForNavigation(),
                       page.locator('#lesson-list').selectOption({ label: 'RF Circuits: the quarter-wave transformer' })]);
    assert.equal(new URL(page.url()).searchParams.get('lessons'), 'examples/quarter-wave.toml');
    await typeScript(page, run, LESSON_KEYS, 'the chosen lesson');
    await expectShows(page, snapshotOf(run, 'final'), 'the chosen lesson, after the last key');
    await Promise.all([page.waitForNavigation(), page.locator('#lesson-list').selectOption({ label: 'Built-in tutorial' })]);
    assert.equal(new URL(page.url()).searchParams.has('lessons'), false);
    await expectBuiltInTutorial(page, 'back to the built-in tutorial');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

// --- In a learning platform ---------------------------------------------------------
// The package the native program makes, unzipped as a platform does, launched by its
// manifest's address in a frame of a page that holds scorm-again's SCORM 1.2 run-time
// as window.API, the way a platform's player does.

const SCORM_AGAIN = path.join(here, 'node_modules/scorm-again/dist/scorm12.min.js');
const PLATFORM_PAGE = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A learning platform</title>
<script src="/scorm12.js"></script>
<script>
  const address = new URLSearchParams(location.search);
  window.API = new Scorm12API({ autocommit: false, logLevel: 5 });
  window.API.loadFromJSON(JSON.parse(address.get('cmi')));
  window.finished = false;
  window.API.on('LMSFinish', () => { window.finished = true; });
</script></head>
<body><iframe id="sco" title="The lesson" width="800" height="600"></iframe>
<script>document.getElementById('sco').src = address.get('launch');</script></body></html>
`;
const PLATFORM_STUDENT = 'Lovelace, Ada';

function unpackedPackage() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'smith-platform-'));
  const zip = path.join(root, 'lesson.zip');
  const made = spawnSync(nativeTutor, ['--export-scorm', zip, '--lessons', path.join(examplesDir, EXERCISES.name),
                                       '--site', siteDir], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  const unzipped = spawnSync('unzip', ['-q', zip, '-d', path.join(root, 'package')], { encoding: 'utf8' });
  assert.equal(unzipped.status, 0, unzipped.stderr);
  fs.writeFileSync(path.join(root, 'platform.html'), PLATFORM_PAGE);
  const manifest = fs.readFileSync(path.join(root, 'package/imsmanifest.xml'), 'utf8');
  return { root, launch: 'package/' + manifest.match(/adlcp:scormtype="sco" href="([^"]+)"/)[1] };
}

// The frame as typeScript and expectShows use a page: its document, the page's keys.
function frameAsPage(page, frame) {
  return {
    evaluate: (...args) => frame.evaluate(...args),
    waitForTimeout: (ms) => page.waitForTimeout(ms),
    keyboard: page.keyboard,
    locator: (selector) => frame.locator(selector),
  };
}

// A visit: the platform's page with the run-time holding `cmi`, the lesson in its frame,
// `keys` typed as the native run of them showed; then the frame is left, as a student
// leaves the lesson. The run-time's data afterwards.
async function visitPlatform(origin, launch, cmi, keys) {
  const run = nativeRun('vga', keys, EXERCISES);  // asks no name, as the platform's page does not
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  try {
    await page.goto(`${origin}/platform.html?launch=${encodeURIComponent(launch + '&adapter=vga&mute=1')}` +
                    `&cmi=${encodeURIComponent(JSON.stringify(cmi))}`);
    const frame = await (await page.locator('#sco').elementHandle()).contentFrame();
    await frame.locator('#screen').waitFor();
    assert.equal(await frame.locator('#lesson-list-control').isVisible(), false, 'no other lesson in a platform');
    assert.equal(await frame.locator('#open-lessons').isVisible(), false);
    await frame.locator('#screen').focus();
    await typeScript(frameAsPage(page, frame), run, keys, 'in the platform');
    await expectShows(frameAsPage(page, frame), snapshotOf(run, 'final'), 'in the platform, after the last key');
    // The lines are the platform's student's.
    const [download] = await Promise.all([page.waitForEvent('download'), frame.locator('#save-results').click()]);
    assert.equal(download.suggestedFilename(), 'Lovelace__Ada-single-stub-exercise-results.jsonl');
    for (const line of fs.readFileSync(await download.path(), 'utf8').trimEnd().split('\n')) {
      assert.equal(JSON.parse(line).student, PLATFORM_STUDENT);
    }
    await page.evaluate(() => { document.getElementById('sco').src = 'about:blank'; });
    await page.waitForFunction(() => window.finished);
    // (The run-time's JSON: an interaction's fields are the SCO's to write, not to read.)
    const after = await page.evaluate(() => JSON.parse(JSON.stringify(window.API.cmi)));
    const held = { cmi: after, interactions: Object.values(after.interactions || {}).map(
        ({ id, type, result, latency }) => ({ id, type, result, latency })) };
    assert.deepEqual(problems, []);
    return held;
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
}

test('in a learning platform the package reports each exercise to scorm-again and a second visit resumes', { skip: !only('platform') || (!fs.existsSync(SCORM_AGAIN) && 'scorm-again is not installed') || (!onPath('unzip') && 'unzip is not installed') }, async () => {
  const { root, launch } = unpackedPackage();
  const platformServer = await serveSite(root, 0, { '/scorm12.js': SCORM_AGAIN });
  const platformOrigin = `http://127.0.0.1:${platformServer.address().port}`;
  const timespan = /^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/;
  try {
    // The first visit: 301 met by keys (the platform names the student: no prompt),
    // then the lesson left while 302 is tuned.
    const first = await visitPlatform(platformOrigin, launch,
                                      { core: { student_id: 'ada-1', student_name: PLATFORM_STUDENT } },
                                      [...EXERCISE_KEYS, ...blanks(3)]);
    assert.deepEqual(first.interactions.map(({ id, type, result }) => [id, type, result]),
                     [['301', 'performance', 'correct'], ['302', 'performance', 'wrong']]);
    for (const { latency } of first.interactions) {
      assert.match(latency, timespan);
    }
    assert.equal(first.cmi.core.score.raw, '50');
    assert.equal(first.cmi.core.score.min, '0');
    assert.equal(first.cmi.core.score.max, '100');
    assert.equal(first.cmi.core.lesson_status, 'incomplete');
    assert.equal(first.cmi.core.exit, 'suspend');
    assert.match(first.cmi.core.session_time, timespan);
    assert.deepEqual(JSON.parse(first.cmi.suspend_data), { met: [301] });

    // The second: the platform resumes from what it kept; 301 given up this time, 302
    // met. What the first visit met still counts: every exercise met, passed.
    const again = [...TO_THE_EXERCISES, blank, blank, key('G', 'g'), ...blanks(3),
                   ...Array(3).fill(key('{Right}', 'ArrowRight')), key('{Down}', 'ArrowDown'),
                   ...Array(6).fill(key('{Right}', 'ArrowRight')), ENTER];
    const resumed = { ...first.cmi, core: { ...first.cmi.core, entry: 'resume' } };
    const second = await visitPlatform(platformOrigin, launch, resumed, again);
    assert.deepEqual(second.interactions.map(({ id, result }) => [id, result]),
                     [['301', 'correct'], ['302', 'wrong'], ['301', 'wrong'], ['302', 'correct']]);
    assert.equal(second.cmi.core.score.raw, '100');
    assert.equal(second.cmi.core.lesson_status, 'passed');
    assert.deepEqual(JSON.parse(second.cmi.suspend_data), { met: [301, 302] });
  } finally {
    platformServer.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

// The same exercise by touch: the on-screen keys offer what the live chart reads.
test('an exercise is tuned and checked with the on-screen keys as --lessons does', { skip: !only('touch') }, async () => {
  const run = nativeRun('vga', EXERCISE_KEYS, EXERCISES);
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1&lessons=${lessonAddress(EXERCISES)}`,
      { hasTouch: true, isMobile: true, viewport: { width: 800, height: 600 } });
  const tapKey = (label) => page.locator('#touch-keys button', { hasText: label }).tap();
  // Enter alone at the name's prompt (after the third tap) leaves the name out.
  const taps = ['continue', 'continue', /^S$/, 'continue', 'continue', '\u2192', '\u2193', 'PgUp', 'PgUp', 'PgUp',
                '\u2192', /^Enter$/, '\u2192', /^Enter$/];
  try {
    await page.locator('#touch-keys').waitFor({ state: 'visible' });
    let codesTaken = 0;
    for (const [index, label] of taps.entries()) {
      if (index === TO_THE_EXERCISES.length) {
        await showsText(page, NAME_PROMPT);
        await tapKey(/^Enter$/);
      }
      await expectShows(page, snapshotOf(run, codesTaken + 1), `by touch, before tap ${index + 1}`);
      if (index === taps.length - 1) {  // the live chart, before its goal is met
        await expectRowKeys(page, ['G', 'Enter', 'Y', 'P', 'V', '\u2191', '\u2193', '\u2190', '\u2192', 'PgUp', 'PgDn',
                                   'F4 Nodes', 'F5 Band', 'F1 Help', 'Esc'], 'the live chart');
      }
      await tapKey(label);
      codesTaken += EXERCISE_KEYS[index].codes;
    }
    await expectShows(page, snapshotOf(run, 'final'), 'by touch, its goal met');
    await expectRowKeys(page, ['continue', 'Esc'], 'the goal met: any key goes on');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

// The drawings of how a match is built: their keys on the live chart, named for a screen
// reader; the admittance grid's labels, the node table and the band's lines in its words.
test('the live chart offers the drawings and their pages, and a screen reader hears them', { skip: !only('touch') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1&explore=1', touchDevice(TABLET));
  try {
    await showsText(page, 'F2 Run');
    await page.keyboard.press('F2');
    await page.keyboard.press('Space');
    await showsText(page, 'Z-in');
    await expectRowKeys(page, ['Enter', 'Y', 'P', 'V', '\u2191', '\u2193', '\u2190', '\u2192', 'PgUp', 'PgDn',
                               'F4 Nodes', 'F5 Band', 'Esc'], 'the live chart');
    for (const name of ['Y, the admittance circles', 'P, the path through every part',
                        'V, the circle of constant VSWR', 'F4 Nodes: the network node by node',
                        'F5 Band: the VSWR across the band']) {
      assert.equal(await page.getByRole('button', { name, exact: true }).count(), 1, name);
    }
    await page.locator('#touch-keys button', { hasText: /^Y$/ }).tap();
    await showsText(page, 'g=0.5');
    await page.keyboard.press('F4');
    await showsText(page, 'THE NETWORK NODE BY NODE');
    await showsText(page, 'L  the load');
    await page.keyboard.press('Space');
    await showsText(page, 'g=0.5');
    await page.keyboard.press('F5');
    await showsText(page, 'VSWR below 1.5');
    await showsText(page, 'VSWR below 2.0');
    await expectRowKeys(page, ['continue'], 'the band page: any key goes back');
    await page.keyboard.press('Space');
    await showsText(page, 'Z-in');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('Save results before any exercise has ended says so, and the built-in tutorial has none', { skip: !only('lessons') }, async () => {
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1&lessons=${lessonAddress(EXERCISES)}`);
  try {
    await showsText(page, 'press any key');
    await page.locator('#save-results').click();
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /No exercise has ended yet/);
    await page.keyboard.press('Escape');
    await Promise.all([page.waitForNavigation(), page.locator('#built-in').click()]);
    await expectBuiltInTutorial(page, 'the built-in tutorial');
    assert.equal(await page.locator('#save-results').isVisible(), false);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a lesson file of another site is refused in plain words', { skip: !only('lessons') }, async () => {
  // The same server under another name is another origin to the browser.
  const elsewhere = `http://localhost:${server.address().port}${lessonAddress(QUARTER_WAVE)}`;
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1&lessons=${encodeURIComponent(elsewhere)}`);
  try {
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /is on another site/);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#notice').isVisible(), false, 'Escape closes the notice');
    await expectBuiltInTutorial(page, 'after the refused address');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a lesson address that the site redirects is not followed, and the page says so', { skip: !only('lessons') }, async () => {
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1&lessons=${MOVED_LESSONS}`);
  try {
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /sends the lesson file \/lessons\/moved\.toml on to another address/);
    await page.locator('#notice button').click();
    assert.equal(await page.locator('#notice').isVisible(), false, 'Close closes the notice');
    await expectBuiltInTutorial(page, 'after the redirected address');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("the on-screen keys offer a lesson file's menu letters", { skip: !only('lessons') }, async () => {
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1&lessons=${lessonAddress(QUARTER_WAVE)}`);
  const letters = () => page.locator('#touch-keys button').evaluateAll(
      (buttons) => buttons.map((b) => b.textContent).filter((label) => /^[A-Z]$/.test(label)));
  try {
    await page.locator('#touch-toggle').click();
    await showsText(page, 'press any key');
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await showsText(page, 'MENU');
    const offered = await letters();
    assert.ok(offered.includes('Q'), `the keys: ${offered}`);
    assert.ok(!offered.includes('R'), `the built-in sections are not offered: ${offered}`);
    await page.locator('#touch-keys button', { hasText: /^Q$/ }).click();
    await showsText(page, 'Example 201');  // the file's section runs
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a lesson file comes from the network, never from the offline copy of the site', { skip: !only('offline') }, async () => {
  const { context, page, problems } = await openPage('?adapter=ega&mute=1');
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.goto(`${origin}/?adapter=ega&mute=1&lessons=${lessonAddress(QUARTER_WAVE)}`);
    await page.locator('#built-in').waitFor({ state: 'visible' });
    const kept = await page.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) {
        urls.push(...(await (await caches.open(name)).keys()).map((request) => request.url));
      }
      return urls;
    });
    assert.ok(kept.length > 0 && !kept.some((url) => url.includes('/lessons/')), `kept: ${kept}`);
    await context.setOffline(true);
    await page.reload();
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /could not be fetched/);
    await showsText(page, 'press any key');
    assert.deepEqual(problems.filter((text) => !/Failed to (fetch|load resource)/.test(text)), []);
  } finally {
    await context.close();
  }
});

// --- The workbench ------------------------------------------------------------------

// Run the file's first network (a blank at the schematic), move the star to the
// frequency and tune it twice, back to the form, save, end.
const WORKBENCH_KEYS = [key('{F2}', 'F2'), blank, key('{Down}', 'ArrowDown'), key('{Right}', 'ArrowRight'),
                        key('{Right}', 'ArrowRight'), ENTER];

test('?explore=1 runs the workbench as --explore does, and F3 is a download of its file', { skip: !only('workbench') }, async () => {
  const keys = [...WORKBENCH_KEYS, key('{F3}', 'F3'), ESCAPE];
  const run = nativeRun('vga', keys, QUARTER_WAVE, exploreArguments(QUARTER_WAVE));
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1&explore=1&lessons=${lessonAddress(QUARTER_WAVE)}`);
  try {
    await typeScript(page, run, keys.slice(0, -2), 'the workbench');
    await expectShows(page, snapshotOf(run, 11), 'the form with the tuned frequency');
    const [download] = await Promise.all([page.waitForEvent('download'), pressKey(page, 'F3')]);
    assert.equal(download.suggestedFilename(), 'workbench-001.toml');
    const saved = fs.readFileSync(await download.path(), 'utf8');
    assert.equal(saved, fs.readFileSync(path.join(run.work, 'workbench-001.toml'), 'utf8'));
    // The native run said "Saved as"; the page's status line says where the file went.
    await showsText(page, 'Offered as a download: workbench-001.toml');
    await pressKey(page, 'Escape');
    await page.waitForFunction(() => document.body.dataset.exitCode === '0');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('the Explore control starts the workbench; its on-screen keys run and tune by touch', { skip: !only('workbench') }, async () => {
  const run = nativeRun('vga', WORKBENCH_KEYS, null, exploreArguments(null));
  const { context, page, problems } = await openPage('?adapter=vga&mute=1',
      { hasTouch: true, isMobile: true, viewport: { width: 800, height: 600 } });
  const tap = (label) => page.locator('#touch-keys button', { hasText: label }).tap();
  try {
    await showsText(page, 'press any key');
    await Promise.all([page.waitForNavigation(), page.locator('#explore').click()]);
    assert.equal(new URL(page.url()).searchParams.get('explore'), '1');
    await page.locator('#touch-keys').waitFor({ state: 'visible' });
    await expectShows(page, snapshotOf(run, 1), 'the form');
    await tap('F2 Run');
    await expectShows(page, snapshotOf(run, 3), 'the schematic');
    await tap('continue');
    await expectShows(page, snapshotOf(run, 4), 'the chart after its sweep');
    await tap('\u2193');
    await tap('\u2192');
    await tap('\u2192');
    await expectShows(page, snapshotOf(run, 10), 'the chart tuned twice');
    await tap('Enter');
    await expectShows(page, snapshotOf(run, 'final'), 'the form with the tuned frequency');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('Copy link puts the form in the address; opening the link shows the same form', { skip: !only('workbench') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1&explore=1');
  try {
    await showsText(page, 'F2 Run');
    // Part a a capacitor: seven fields down to its kind, then its next kind.
    for (let field = 0; field < 7; field += 1) {
      await page.keyboard.press('ArrowDown');
    }
    await page.keyboard.press('ArrowRight');
    await showsText(page, 'capacitor');
    const form = await page.locator('#console-text').textContent();
    await page.locator('#copy-link').click();
    await page.locator('#notice').waitFor({ state: 'visible' });
    const link = page.url();
    assert.match(new URL(link).hash, /^#lesson=[A-Za-z0-9_-]+$/);
    const opened = await openPage(`?adapter=vga&mute=1${new URL(link).hash}`);
    try {
      await showsText(opened.page, 'capacitor');
      // The same form but for the field selected, which a new form has at its first.
      const shownAgain = await opened.page.locator('#console-text').textContent();
      const partRow = (text) => text.split('\n').find((line) => line.includes('capacitor'));
      assert.equal(partRow(shownAgain), partRow(form));
      // Back to the built-in tutorial, off the link.
      await Promise.all([opened.page.waitForNavigation(), opened.page.locator('#built-in').click()]);
      assert.equal(new URL(opened.page.url()).hash, '');
      await expectBuiltInTutorial(opened.page, 'after the linked network');
      assert.deepEqual(opened.problems, []);
    } finally {
      await opened.context.close();
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

const TAB = key('{Tab}', 'Tab');  // natively; the page keeps Tab for its controls
const DOWN = key('{Down}', 'ArrowDown');

// The dipole as the load at 145 MHz, run: the chart after its sweep. Natively the file's
// name is typed; on the page the file is dropped, and the form takes it.
const MEASURED_FORM_KEYS = [DOWN, ...typed('145'), ENTER, key('{F2}', 'F2'), blank];
const TYPED_MEASUREMENT = [TAB, TAB, ...typed('dipole.s1p'), ENTER];

test('a measurement dropped in the workbench is its load, and runs as the typed name does', { skip: !only('workbench') }, async () => {
  const run = nativeRun('vga', [...TYPED_MEASUREMENT, ...MEASURED_FORM_KEYS], null, exploreArguments(null),
                        [DIPOLE_FILE]);
  const { context, page, problems } = await openPage('?adapter=vga&mute=1&explore=1');
  try {
    await showsText(page, 'F2 Run');
    const address = page.url();
    await dropFiles(page, [DIPOLE_FILE]);
    await showsText(page, 'The load is measured: dipole.s1p. F2 runs it.');
    assert.equal(page.url(), address, 'a measurement alone opens no lesson file');
    for (const stroke of MEASURED_FORM_KEYS) {
      await pressKey(page, stroke.pressed);
    }
    await expectShows(page, snapshotOf(run, 'final'), 'the measured dipole\'s chart');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('a chosen measurement gets a name the form holds; a link cannot carry it', { skip: !only('workbench') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1&explore=1');
  try {
    await showsText(page, 'F2 Run');
    await page.locator('#measured-choice').setInputFiles(
        { name: 'roof antenna (2).S1P', mimeType: 'application/octet-stream', buffer: DIPOLE_FILE.bytes });
    await showsText(page, 'The load is measured: roof_antenna__2_.S1P. F2 runs it.');
    await page.locator('#copy-link').click();
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /cannot carry the file of a measured load/);
    assert.equal(new URL(page.url()).hash, '');
    await page.locator('#notice button').click();
    await page.locator('#measured-choice').setInputFiles(
        { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('no measurement') });
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /notes\.txt is not a Touchstone file/);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a link with a broken network says so and the workbench starts from its own', { skip: !only('workbench') }, async () => {
  const { context, page, problems } = await openPage('?adapter=vga&mute=1#lesson=not-a-network');
  try {
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /no network the workbench can read/);
    await page.locator('#notice button').click();
    await showsText(page, 'F2 Run');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// A link's fragment as Copy link makes it: the lesson deflated raw, in base64url.
const linkTo = (lesson) => LESSON_LINK + zlib.deflateRawSync(Buffer.from(lesson)).toString('base64url');
const LESSON_LINK = '#lesson=';

test('a link that inflates past the lesson file limit is refused in words, the workbench starts from its own', { skip: !only('workbench') }, async () => {
  const huge = '# ' + 'x'.repeat(64) + '\n';
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1${linkTo(huge.repeat(16 * 1024 * 1024 / huge.length))}`);
  try {
    await page.locator('#notice').waitFor({ state: 'visible' });
    assert.match(await page.locator('#notice').textContent(), /larger than 1 MiB, the most a lesson file may hold/);
    await page.locator('#notice button').click();
    await showsText(page, 'Type a network, F2 runs it.');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Part a sound, part b a capacitor of -5 pF: the workbench opens all the same, with the
// problem listed as the program words it, and the form holds part a.
test('a readable link with problems opens the workbench with them listed and the rest of its form', { skip: !only('workbench') }, async () => {
  const lesson = ['[[section]]', 'key = "X"', 'title = "Workbench"', '', '[[section.example]]', 'number = 1',
                  'frequency_mhz = 145.0', 'pages = ["Example 1"]', 'sweep = { steps = 1 }', '',
                  '[[section.example.part]]', 'slot = "a"', 'kind = "capacitor"', 'link = "shunt"', 'value = 12.8', '',
                  '[[section.example.part]]', 'slot = "b"', 'kind = "capacitor"', 'link = "series"', 'value = -5.0',
                  ''].join('\n');
  const { context, page, problems } = await openPage(`?adapter=vga&mute=1${linkTo(lesson)}`);
  try {
    await page.locator('#lesson-problems').waitFor({ state: 'visible' });
    assert.match(await page.locator('#lesson-problems-title').textContent(), /shared link's lesson has these problems/);
    assert.equal(await page.locator('#lesson-problems-list').textContent(),
                 'line 21 of the shared link\'s lesson: "value" must be at least 0, not -5');
    await showsText(page, "The shared link's lesson has 1 problem");
    const form = await page.locator('#console-text').textContent();
    assert.match(form, /\[         145\] MHz/);
    assert.match(form, / a {3}\[capacitor \] \[shunt \] \[      12\.8\]/);
    assert.match(form, / b {3}\[none {6}\]/, 'the faulty part left out');
    assert.match(form, / F1 Help {2}F2 Run {2}F3 Save {2}\u2191\u2193 Field/, 'the page keeps Tab');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
