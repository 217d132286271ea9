// What the web build costs a player: node bench/web-bench.mjs [SITE_FOLDER] [LOADS].
// The download (each file as the server sends it, gzip -9), then in headless Chromium:
// - as before, the time from navigation to the first frame on an unthrottled page, fresh
//   profile each load (nothing cached), over LOADS loads (default 5);
// - on a phone (the CPU slowed 4 times) over a mobile link (4 Mbit/s down, 100 ms round trip)
//   and over a slow one (1.6 Mbit/s, 150 ms): a first visit (fresh profile) and a second one
//   (the same profile: the offline copy), each with the bytes the server sent for it, the first
//   frame and the menu's first frame (the menu follows the logo, and on a first visit the 20 s
//   opening; the first visit closes the tutorial, so the second is a returning player's).
// Exits 1 when a target is missed.
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { Chromium } from '../tools/web/Chromium.mjs';
import { serve } from '../tools/web/serve.mjs';

const targets = { downloadBytes: 2_000_000, firstFrameMs: 1500, phoneFirstVisitMs: 5000, phoneSecondVisitMs: 1500 };
const links = [
  { name: 'phone', cpu: 4, downMbit: 4, rttMs: 100 },
  { name: 'slow', cpu: 4, downMbit: 1.6, rttMs: 150 },
];

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const site = process.argv[2] || join(root, 'build', 'web', 'site');
const loads = Number(process.argv[3] || 5);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const phoneScreen = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };

let download = 0;
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, name));
  const sent = gzipSync(bytes, { level: 9 }).length;
  download += sent;
  console.log(`${name.padEnd(22)} ${String(bytes.length).padStart(9)} bytes, ${String(sent).padStart(9)} compressed`);
}

// Notes, in the page's own clock, when the trace shows the menu.
const menuWatch = `
  (() => {
    const log = console.log.bind(console);
    console.log = (...args) => {
      const text = String(args[0]);
      if (!window.menuShownMs && text.includes('"op":"activate","name":"Menu"')) window.menuShownMs = performance.now();
      log(...args);
    };
  })();`;

async function until(page, expression, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => undefined);
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s`);
    await sleep(20);
  }
}

// Closes the menu's "How to play" window by touch and waits for that to be saved.
async function closeTutorial(page) {
  await sleep(1500);
  const scale = phoneScreen.height / 896;
  const point = { x: (phoneScreen.width - 414 * scale) / 2 + 207 * scale, y: 595 * scale, id: 1 };
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(60);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const saved = "JSON.parse(JSON.parse(FS.readFile('/save/preferences.json', { encoding: 'utf8' })).saveFile).tutorialEnd";
  await until(page, `${saved} && !Module.saving()`, 10000, 'the tutorial closed and saved');
}

// One visit: navigates and waits for the first frame (and the menu if asked).
async function visit(page, server, url, { menu = false } = {}) {
  const before = server.bytesSent;
  await page.send('Page.navigate', { url });
  const firstFrame = await until(page, 'window.Module && Module.firstFrameMs', 120000, 'the first frame');
  const menuFrame = menu ? await until(page, 'window.menuShownMs', 120000, 'the menu') : undefined;
  // The sounds and the offline copy follow the first frame; they are part of the visit's download.
  await until(page, 'Module.soundsComing().length === 0', 120000, 'the sounds');
  await until(page, "navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))", 120000, 'the offline copy');
  await sleep(300);
  return { firstFrame, menuFrame, bytes: server.bytesSent - before };
}

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;

const times = [];
for (let i = 0; i < loads; ++i) {
  const browser = await Chromium.launch();
  try {
    const page = await browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', { width: 414, height: 896, deviceScaleFactor: 2, mobile: true });
    await page.send('Page.navigate', { url });
    times.push(await until(page, 'window.Module && Module.firstFrameMs', 30000, 'the first frame'));
  } finally {
    await browser.close();
  }
}

// A page of the browser set up as a phone on LINK, watching for the menu.
async function phonePage(browser, link) {
  const page = await browser.newPage();
  await page.send('Page.enable');
  await page.send('Network.enable');
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: menuWatch });
  await page.send('Emulation.setDeviceMetricsOverride', phoneScreen);
  await page.send('Emulation.setCPUThrottlingRate', { rate: link.cpu });
  await page.send('Network.emulateNetworkConditions', {
    offline: false, latency: link.rttMs, downloadThroughput: (link.downMbit * 1e6) / 8, uploadThroughput: (0.75 * 1e6) / 8,
  });
  return page;
}

const phoneFigures = {};
for (const link of links) {
  const browser = await Chromium.launch();
  try {
    // The second visit is a new page in the same profile, as when the game is opened again.
    const firstPage = await phonePage(browser, link);
    const first = await visit(firstPage, server, `${url}?trace=1`, { menu: true });
    await closeTutorial(firstPage);
    const { targetInfo } = await firstPage.send('Target.getTargetInfo');
    await browser.send('Target.closeTarget', { targetId: targetInfo.targetId });
    const second = await visit(await phonePage(browser, link), server, `${url}?trace=1`, { menu: true });
    phoneFigures[link.name] = { first, second };
    for (const [name, v] of [['first', first], ['second', second]])
      console.log(`${link.name} (${link.downMbit} Mbit/s, ${link.rttMs} ms, CPU x${link.cpu}) ${name} visit: ` +
                  `download ${v.bytes} bytes, first frame ${v.firstFrame.toFixed(0)} ms, menu ${v.menuFrame.toFixed(0)} ms`);
  } finally {
    await browser.close();
  }
}
server.close();

times.sort((a, b) => a - b);
const median = times[times.length >> 1];
const report = (name, value, target, unit) => {
  const ok = value < target;
  console.log(`${name}=${value.toFixed(0)} ${unit} (target: under ${target} ${unit}) ${ok ? 'ok' : 'MISSED'}`);
  return ok;
};
console.log(`first frame over ${loads} loads: ${times.map((t) => t.toFixed(0)).join(', ')} ms`);
const ok = [report('download_compressed', download, targets.downloadBytes, 'bytes'),
            report('phone_first_visit_download', phoneFigures.phone.first.bytes, targets.downloadBytes, 'bytes'),
            report('first_frame_median', median, targets.firstFrameMs, 'ms'),
            report('phone_first_visit_first_frame', phoneFigures.phone.first.firstFrame, targets.phoneFirstVisitMs, 'ms'),
            report('phone_second_visit_first_frame', phoneFigures.phone.second.firstFrame, targets.phoneSecondVisitMs, 'ms'),
].every(Boolean);
process.exit(ok ? 0 : 1);
