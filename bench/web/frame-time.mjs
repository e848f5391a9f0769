// Figures of the browser build, in one run of headless Chromium (software WebGL 2):
//   download size of plinkora.wasm + .js + .data, gzip and brotli, against the desktop binary;
//   time to the game's first frame after navigation (median of three fresh loads);
//   main-thread time per frame of the game (the bot playing) against the bare clear-plus-quad page.
//
//   node bench/web/frame-time.mjs BUILD_DIR DESKTOP_BINARY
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
for (const name of ['plinkora.wasm', 'plinkora.js', 'plinkora.data']) {
  const bytes = fs.readFileSync(path.join(buildDir, name));
  sizes.raw += bytes.length;
  sizes.gzip += zlib.gzipSync(bytes, {level: 9}).length;
  sizes.brotli += zlib.brotliCompressSync(bytes).length;
}
const binary = fs.readFileSync(desktop);
console.log(`download: ${kib(sizes.raw)} raw, ${kib(sizes.gzip)} gzip, ${kib(sizes.brotli)} brotli`);
console.log(`desktop binary ${path.basename(desktop)}: ${kib(binary.length)} raw, ` +
            `${kib(zlib.gzipSync(binary, {level: 9}).length)} gzip (its shared libraries not counted)`);

const server = await servePage(buildDir);
const browser = await puppeteer.launch({executablePath: process.env.PLK_CHROMIUM || '/usr/bin/chromium',
                                        headless: true, args: kChromiumArgs});
try {
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(kPhone);
    await page.goto(`${server.origin}/plinkora.html`);
    await page.waitForFunction(() => window.Module && Module.calledRun && Module.state() &&
                                     Module.state().frame >= 1, {polling: 'raf', timeout: 30000});
    firsts.push(await page.evaluate(() => performance.now()));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame: ${firsts.map((t) => t.toFixed(0)).join(', ')} ms; median ${firsts[1].toFixed(0)} ms`);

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
