// Plays the browser build in headless Chromium at a phone's viewport through the page's own input
// (the DevTools protocol, by puppeteer-core): the first frame and the address's options, the shop's
// notice, play and hits, a hidden page, a lost and restored drawing context, a run's second chance
// and game over, the progress kept across a reload, the back key, the app's manifest and an offline
// visit, the gift's reminder with and without the player's leave, and pages that cannot start.
// Every request that would leave localhost is caught and fails the test. Exit status: 0 passed,
// 1 failed, 77 skipped (the reason on stdout).
//
//   node tests/web/browser-test.mjs BUILD_DIR OUT_DIR
//
// BUILD_DIR holds plinkora.html and its files; OUT_DIR receives the screenshots and a figures.json
// of the timings. PLK_PUPPETEER names puppeteer-core's folder, PLK_CHROMIUM the browser.
import fs from 'node:fs';
import http from 'node:http';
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

const kNoWebGl2 = "This browser can't run Plinkora: it needs WebGL 2 — try an up-to-date Chrome, Firefox or Safari";
const kClosed = 'Plinkora has closed — tap to play again';

const server = await servePage(buildDir);
const origin = server.origin;

// What the pages and their service worker ask for beyond this origin (data and blob addresses are
// the page's own). Chromium's own traffic (its updater, its accounts) goes to a proxy that answers
// nothing, so no request of either kind leaves localhost.
const escaped = [];
const local = (url) => url.startsWith(`${origin}/`) || url.startsWith('data:') || url.startsWith('blob:');
const noteRequest = (url) => { if (!local(url)) escaped.push(url); };
const trap = http.createServer((req, res) => res.writeHead(502).end());
trap.on('connect', (req, socket) => socket.destroy());
await new Promise((resolve) => trap.listen(0, '127.0.0.1', resolve));

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plinkora-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,  // one profile for the whole test: a reload finds what IndexedDB kept
  // Chromium never sends localhost through a proxy.
  args: [...kChromiumArgs, `--proxy-server=127.0.0.1:${trap.address().port}`],
});
browser.on('targetcreated', async (target) => {
  if (target.type() !== 'service_worker') return;
  // A worker that stops while this is sent has asked for nothing.
  try {
    const session = await target.createCDPSession();
    session.on('Network.requestWillBeSent', (e) => noteRequest(e.request.url));
    await session.send('Network.enable');
  } catch {}
});

// A page at the phone's viewport, its errors collected, with the helpers the checks use.
async function openPhone(context = browser) {
  const page = await context.newPage();
  await page.setViewport(kPhone);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('request', (r) => noteRequest(r.url()));
  const state = () => page.evaluate(() => Module.state());
  const note = () => page.evaluate(() => document.getElementById('note').textContent);
  // Polls until `test(state)` holds; the state it held for.
  async function waitFor(what, test, timeoutMs = 20000, pollMs = 50) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const s = await page.evaluate(() => window.Module && Module.calledRun ? Module.state() : null);
      if (s && test(s)) return s;
      if (Date.now() > deadline) {
        const brief = s && {frame: s.frame, gameState: s.gameState, player: s.player, timeScale: s.timeScale,
                            activeControls: s.activeControls, ads: s.ads};
        throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(brief)}`);
      }
      await new Promise((r) => setTimeout(r, pollMs));
    }
  }
  async function waitForNote(what, test, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const text = await note();
      if (test(text)) return text;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; the page says "${text}"`);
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
  // The part of a control on the screen, in CSS pixels ([left, top, right, bottom]); null when none
  // of it is. The game's screen counts device pixels from the top left.
  const onScreen = (s, name) => {
    if (!s.activeControls.includes(name)) return null;
    const [x, y, w, h] = s.controls[name].map((v) => v / kPhone.deviceScaleFactor);
    const box = [Math.max(x, 0), Math.max(y, 0), Math.min(x + w, kPhone.width), Math.min(y + h, kPhone.height)];
    return box[2] - box[0] >= 4 && box[3] - box[1] >= 4 ? box : null;
  };
  // Taps the middle of what a finger can reach of a control.
  const tapControl = async (name) => {
    const [left, top, right, bottom] = onScreen(await state(), name);
    await page.touchscreen.tap(Math.round((left + right) / 2), Math.round((top + bottom) / 2));
    await frames(3);
  };
  // Waits until a control is reachable and has stayed put from one frame to the next (panels slide
  // in); the state then. Offers last a few seconds, so it looks often.
  async function waitForControl(name, timeoutMs = 5000) {
    let last = null;
    let since = 0;  // the frame it was first seen where it is
    return waitFor(`${name} to be reachable`, (s) => {
      const rect = JSON.stringify(s.controls[name]);
      if (rect !== last) {
        last = rect;
        since = s.frame;
      }
      return onScreen(s, name) !== null && s.frame >= since + 1;
    }, timeoutMs, 20);
  }
  // How many colours the frame the game has just drawn holds, on a small copy of it.
  const colours = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const copy = document.createElement('canvas');
    copy.width = 48;
    copy.height = 96;
    const g = copy.getContext('2d');
    g.drawImage(Module.canvas, 0, 0, copy.width, copy.height);
    const px = g.getImageData(0, 0, copy.width, copy.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    resolve(seen.size);
  })));
  return {page, errors, state, note, waitFor, waitForNote, waitForControl, frames, tapAt, tapControl, colours};
}

