// Time to the first frame of two builds of the game, in one run of headless Chromium: an uncounted
// warm-up load, then fresh-profile loads of each build in turn through the same server and loader,
// each load's figure and the medians (also of main's start to the first frame).
//   node bench/web/first-frame-ab.mjs BUILD_DIR_A BUILD_DIR_B [LOADS]
// PLK_PUPPETEER names puppeteer-core's folder (bash scripts/test-web.sh installs it).
import os from 'node:os';
import path from 'node:path';

import {kChromiumArgs, kPhone, servePage} from '../../tests/web/PageServer.mjs';

const [dirA, dirB, loads = 9] = process.argv.slice(2);
const puppeteerDir = process.env.PLK_PUPPETEER ||
  path.join(os.homedir(), '.cache/plinkora-web/node/node_modules/puppeteer-core');
const puppeteer = (await import(path.join(puppeteerDir, 'lib/esm/puppeteer/puppeteer-core.js'))).default;

const dirs = [dirA, dirB];
const servers = [await servePage(dirA), await servePage(dirB)];
const browser = await puppeteer.launch({executablePath: process.env.PLK_CHROMIUM || '/usr/bin/chromium',
                                        headless: true, args: kChromiumArgs});
async function load(which) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  await page.goto(`${servers[which].origin}/plinkora.html`);
  await page.waitForFunction(() => performance.getEntriesByName('plk-first-frame').length > 0,
                             {polling: 'raf', timeout: 30000});
  const at = await page.evaluate(() => ({main: performance.getEntriesByName('plk-main')[0].startTime,
                                         first: performance.getEntriesByName('plk-first-frame')[0].startTime}));
  await context.close();
  return at;
}
const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
try {
  await load(0);
  const runs = [[], []];
  for (let i = 0; i < +loads; ++i) for (const which of [0, 1]) runs[which].push(await load(which));
  for (const which of [0, 1]) {
    const r = runs[which];
    console.log(`${dirs[which]}: first frame ${r.map((x) => x.first.toFixed(0)).join(', ')} ms; ` +
                `median ${median(r.map((x) => x.first)).toFixed(0)} ms, main to first frame ` +
                `${median(r.map((x) => x.first - x.main)).toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  for (const s of servers) s.close();
}
