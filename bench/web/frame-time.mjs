// Figures of the browser build, in one run of headless Chromium (software WebGL 2):
//   the download: what a first visit fetches (the page, its script, wasm and data), raw and as
//   web/serve.mjs sends it (the .br twins), against the desktop binary when one is named;
//   time to the first frame after navigation and to the steps before it, the game against the
//   bare page (medians of five fresh loads each, in turn, through the same server and loader);
//   main-thread time per frame of the game (the bot playing) against the bare clear-plus-quad page
//   (medians of three pages each, in turn).
//
//   node bench/web/frame-time.mjs BUILD_DIR [DESKTOP_BINARY]
// PLK_PUPPETEER names puppeteer-core's folder (bash scripts/test-web.sh installs it).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {kChromiumArgs, kPhone, servePage} from '../../tests/web/PageServer.mjs';

const [buildDir, desktop] = process.argv.slice(2);
const puppeteerDir = process.env.PLK_PUPPETEER ||
  path.join(os.homedir(), '.cache/plinkora-web/node/node_modules/puppeteer-core');
const puppeteer = (await import(path.join(puppeteerDir, 'lib/esm/puppeteer/puppeteer-core.js'))).default;
const kFrames = 300;
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

const sizes = {raw: 0, gzip: 0, brotli: 0};
for (const name of ['plinkora.html', 'plinkora.js', 'plinkora.wasm', 'plinkora.data']) {
  sizes.raw += fs.statSync(path.join(buildDir, name)).size;
  sizes.gzip += fs.statSync(path.join(buildDir, `${name}.gz`)).size;
  sizes.brotli += fs.statSync(path.join(buildDir, `${name}.br`)).size;
}
const mib = (n) => `${(n / 1048576).toFixed(2)} MiB`;
console.log(`download: ${kib(sizes.raw)} raw, ${kib(sizes.gzip)} gzip, ${kib(sizes.brotli)} brotli ` +
            `(${mib(sizes.brotli)}, as served)`);
if (desktop) {
  const binary = fs.readFileSync(desktop);
  console.log(`desktop binary ${path.basename(desktop)}: ${kib(binary.length)} raw, ` +
              `${kib(zlib.gzipSync(binary, {level: 9}).length)} gzip (its shared libraries not counted)`);
}

const server = await servePage(buildDir);
const browser = await puppeteer.launch({executablePath: process.env.PLK_CHROMIUM || '/usr/bin/chromium',
                                        headless: true, args: kChromiumArgs});
try {
  // A fresh profile each time: nothing cached, no service worker. The page and the game mark
  // their steps on the page's timeline (ms after navigation); the wasm's download is the resource
  // timing's.
  const kSteps = ['wasm fetched', 'plk-wasm-ready', 'plk-script', 'plk-main', 'plk-first-frame'];
  async function firstFrame(pageName) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(kPhone);
    await page.goto(`${server.origin}/${pageName}`);
    await page.waitForFunction(() => performance.getEntriesByName('plk-first-frame').length > 0,
                               {polling: 'raf', timeout: 30000});
    const steps = await page.evaluate(() => {
      const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
      const wasm = performance.getEntriesByType('resource').find((e) => e.name.endsWith('.wasm'));
      return {'wasm fetched': wasm.responseEnd, 'plk-wasm-ready': at('plk-wasm-ready'),
              'plk-script': at('plk-script'), 'plk-main': at('plk-main'),
              'plk-first-frame': at('plk-first-frame')};
    });
    await context.close();
    return steps;
  }
  // The browser's first page also pays for starting its GPU process: a load of the bare page
  // that is not counted. Then the two pages in turn, so a change in the machine's load falls on
  // both.
  await firstFrame('plinkora-bare.html');
  const loads = {'plinkora.html': [], 'plinkora-bare.html': []};
  for (let i = 0; i < 5; i++)
    for (const name of Object.keys(loads)) loads[name].push(await firstFrame(name));
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const medians = {};
  for (const [name, runs] of Object.entries(loads)) {
    medians[name] = Object.fromEntries(kSteps.map((step) => [step, median(runs.map((r) => r[step]))]));
    const firsts = runs.map((r) => r['plk-first-frame'].toFixed(0)).join(', ');
    console.log(`first frame ${name}: ${firsts} ms; medians: ` +
                kSteps.map((step) => `${step.replace('plk-', '')} ${medians[name][step].toFixed(0)}`).join(', '));
  }
  const gameFirst = medians['plinkora.html']['plk-first-frame'];
  const bareFirst = medians['plinkora-bare.html']['plk-first-frame'];
  console.log(`first frame, medians of 5: game ${gameFirst.toFixed(0)} ms / bare page ${bareFirst.toFixed(0)} ms = ` +
              `${(gameFirst / bareFirst).toFixed(2)}x`);

  // Main-thread work per animation frame, from the DevTools metrics, once the page is warm.
  async function perFrame(address) {
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    await page.goto(address);
    await page.waitForFunction(() => window.Module && Module.calledRun, {timeout: 30000});
    const frames = (n) => page.evaluate((count) => new Promise((resolve) => {
      const start = performance.now();
      const step = () => (--count <= 0 ? resolve(performance.now() - start) : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), n);
    await frames(120);
    const before = await page.metrics();
    const wall = await frames(kFrames);
    const after = await page.metrics();
    await page.close();
    return {task: (after.TaskDuration - before.TaskDuration) * 1000 / kFrames,
            script: (after.ScriptDuration - before.ScriptDuration) * 1000 / kFrames,
            interval: wall / kFrames};
  }
  // Three of each in turn, as the loads above: the medians, and every ratio.
  const perFrames = {game: [], bare: []};
  for (let i = 0; i < 3; i++) {
    perFrames.game.push(await perFrame(`${server.origin}/plinkora.html?--autoplay`));
    perFrames.bare.push(await perFrame(`${server.origin}/plinkora-bare.html`));
  }
  const middle = (runs) => runs.slice().sort((a, b) => a.task - b.task)[1];
  const game = middle(perFrames.game);
  const bare = middle(perFrames.bare);
  for (const [name, f] of [['game (bot playing)', game], ['bare clear + quad', bare]])
    console.log(`${name}: ${f.task.toFixed(2)} ms main thread (${f.script.toFixed(2)} ms script) ` +
                `per frame, one frame every ${f.interval.toFixed(1)} ms (median of 3)`);
  const ratios = perFrames.game.map((g, i) => (g.task / perFrames.bare[i].task).toFixed(1));
  console.log(`game / bare main-thread time: ${(game.task / bare.task).toFixed(1)}x ` +
              `(each pair in turn: ${ratios.join(', ')})`);
} finally {
  await browser.close();
  server.close();
}
