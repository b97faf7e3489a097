#!/usr/bin/env node
// The browser build's figures (a measurement, not a test):
//   - the download: index.html, page.css, page.js, page-constants.js, smith-tutor.js and .wasm, gzip -9;
//   - the first frame: navigation start to the credit page on the canvas;
//   - a first visit, from a server that sends gzip, here and on a slow link (1.6 Mbit/s,
//     150 ms for each answer): its requests and the bytes sent until the offline copy is
//     kept, and its first frame, with the service worker and without it;
//   - the CPU of the page's renderer process while the menu waits, over 10 s;
//   - a tuning key in the workbench to the frame that shows it: from the keydown to the
//     animation frame that puts the new picture on the canvas; again with the admittance
//     grid, the path and the VSWR circle drawn.
//
//   make web && node tools/web-performance.mjs build-web/site
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serveSite } from '../tests/web/static_server.mjs';
import { downloadSizes, totalBytes } from './web/download_size.mjs';

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const here = path.dirname(new URL(import.meta.url).pathname);
const { chromium } = createRequire(path.join(here, '../tests/web/package.json'))('playwright-core');

const IDLE_SECONDS = 10;

function gzipSizes() {
  const sizes = downloadSizes(siteDir);
  for (const { name, bytes } of sizes) {
    console.log(`  ${name.padEnd(18)} ${String(bytes).padStart(7)} bytes gzip`);
  }
  const total = totalBytes(sizes);
  console.log(`download:            ${String(total).padStart(7)} bytes gzip (${(total / 1024).toFixed(1)} KiB)`);
}

async function pageFigures() {
  const server = await serveSite(siteDir);
  const executablePath = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await chromium.launch({ executablePath, args });
  try {
    const context = await browser.newContext();
    // The first picture the page puts on the canvas, on the clock of the navigation.
    await context.addInitScript(() => {
      const putImageData = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.firstFrameMs ??= performance.now();
        return putImageData.apply(this, args);
      };
    });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?adapter=vga&mute=1`);
    const firstFrameMs = await page.waitForFunction(() => window.firstFrameMs).then((h) => h.jsonValue());
    console.log(`first frame:         ${firstFrameMs.toFixed(0).padStart(7)} ms after navigation`);

    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.getElementById('console-text').textContent.includes('MENU'));
    await page.waitForTimeout(500);  // the menu drawn and settled
    await idleFigures(browser, context, page, 'menu waiting');
    // For comparison: the same browser showing an empty page.
    const emptyContext = await browser.newContext();
    const emptyPage = await emptyContext.newPage();
    await emptyPage.goto('data:text/html,<canvas width=640 height=400></canvas>');
    await context.close();
    await emptyPage.waitForTimeout(500);
    await idleFigures(browser, emptyContext, emptyPage, 'an empty page');
    await tuningFigures(browser, server);
    await firstVisitFigures(browser);
  } finally {
    await browser.close();
    server.close();
  }
}

// At the server, so that the worker's downloads share the link with the page's.
const SLOW_LINK = { latencyMs: 150, bytesPerSecond: 1.6e6 / 8 };

async function firstVisit(browser, { throttled, worker }) {
  const answers = [];
  const server = await serveSite(siteDir, 0, {}, {
    gzip: true, slowLink: throttled ? SLOW_LINK : null, onResponse: (answer) => answers.push(answer),
  });
  const context = await browser.newContext({ serviceWorkers: worker ? 'allow' : 'block' });
  await context.addInitScript(() => {
    const putImageData = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.firstFrameMs ??= performance.now();
      return putImageData.apply(this, args);
    };
  });
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?adapter=vga&mute=1`);
    const firstFrameMs = await page.waitForFunction(() => window.firstFrameMs, null, { timeout: 60000 })
        .then((handle) => handle.jsonValue());
    if (worker) {
      await page.evaluate(() => navigator.serviceWorker.ready);
    }
    const bytes = answers.reduce((sum, answer) => sum + answer.bytes, 0);
    const full = answers.filter((answer) => answer.status === 200).length;
    console.log(`first visit, ${(throttled ? 'slow link' : 'here').padEnd(9)} ${worker ? 'with' : 'without'} the worker: ` +
                `${firstFrameMs.toFixed(0).padStart(5)} ms to the first frame, ${answers.length} requests ` +
                `(${full} sent in full), ${bytes} bytes`);
  } finally {
    await context.close();
    server.close();
  }
}

