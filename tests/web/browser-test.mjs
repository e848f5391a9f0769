// Plays the browser build in headless Chromium through the page's own input (the DevTools
// protocol, by puppeteer-core): the first frame, play, taps that score hits, and the progress kept
// across a reload. Exit status: 0 passed, 1 failed, 77 skipped (the reason on stdout).
//
//   node tests/web/browser-test.mjs BUILD_DIR OUT_DIR
//
// BUILD_DIR holds plinkora.html/.js/.wasm/.data; OUT_DIR receives the screenshots and a
// figures.json of the timings. PLK_PUPPETEER names puppeteer-core's folder, PLK_CHROMIUM the browser.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {kChromiumArgs, kPhone, servePage} from './PageServer.mjs';

const kSkip = 77;
const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.log('usage: node browser-test.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(kSkip);
}

if (!fs.existsSync(path.join(buildDir, 'plinkora.wasm')))
  skip(`no browser build in ${buildDir} (bash scripts/web.sh --build makes it)`);
const chromium = process.env.PLK_CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(chromium)) skip(`no Chromium at ${chromium} (apt-get install chromium)`);
const puppeteerDir = process.env.PLK_PUPPETEER ||
  path.join(os.homedir(), '.cache/plinkora-web/node/node_modules/puppeteer-core');
let puppeteer;
try {
  puppeteer = (await import(path.join(puppeteerDir, 'lib/esm/puppeteer/puppeteer-core.js'))).default;
} catch {
  skip(`no puppeteer-core in ${puppeteerDir} (bash scripts/test-web.sh installs it)`);
}
fs.mkdirSync(outDir, {recursive: true});

const server = await servePage(buildDir);
const url = `${server.origin}/plinkora.html`;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plinkora-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,  // one profile for the whole test: the reload finds what IndexedDB kept
  args: kChromiumArgs,
});

try {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

  const state = () => page.evaluate(() => Module.state());
  // Polls on the page's animation frames until `test(state)` holds; the state it held for.
  async function waitFor(what, test, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const s = await page.evaluate(() => window.Module && Module.calledRun ? Module.state() : null);
      if (s && test(s)) return s;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(s)}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  const frames = (n) => page.evaluate((count) => new Promise((resolve) => {
    const step = () => (--count <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
  const tapAt = async (fx, fy) => {
    await page.touchscreen.tap(Math.round(kPhone.width * fx), Math.round(kPhone.height * fy));
    await frames(3);
  };

  await page.goto(url);
  const first = await waitFor('the first frame', (s) => s.frame >= 1);
  const firstFrameMs = await page.evaluate(() => performance.now());
  check(first.gameState === 'NotStarted', 'the menu comes first');
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] === kPhone.width * kPhone.deviceScaleFactor &&
            canvas[1] === kPhone.height * kPhone.deviceScaleFactor,
        `the canvas fills the page at the device's pixel ratio (${canvas.join('x')})`);
  await frames(10);
  await page.screenshot({path: path.join(outDir, 'web-menu.png')});

  // Play waits a moment after the start, then the play button takes the first touch.
  await waitFor('play to be allowed', (s) => s.unscaledTime > 2.5);
  await tapAt(0.5, 0.48);
  // SDL's Web Audio back end is open and playing once the page has been touched (headless
  // Chromium does not hold sound back until then, as a phone's browser does).
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ?
                                          Module.SDL2.audioContext.state : 'none');
  check(audio === 'running', `sound plays through Web Audio (${audio})`);
  const started = await waitFor('the run to start', (s) => s.gameState === 'Started', 5000);
  check(started.player !== null, 'a run has a piece');
  // The first run explains the game first; its button lets the run go on.
  if (started.activeControls.includes('HowToPlayCloseButton')) {
    await tapAt(0.5, 0.68);
    await waitFor('the how-to-play panel to close',
                  (s) => !s.activeControls.includes('HowToPlayCloseButton') && s.timeScale > 0, 5000);
  }

  // Taps on the course make the piece hop from wall to wall; each wall it lands on is a hit. The
  // piece starts clinging to a wall: hop from it, then again each time it clings to the next.
  let taps = 0;
  for (let tries = 0; tries < 400 && taps < 8; tries++) {
    const s = await state();
    if (s.gameState !== 'Started' || !s.player) break;
    if (s.player.clinging) {
      await tapAt(0.5, 0.75);
      taps++;
    } else {
      await frames(1);
    }
  }
  const played = await state();
  check(played.hitsIn1Run > 0, `taps score hits (${taps} taps, ${played.hitsIn1Run} hits in the run)`);
  await page.screenshot({path: path.join(outDir, 'web-run.png')});

  // A hidden page (another tab, the phone locked) stops the game where it is; shown again, it goes
  // on without counting the time away.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const beforeHiding = await state();
  await setHidden(true);
  await new Promise((r) => setTimeout(r, 1000));
  const whileHidden = await state();
  check(whileHidden.frame - beforeHiding.frame <= 1,
        `a hidden page runs no frames (${whileHidden.frame - beforeHiding.frame})`);
  await setHidden(false);
  await frames(5);
  const shown = await state();
  const away = shown.unscaledTime - whileHidden.unscaledTime;
  check(shown.frame > whileHidden.frame && away < 0.5,
        `shown again, the game goes on from where it was (${away.toFixed(2)} s later)`);
  const kept = await state();
  check(kept.prefs.TotalHits > 0, `the hits are written to the store (${kept.prefs.TotalHits})`);

  // What the store wrote is in IndexedDB once the sync after its last commit has finished.
  await page.waitForFunction(() => Module.plkStorage && !Module.plkStorage.busy &&
                                   Module.plkStorage.syncs > 0, {timeout: 10000});
  await page.reload();
  const back = await waitFor('the first frame after the reload', (s) => s.frame >= 1);
  // Each load of the game counts itself: the reload's count follows the one kept.
  check(back.prefs.TotalTimesGamePlayed === kept.prefs.TotalTimesGamePlayed + 1,
        `"TotalTimesGamePlayed" survives the reload (${kept.prefs.TotalTimesGamePlayed} then ` +
        `${back.prefs.TotalTimesGamePlayed})`);
  check(back.prefs.Level === kept.prefs.Level && back.prefs.TotalHits === kept.prefs.TotalHits,
        `"Level" and "TotalHits" survive the reload (level ${back.prefs.Level})`);
  // Turned to landscape, the canvas follows the page.
  await page.setViewport({...kPhone, width: kPhone.height, height: kPhone.width});
  await frames(10);
  const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(turned[0] === kPhone.height * kPhone.deviceScaleFactor &&
            turned[1] === kPhone.width * kPhone.deviceScaleFactor,
        `turned to landscape, the canvas follows the page (${turned.join('x')})`);
  check(errors.length === 0, `no errors on the page${errors.length ? ': ' + errors.join(' | ') : ''}`);

  fs.writeFileSync(path.join(outDir, 'figures.json'),
                   JSON.stringify({firstFrameMs: Math.round(firstFrameMs)}, null, 2) + '\n');
  console.log(`first frame ${Math.round(firstFrameMs)} ms after navigation`);
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

console.log(failures.length ? `${failures.length} failed` : 'browser test passed');
process.exit(failures.length ? 1 : 0);