// Taps the course quickly until the piece is gone; the state once it is.
async function dieBy(p, what) {
  for (let tries = 0; tries < 200; tries++) {
    const s = await p.state();
    if (s.gameState !== 'Started' || !s.player) return s;
    await p.tapAt(0.5, 0.75);
  }
  throw new Error(`the piece did not die: ${what}`);
}

try {
  const p = await openPhone();
  const {page, state, waitFor} = p;

  // A shared link carries parameters of its own; only those that start with "--" are options.
  await page.goto(`${origin}/plinkora.html?fbclid=x&--seed=3&utm_source=feed`);
  const first = await waitFor('the first frame', (s) => s.frame >= 1);
  const firstFrameMs = await page.evaluate(() => performance.now());
  check(first.gameState === 'NotStarted', 'the menu comes first');
  check(first.seed === 3, `?fbclid=x&--seed=3 plays with seed 3 (${first.seed})`);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] === kPhone.width * kPhone.deviceScaleFactor &&
            canvas[1] === kPhone.height * kPhone.deviceScaleFactor,
        `the canvas fills the page at the device's pixel ratio (${canvas.join('x')})`);
  await p.frames(10);
  await page.screenshot({path: path.join(outDir, 'web-menu.png')});

  // The shop: a shape above the player's level brings a notice, and its button closes it.
  await waitFor('play to be allowed', (s) => s.unscaledTime > 2.5);
  await p.tapControl('ShopButton');
  await p.waitForControl('ShopItemKite', 5000);
  await p.tapControl('ShopItemKite');
  const notice = await p.waitForControl('NotEnoughLevelOkButton', 5000);
  await page.screenshot({path: path.join(outDir, 'web-shop-notice.png')});
  const [x, y, w, h] = notice.controls.NotEnoughLevelOkButton;
  check(x >= 0 && y >= 0 && x + w <= kPhone.width * kPhone.deviceScaleFactor &&
            y + h <= kPhone.height * kPhone.deviceScaleFactor,
        `the notice's button is wholly on the phone's screen (${[x, y, w, h].join(', ')})`);
  await p.tapControl('NotEnoughLevelOkButton');
  const closed = await waitFor('the notice to close', (s) => !s.activeControls.includes('NotEnoughLevelOkButton'), 5000);
  check(closed.activeControls.includes('ShopItemKite'), 'the shop\'s notice closes and the shop stays');
  await p.tapControl('ShopBackButton');
  await p.waitForControl('PlayButton', 5000);

  await p.tapControl('PlayButton');
  // SDL's Web Audio back end is open and playing once the page has been touched (headless
  // Chromium does not hold sound back until then, as a phone's browser does).
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ?
                                          Module.SDL2.audioContext.state : 'none');
  check(audio === 'running', `sound plays through Web Audio (${audio})`);
  const started = await waitFor('the run to start', (s) => s.gameState === 'Started', 5000);
  check(started.player !== null, 'a run has a piece');
  // The first run explains the game first; its button lets the run go on.
  if (started.activeControls.includes('HowToPlayCloseButton')) {
    await p.tapControl('HowToPlayCloseButton');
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
      await p.tapAt(0.5, 0.75);
      taps++;
    } else {
      await p.frames(1);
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
  await p.frames(5);
  const shown = await state();
  const away = shown.unscaledTime - whileHidden.unscaledTime;
  check(shown.frame > whileHidden.frame && away < 0.5,
        `shown again, the game goes on from where it was (${away.toFixed(2)} s later)`);

  // A lost drawing context holds the game and asks for a tap; restored, every object is made again
  // and the tap lets play go on.
  const drawn = await p.colours();
  await page.evaluate(() => {
    window.plkLoseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.plkLoseContext.loseContext();
  });
  await p.waitForNote('the page to ask for a tap', (t) => t === 'Tap to continue', 5000);
  const lost = await state();
  await page.evaluate(() => window.plkLoseContext.restoreContext());
  await new Promise((r) => setTimeout(r, 500));
  const restored = await state();
  check(restored.frame - lost.frame <= 1, `the game waits for the tap (${restored.frame - lost.frame} frames)`);
  const tapped = Date.now();
  await p.tapAt(0.5, 0.5);
  await p.frames(5);
  const resumed = await state();
  const sinceTap = (Date.now() - tapped) / 1000;
  const redrawn = await p.colours();
  // The game's clock moves on by the frames since the tap, not by the time it was held.
  const moved = resumed.unscaledTime - restored.unscaledTime;
  check(resumed.frame > restored.frame && resumed.gameState === 'Started' && moved <= sinceTap + 0.05,
        `after the tap play goes on where it was (${moved.toFixed(2)} s of play in ${sinceTap.toFixed(2)} s)`);
  check(redrawn > 20 && (await p.note()) === '',
        `the restored context draws the scene again (${redrawn} colours, ${drawn} before the loss)`);
  await page.screenshot({path: path.join(outDir, 'web-restored.png')});

  // A death offers the second chance; its video brings the piece back. The next death ends the
  // run, and the game-over panel's restart goes back to the menu.
  await dieBy(p, 'the first death');
  await p.waitForControl('ReviveVideoButton', 10000);
  await page.screenshot({path: path.join(outDir, 'web-revive.png')});
  await p.tapControl('ReviveVideoButton');
  const revived = await waitFor('the revived piece', (s) => s.player !== null && s.timeScale > 0.5, 15000);
  check(revived.gameState === 'Started', 'the second chance brings the piece back');
  const beforeOver = await dieBy(p, 'the second death');
  const over = await p.waitForControl('RestartButton', 15000);
  check(over.gameState === 'Over' && !over.activeControls.includes('ReviveVideoButton'),
        'the second death ends the run with no second offer');
  await page.screenshot({path: path.join(outDir, 'web-game-over.png')});
  await p.tapControl('RestartButton');
  const again = await waitFor('the menu after game over', (s) => s.gameState === 'NotStarted', 5000);
  check(again.frame > beforeOver.frame, 'game over\'s restart brings back the menu');

  // What the store wrote is in IndexedDB once the sync after its last commit has finished.
  const kept = await state();
  check(kept.prefs.TotalHits > 0, `the hits are written to the store (${kept.prefs.TotalHits})`);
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

  // The back key mid-run ends the game as a phone's would, with a way back: a tap starts it afresh.
  await waitFor('play to be allowed', (s) => s.unscaledTime > 2.5);
  await p.tapControl('PlayButton');
  await waitFor('the run to start', (s) => s.gameState === 'Started', 5000);
  const beforeQuit = await state();
  await page.keyboard.press('Escape');
  check((await p.waitForNote('the closing note', (t) => t !== '', 5000)) === kClosed,
        `Escape mid-run says "${kClosed}"`);
  await Promise.all([page.waitForNavigation({timeout: 10000}),
                     page.touchscreen.tap(kPhone.width / 2, kPhone.height / 2)]);
  const fresh = await waitFor('the first frame after the tap', (s) => s.frame >= 1);
  check(fresh.gameState === 'NotStarted' && fresh.prefs.CanPlay === 0 &&
            fresh.prefs.TotalTimesGamePlayed === beforeQuit.prefs.TotalTimesGamePlayed + 1,
        `the tap starts the game afresh at the menu ("CanPlay" ${fresh.prefs.CanPlay})`);

  // Installable: the page names its manifest, which names the game's icons.
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    if (!link) return null;
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons || []) {
      const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
      icons.push({sizes: icon.sizes, type: icon.type, drawn: `${bitmap.width}x${bitmap.height}`});
    }
    return {...m, icons};
  });
  check(manifest && manifest.name === 'Plinkora' && manifest.display === 'fullscreen' &&
            manifest.orientation === 'portrait' && /^#[0-9a-f]{6}$/i.test(manifest.theme_color) &&
            /^#[0-9a-f]{6}$/i.test(manifest.background_color),
        `the manifest parses (${manifest && manifest.short_name}, ${manifest && manifest.display})`);
  const iconSizes = manifest ? manifest.icons.filter((i) => i.sizes === i.drawn && i.type === 'image/png')
                                   .map((i) => i.sizes) : [];
  check(iconSizes.includes('192x192') && iconSizes.includes('512x512'),
        `its icons are PNGs at 192 and 512 pixels (${iconSizes.join(', ')})`);

  // Offline: once the service worker holds the app, a visit with no network reaches the menu.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await waitFor('the page under its service worker', (s) => s.frame >= 1);
  check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'a service worker serves the page');
  server.setOffline(true);
  await page.setOfflineMode(true);
  await page.reload();
  const offline = await waitFor('the menu with the network off', (s) => s.frame >= 1 && s.gameState === 'NotStarted');
  check(offline.frame >= 1 && server.offlineRequests() === 0,
        `with the network off the game reaches the menu (${server.offlineRequests()} requests reached the server)`);
  await page.setOfflineMode(false);
  server.setOffline(false);

  // Turned to landscape, the canvas follows the page.
  await page.setViewport({...kPhone, width: kPhone.height, height: kPhone.width});
  await p.frames(10);
  const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(turned[0] === kPhone.height * kPhone.deviceScaleFactor &&
            turned[1] === kPhone.width * kPhone.deviceScaleFactor,
        `turned to landscape, the canvas follows the page (${turned.join('x')})`);
  check(p.errors.length === 0, `no errors on the page${p.errors.length ? ': ' + p.errors.join(' | ') : ''}`);
  await page.close();

  // The gift's reminder: a page cannot be woken at its time, so the service keeps it and the page
  // shows it if it is open as the reminder comes due, with the player's leave, through its service
  // worker (a phone's browser allows no other way) or, in a page without one, by itself; without
  // leave the reminder is only recorded. The game's clock follows the page's (the test moves that a
  // day on); --clock sets where it starts: the first visit starts the gift's wait, a visit 7 hours
  // later finds the gift ready and sends the reminder, due 24 hours on.
  const kTicksPerHour = 36000000000n;
  const dayOne = 638700000000000000n;
  const reminders = [
    {what: 'not allowed', granted: false, byWorker: [], byPage: []},
    {what: 'allowed', granted: true, byWorker: ['Free Gift Ready'], byPage: []},
    {what: 'allowed, in a page without a service worker', granted: true, noWorker: true, byWorker: [],
     byPage: ['Free Gift Ready']},
  ];
  for (const r of reminders) {
    const context = await browser.createBrowserContext();
    if (r.granted) await context.overridePermissions(origin, ['notifications']);
    const q = await openPhone(context);
    await q.page.evaluateOnNewDocument((noWorker) => {
      if (noWorker) delete Navigator.prototype.serviceWorker;
      const now = performance.now.bind(performance);
      window.plkLater = 0;
      performance.now = () => now() + window.plkLater;
      const Shown = window.Notification;
      window.plkShown = [];
      window.Notification = class extends Shown {
        constructor(title, options) {
          super(title, options);
          window.plkShown.push(title);
        }
        static get permission() { return Shown.permission; }
      };
    }, !!r.noWorker);
    await q.page.goto(`${origin}/plinkora.html?--clock=${dayOne}`);
    await q.waitFor('the first frame', (s) => s.frame >= 1);
    await q.page.waitForFunction(() => Module.plkStorage && !Module.plkStorage.busy &&
                                       Module.plkStorage.syncs > 0, {timeout: 10000});
    await q.page.goto(`${origin}/plinkora.html?--clock=${dayOne + 7n * kTicksPerHour}`);
    const sent = await q.waitFor('the reminder to be sent', (s) => s.notifications.length === 1);
    await q.page.evaluate(() => { window.plkLater += 25 * 3600e3; });
    const due = await q.waitFor('the reminder to come due', (s) => s.notifications.every((n) => n.delivered), 5000);
    await q.frames(5);
    const shown = await q.page.evaluate(async () => {
      const registration = navigator.serviceWorker && await navigator.serviceWorker.getRegistration();
      const byWorker = registration ? (await registration.getNotifications()).map((n) => n.title) : [];
      return {byWorker, byPage: window.plkShown};
    });
    check(!sent.notifications[0].delivered && due.notifications.length === 1 &&
              JSON.stringify(shown) === JSON.stringify({byWorker: r.byWorker, byPage: r.byPage}),
          `the gift's reminder, due with the page open and notifications ${r.what}, ` +
          `is ${r.granted ? 'shown' : 'only recorded'} (${JSON.stringify(shown)})`);
    check(q.errors.length === 0, `no errors on the reminder's page${q.errors.length ? ': ' + q.errors.join(' | ') : ''}`);
    await context.close();
  }

  // Pages that cannot start say why, in words a player can act on.
  const cannotStart = [
    {what: 'a malformed option', query: '?--seed=x', expect: (t) => t.startsWith("Plinkora can't start") && t.includes('--seed')},
    {what: 'a browser without WebGL 2', query: '', hide: 'delete window.WebGL2RenderingContext',
     expect: (t) => t === kNoWebGl2},
    {what: 'a browser that refuses a WebGL 2 context', query: '',
     hide: `const get = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
              return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
            };`,
     expect: (t) => t === kNoWebGl2},
  ];
  for (const c of cannotStart) {
    const context = await browser.createBrowserContext();
    const q = await openPhone(context);
    if (c.hide) await q.page.evaluateOnNewDocument(c.hide);
    await q.page.goto(`${origin}/plinkora.html${c.query}`);
    const said = await q.waitForNote(c.what, (t) => t !== '' && t !== 'Loading…' && !t.startsWith('Downloading'), 20000);
    check(c.expect(said), `${c.what}: "${said}"`);
    await context.close();
  }

  check(escaped.length === 0, `no request leaves localhost${escaped.length ? ': ' + escaped.join(' ') : ''}`);
  fs.writeFileSync(path.join(outDir, 'figures.json'),
                   JSON.stringify({firstFrameMs: Math.round(firstFrameMs)}, null, 2) + '\n');
  console.log(`first frame ${Math.round(firstFrameMs)} ms after navigation`);
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
} finally {
  await browser.close();
  server.close();
  trap.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

console.log(failures.length ? `${failures.length} failed` : 'browser test passed');
process.exit(failures.length ? 1 : 0);
