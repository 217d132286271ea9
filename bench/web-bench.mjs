// What the web build costs a player: node bench/web-bench.mjs [SITE_FOLDER] [LOADS].
// The download (each file as the server sends it, gzip -9) and the time from navigation to the
// first frame drawn, in headless Chromium with a fresh profile each load (nothing cached), over
// LOADS loads (default 5). Exits 1 when a target is missed.
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { Chromium } from '../tools/web/Chromium.mjs';
import { serve } from '../tools/web/serve.mjs';

const targets = { downloadBytes: 5_000_000, firstFrameMs: 1500 };

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const site = process.argv[2] || join(root, 'build', 'web', 'site');
const loads = Number(process.argv[3] || 5);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let download = 0;
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, name));
  const sent = gzipSync(bytes, { level: 9 }).length;
  download += sent;
  console.log(`${name.padEnd(18)} ${String(bytes.length).padStart(9)} bytes, ${String(sent).padStart(9)} compressed`);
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
    const end = Date.now() + 30000;
    let first;
    while (!(first = await page.evaluate('window.Module && Module.firstFrameMs').catch(() => undefined))) {
      if (Date.now() > end) throw new Error('no first frame within 30 s');
      await sleep(20);
    }
    times.push(first);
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
            report('first_frame_median', median, targets.firstFrameMs, 'ms')].every(Boolean);
process.exit(ok ? 0 : 1);
