// One race of the browser build in headless Chromium, played with touch as on a phone:
// START tapped, a stored stroke drawn with one finger (a second finger put down on the way must be
// ignored, and the page must neither scroll nor zoom), the race watched to its result window, then
// the page reloaded to see the level counters and the wallet carried over in IndexedDB. Screenshots
// of the menu, the drawing, mid-race and the result go to OUT; figures go to OUT/figures.json.
//
//   node play.mjs URL OUT STROKE_JSON
//
// The game says where things are with its testing-only watch (app/inkrace/dev_watch.h), whose
// lines arrive as console messages; the page's own lines start with "web: ".
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

const [url, out, strokeFile] = process.argv.slice(2);
if (!url || !out || !strokeFile) {
  console.error('usage: node play.mjs URL OUT STROKE_JSON');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const say = (text) => console.log(`play: ${text}`);
const fail = (text) => {
  throw new Error(text);
};

// A phone-sized portrait screen at twice the pixel density: the drawing buffer is then exactly the
// 1080x1920 reference layout, and the watch's pixel positions are halved into page positions.
const W = 540, H = 960, DPR = 2;
const args = [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-default-apps', '--disable-extensions', '--no-first-run', '--no-default-browser-check',
  '--metrics-recording-only', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
  `--window-size=${W},${H}`,
];
// The sandbox cannot start as root; anywhere else it stays on.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args,
  defaultViewport: { width: W, height: H, deviceScaleFactor: DPR, isMobile: true, hasTouch: true },
});
const figures = {};
const lines = [];
let exitCode = 0;
try {
  const page = await browser.newPage();
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  const cdp = await page.target().createCDPSession();

  // Waits for a console line matching `re` that arrived after line number `from`; returns its match.
  const waitLine = async (re, seconds, from = 0) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      for (let i = from; i < lines.length; ++i) {
        const m = lines[i].match(re);
        if (m) return { m, at: i };
      }
      const bad = lines.find((l) => /^pageerror|Aborted|RuntimeError/.test(l));
      if (bad) fail(`the page failed: ${bad}`);
      if (Date.now() > end) fail(`no console line like ${re} within ${seconds} s`);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  // Lets the game see at least one frame.
  const frames = (n = 1) =>
    page.evaluate((n) => new Promise((done) => {
      const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), n);
  const touch = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y, id]) => ({ x, y, id })) });
  const shot = async (name) => {
    await page.screenshot({ path: `${out}/${name}.png` });
    say(`${name}.png`);
  };
  const saved = (m) => ({ level: +m[1], fakelevel: +m[2], money: +m[3] });

  // --- first load: a fresh profile, so a fresh save -------------------------------------------
  const started = Date.now();
  await page.goto(`${url}?dev-watch&dev-skip-tutorial&dev-money=120`, { waitUntil: 'load' });
  const first = await waitLine(/^web: first frame (\d+) ms/, 120);
  figures.firstFrameMs = +first.m[1];
  say(`first frame ${figures.firstFrameMs} ms after navigation (${Date.now() - started} ms wall)`);
  const start = await waitLine(/^dev: start (\d+) (\d+)/, 60);
  const before = saved((await waitLine(/^dev: saved level (\d+) fakelevel (\d+) money (-?\d+)/, 10)).m);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio };
  });
  say(`canvas ${canvas.w}x${canvas.h} pixels for ${canvas.cssW}x${canvas.cssH} css at ratio ${canvas.dpr}`);
  if (canvas.cssW !== W || canvas.cssH !== H) fail('the canvas does not fill the portrait screen');
  if (canvas.w !== W * DPR || canvas.h !== H * DPR) fail('the drawing buffer ignores devicePixelRatio');
  await new Promise((r) => setTimeout(r, 1500)); // the menu's pop-ins settle
  await shot('menu');

  const sx = +start.m[1] / DPR, sy = +start.m[2] / DPR;
  await touch('touchStart', [[sx, sy, 1]]);
  await frames(2);
  await touch('touchEnd', []);

  const zone = await waitLine(/^dev: draw-zone ([-\d.]+) ([-\d.]+) ([-\d.]+)/, 60);
  const zx = +zone.m[1], zy = +zone.m[2], zs = +zone.m[3];
  const stroke = JSON.parse(readFileSync(strokeFile, 'utf8')).pos;
  const pts = stroke.map((p) => [(zx + zs * p.x) / DPR, (zy - zs * p.y) / DPR]);
  // The press point is never part of the stroke, so the finger lands a little before the first point.
  const [x0, y0] = pts[0], [x1, y1] = pts[1];
  await touch('touchStart', [[2 * x0 - x1, 2 * y0 - y1, 1]]);
  await frames();
  for (let i = 0; i < pts.length; ++i) {
    const [x, y] = pts[i];
    if (i === Math.floor(pts.length / 2)) {
      // A second finger lands, moves and lifts: the first finger keeps the pointer.
      // (CDP compares each event's points with the last: a point left out is a finger lifted.)
      await touch('touchStart', [[x, y, 1], [W * 0.8, H * 0.2, 2]]);
      await frames();
      await touch('touchMove', [[x, y, 1], [W * 0.6, H * 0.3, 2]]);
      await frames();
      await touch('touchMove', [[x, y, 1]]);
    }
    await touch('touchMove', [[x, y, 1]]);
    await frames();
  }
  await shot('drawing');
  await touch('touchEnd', []);
  const view = await page.evaluate(() => ({ scrollX, scrollY, scale: visualViewport.scale }));
  if (view.scrollX !== 0 || view.scrollY !== 0 || view.scale !== 1)
    fail(`the page moved under the finger: ${JSON.stringify(view)}`);

  const raceLine = await waitLine(/^dev: race$/, 60);
  await new Promise((r) => setTimeout(r, 6000));
  await shot('race');
  // Frame figures of the race: the game's own work per frame, and the page's frame interval.
  await page.evaluate(() => Module._inkrace_web_frame_reset());
  const intervals = await page.evaluate(() => new Promise((done) => {
    const t = [];
    const step = (now) => {
      t.push(now);
      if (t.length < 31) requestAnimationFrame(step);
      else done(t.slice(1).map((v, i) => v - t[i]));
    };
    requestAnimationFrame(step);
  }));
  intervals.sort((a, b) => a - b);
  figures.raceFrameWorkMs = await page.evaluate(() => Module._inkrace_web_frame_ms());
  figures.raceFrameIntervalMs = intervals[Math.floor(intervals.length / 2)];
  say(`race frames: work ${figures.raceFrameWorkMs.toFixed(2)} ms median, interval ${figures.raceFrameIntervalMs.toFixed(2)} ms median`);

  // A car that sticks on the way shows the checkpoint button; a player taps it, and so does this.
  const result = await (async () => {
    const end = Date.now() + 300 * 1000;
    let seen = raceLine.at;
    for (;;) {
      for (; seen < lines.length; ++seen) {
        const m = lines[seen].match(/^dev: window (win|loss)$/);
        if (m) return { m, at: seen };
        if (/^pageerror|Aborted|RuntimeError/.test(lines[seen])) fail(`the page failed: ${lines[seen]}`);
        const b = lines[seen].match(/^dev: buttons .*Back To Checkpoint@(\d+),(\d+)/);
        if (!b) continue;
        say('the car stuck: checkpoint button tapped');
        await touch('touchStart', [[+b[1] / DPR, +b[2] / DPR, 1]]);
        await frames(2);
        await touch('touchEnd', []);
      }
      if (Date.now() > end) fail('no console line like /^dev: window (win|loss)$/ within 300 s');
      await new Promise((r) => setTimeout(r, 50));
    }
  })();
  const after = saved((await waitLine(/^dev: saved level (\d+) fakelevel (\d+) money (-?\d+)/, 10, result.at)).m);
  figures.result = result.m[1];
  say(`window ${result.m[1]}; saved ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  if (after.money < 120) fail('the wallet lost the money it started with');
  if (result.m[1] === 'win' && !(after.fakelevel > before.fakelevel)) fail('a won race did not advance the level');
  await new Promise((r) => setTimeout(r, 1500)); // the window's pop-up animation
  await shot('result');

  // --- reload: the save must come back from IndexedDB -------------------------------------------
  // The store is written back within a second of a change; wait for a sync that began after it.
  await page.waitForFunction(() => !Module._inkrace_web_unsaved() && !Module.inkraceSyncing(), { timeout: 10000 });
  const mark = lines.length;
  await page.goto(`${url}?dev-watch`, { waitUntil: 'load' });
  await waitLine(/^dev: start /, 120, mark);
  const again = saved((await waitLine(/^dev: saved level (\d+) fakelevel (\d+) money (-?\d+)/, 10, mark)).m);
  say(`after reload: saved ${JSON.stringify(again)}`);
  if (JSON.stringify(again) !== JSON.stringify(after)) fail('the reload did not carry the level and the wallet over');

  // --- a hidden tab pauses: no frames run while another tab is in front -----------------------
  await page.evaluate(() => Module._inkrace_web_frame_reset());
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await page.evaluate(() => document.visibilityState);
  await new Promise((r) => setTimeout(r, 1000));
  const ranHidden = await page.evaluate(() => Module._inkrace_web_frame_count());
  await page.bringToFront();
  await frames(3);
  const ranShown = await page.evaluate(() => Module._inkrace_web_frame_count());
  await other.close();
  say(`tab ${hidden}: ${ranHidden} frames in a second; shown again: ${ranShown} frames`);
  if (hidden === 'hidden' && ranHidden > 1) fail('the game kept running in a hidden tab');
  if (!(ranShown > ranHidden)) fail('the game did not resume when the tab came back');
  say('passed');
} catch (e) {
  exitCode = 1;
  console.error(`play: FAILED: ${e.message}`);
  console.error('--- page console ---');
  for (const l of lines.slice(-60)) console.error(l);
} finally {
  writeFileSync(`${out}/figures.json`, JSON.stringify(figures, null, 2));
  writeFileSync(`${out}/console.log`, lines.join('\n') + '\n');
  await browser.close();
}
process.exit(exitCode);
