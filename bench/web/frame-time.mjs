// Figures of the browser build, in one run of headless Chromium (software WebGL 2):
//   the download: what a first visit fetches (the page, its script, wasm and data), raw and as
//   web/serve.mjs sends it (the .br twins), against the desktop binary when one is named;
//   time to the first frame after navigation, the game against the bare page (median of three
//   fresh loads each, through the same server and loader);
//   main-thread time per frame of the game (the bot playing) against the bare clear-plus-quad page.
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
  // A fresh profile each time: nothing cached, no service worker.
  async function firstFrames(pageName) {
    const times = [];
    for (let i = 0; i < 3; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(kPhone);
      await page.goto(`${server.origin}/${pageName}`);
      // Once main has run: the game counts its frames; the bare page has drawn its first by the
      // next animation frame (its loop's callback comes before the page's).
      await page.waitForFunction(() => window.Module && Module.calledRun, {polling: 'raf', timeout: 30000});
      if (pageName === 'plinkora.html')
        await page.waitForFunction(() => (Module.state() || {frame: 0}).frame >= 1, {polling: 'raf', timeout: 30000});
      else
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      times.push(await page.evaluate(() => performance.now()));
      await context.close();
    }
    return times.sort((a, b) => a - b);
  }
  const gameFirst = await firstFrames('plinkora.html');
  const bareFirst = await firstFrames('plinkora-bare.html');
  const list = (t) => t.map((v) => v.toFixed(0)).join(', ');
  console.log(`first frame: game ${list(gameFirst)} ms, bare page ${list(bareFirst)} ms; medians ` +
              `${gameFirst[1].toFixed(0)} / ${bareFirst[1].toFixed(0)} ms = ${(gameFirst[1] / bareFirst[1]).toFixed(2)}x`);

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
  const game = await perFrame(`${server.origin}/plinkora.html?--autoplay`);
  const bare = await perFrame(`${server.origin}/plinkora-bare.html`);
  for (const [name, f] of [['game (bot playing)', game], ['bare clear + quad', bare]])
    console.log(`${name}: ${f.task.toFixed(2)} ms main thread (${f.script.toFixed(2)} ms script) ` +
                `per frame, one frame every ${f.interval.toFixed(1)} ms`);
  console.log(`game / bare main-thread time: ${(game.task / bare.task).toFixed(1)}x`);
} finally {
  await browser.close();
  server.close();
}