async function firstVisitFigures(browser) {
  for (const throttled of [false, true]) {
    for (const worker of [true, false]) {
      await firstVisit(browser, { throttled, worker });
    }
  }
}

const TUNING_KEYS = 20;
const DISPLAY_FRAME_MS = 1000 / 60;

async function tuningFigures(browser, server) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.picturesPut = [];
    const putImageData = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.picturesPut.push(performance.now());
      return putImageData.apply(this, args);
    };
    window.keysDown = [];
    document.addEventListener('keydown', (event) => window.keysDown.push(event.timeStamp), true);
  });
  const page = await context.newPage();
  const shows = (text) => page.waitForFunction(
      (wanted) => document.getElementById('console-text').textContent.includes(wanted), text);
  await page.goto(`http://127.0.0.1:${server.address().port}/?adapter=vga&mute=1&explore=1`);
  await shows('F2 Run');
  await page.keyboard.press('F2');
  await page.keyboard.press('Space');
  await shows('Z-in');
  await page.keyboard.press('ArrowDown');  // the star to the frequency
  await page.waitForTimeout(200);
  await keyToFrame(page, 'tuning key to frame:');
  // The admittance grid, the path and the VSWR circle on: each step redraws two of them.
  for (const key of ['y', 'p', 'v']) {
    await page.keyboard.press(key);
  }
  await page.waitForTimeout(200);
  await keyToFrame(page, '  with the drawings:');
  await context.close();
}

async function keyToFrame(page, what) {
  const latencies = [];
  for (let round = 0; round < TUNING_KEYS; round += 1) {
    const seen = await page.evaluate(() => window.picturesPut.length);
    await page.keyboard.press(round % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
    await page.waitForFunction((before) => window.picturesPut.length > before, seen);
    latencies.push(await page.evaluate((before) => window.picturesPut[before] - window.keysDown.at(-1), seen));
    await page.waitForTimeout(50);
  }
  const mean = latencies.reduce((sum, ms) => sum + ms, 0) / latencies.length;
  console.log(`${what.padEnd(20)} ${mean.toFixed(1).padStart(7)} ms mean, ${Math.max(...latencies).toFixed(1)} ms worst ` +
              `over ${TUNING_KEYS} keys (a display frame: ${DISPLAY_FRAME_MS.toFixed(1)} ms)`);
}

// The page's own main thread (its tasks: script, style, layout, paint), and every
// renderer process of the browser as the system counts their CPU.
async function idleFigures(browser, context, page, what) {
  const system = await browser.newBrowserCDPSession();
  const pageSession = await context.newCDPSession(page);
  await pageSession.send('Performance.enable');
  const taskSeconds = async () => (await pageSession.send('Performance.getMetrics')).metrics
      .find((metric) => metric.name === 'TaskDuration').value;
  const processes = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo
      .filter((p) => p.type === 'renderer');
  const tasksBefore = await taskSeconds();
  const processesBefore = await processes();
  await page.waitForTimeout(IDLE_SECONDS * 1000);
  const tasksAfter = await taskSeconds();
  const processesAfter = await processes();
  const percentOf = (seconds) => ((seconds / IDLE_SECONDS) * 100).toFixed(2).padStart(7);
  console.log(`${(what + ':').padEnd(20)} ${percentOf(tasksAfter - tasksBefore)} % of a core (the page's main thread, ${IDLE_SECONDS} s)`);
  for (const after of processesAfter) {
    const before = processesBefore.find((p) => p.id === after.id);
    console.log(`  renderer ${String(after.id).padEnd(8)}   ${percentOf(after.cpuTime - (before ? before.cpuTime : 0))} % of a core (the whole process)`);
  }
}

gzipSizes();
await pageFigures();
