// The web build played in headless Chromium: node tests/web/browser-test.mjs [SITE_FOLDER].
// A first visit on a phone (touch): the first frame, sound held until the first touch, the
// sounds made by the page, the opening, the tutorial closed, the browser's storage cleared
// under the game and the next save written all the same, the vibration switch tried and the
// music switched off, the page installable, one object answered rightly by a swipe and the next
// left to time out (the vibrator and the screen's wake lock recorded through stubs); a hidden
// tab holding the sound. Then, with the network cut, a reload on a desktop window (mouse,
// letterboxed) comes from the offline copy and finds the record; the vibration switched off
// holds the vibrator still. The menu at four phone and tablet sizes: the banner's height in
// CSS pixels, the locked character's ATM clear of it. A next build served: the next visit is
// all of it, and it is kept offline. A browser with no WebGL, a storage that
// cannot be opened and a download that fails each get their message. Screenshots go to
// build/web/browser-test/.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Chromium } from '../../tools/web/Chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { GamePage, desktop, phone, phoneFeatureStubs } from './GamePage.mjs';
import { colourSpread, decodePng } from './Png.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.argv[2] || join(root, 'build', 'web', 'site');
const shots = join(root, 'build', 'web', 'browser-test');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Where the game's controls are in its 414 x 896 view.
const controls = {
  tutorialClose: [207, 595],
  settings: [370, 56],
  music: [103, 343],
  vibration: [311, 343],
  settingsClose: [337, 265],
  play: [207, 689],
  // A desktop window is as wide as a tablet: its banner is a tablet's, and the play area stands
  // higher to clear it.
  playOnAWideScreen: [207, 651],
  next: [367, 515],
  objectAtRest: [207, 672],  // world (0, -3): objects land there on the table
};

const isPref = (e) => e.kind === 'pref' && e.key === 'saveFile';
const saved = (e, field, value) => isPref(e) && JSON.parse(e.value)[field] === value;
const errors = (events) => events.filter((e) => e.kind === 'log' && e.level === 'error').map((e) => e.text);

// Plays one object from the first spawn after event index FROM: waits for it to land, then swipes
// it the right way (a drink up, garbage to the right). Returns the trigger the character got.
async function answerRightly(game, from) {
  const spawn = await game.untilEvent((e) => e.kind === 'spawn', 'an object falling', 8000, from);
  const spawnAt = game.events.indexOf(spawn);
  await game.untilEvent((e) => e.kind === 'sound' && e.name === 'sound_CupOnTheTable', 'the landing sound', 8000, spawnAt);
  const drink = spawn.object === 'Drink';
  await game.swipe(...controls.objectAtRest, drink ? 0 : 150, drink ? -150 : 0);
  return game.untilEvent((e) => e.kind === 'trigger' && /^(Succ|Fail)/.test(e.name), 'an answer', 4000, spawnAt);
}

function expectPicture(png, name, { letterboxed = false } = {}) {
  writeFileSync(join(shots, name), png);
  const image = decodePng(png);
  const whole = colourSpread(image);
  assert.ok(whole.colours >= 40 && whole.commonestShare < 0.8,
            `${name} looks blank: ${whole.colours} colours, the commonest covers ${(100 * whole.commonestShare).toFixed(0)}%`);
  if (!letterboxed) return;
  // The portrait view sits in the middle; beside it the page is black.
  const side = Math.floor((image.width - (image.height * 414) / 896) / 2) - 4;
  for (const x of [2, side - 2, image.width - side + 2, image.width - 3])
    for (const y of [2, image.height >> 1, image.height - 3])
      assert.deepEqual(image.pixel(x, y), [0, 0, 0], `${name}: the bar beside the view at (${x}, ${y}) is not black`);
  const middle = colourSpread(image, side + 8, 0, image.width - side - 8, image.height);
  assert.ok(middle.colours >= 40, `${name}: the view in the middle looks blank`);
}

// The menu's banner stand-in, measured in a screenshot: how many CSS pixels tall it is at the
// bottom of the view (a column clear of its "Test Ad" text; its frame's outer edge is a few
// pixels in), and how far above its top the lowest white pixel of the menu's labels is (the
// ATM's "Hold to unlock", the lowest control); a label cut by the banner ends right on it.
const bannerColours = [[0xec, 0xec, 0xf1], [0xb8, 0xb8, 0xc6], [0xd9, 0xd9, 0xe2]];
const near = (p, c, tolerance) => Math.abs(p[0] - c[0]) + Math.abs(p[1] - c[1]) + Math.abs(p[2] - c[2]) <= tolerance;
function measureBanner(image, screen) {
  const ratio = screen.deviceScaleFactor;
  const viewWidth = Math.min(screen.width, (screen.height * 414) / 896);
  const x = Math.round((screen.width / 2 + 0.3 * viewWidth) * ratio);
  const isBanner = (y) => bannerColours.some((c) => near(image.pixel(x, y), c, 60));
  let y = image.height - 1;
  while (y > image.height - 1 - 4 * ratio && !isBanner(y)) --y;
  while (y >= 0 && isBanner(y)) --y;
  const top = y + 1;
  let lowestWhite = -1;
  for (let row = top - 1; row >= 0 && lowestWhite < 0; --row)
    for (let column = Math.round((screen.width / 2 - 0.3 * viewWidth) * ratio);
      column < (screen.width / 2 + 0.3 * viewWidth) * ratio; ++column) {
      const [r, g, b] = image.pixel(column, row);
      if (r >= 250 && g >= 250 && b >= 250) {
        lowestWhite = row;
        break;
      }
    }
  return { height: (image.height - top) / ratio, labelGap: (top - 1 - lowestWhite) / ratio };
}

test('the web build plays, holds its sound, keeps its record and works offline', { timeout: 300000 }, async (t) => {
  mkdirSync(shots, { recursive: true });
  let server = await serve(site, 0);
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}/`;
  const browser = await Chromium.launch();
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const game = await GamePage.open(browser, phoneFeatureStubs);

  await t.test('a first visit on a phone, by touch', async () => {
    await game.use(phone);
    await game.load(`${base}?trace=1&lang=en`);
    const first = await game.until(() => game.evaluate('window.Module && Module.firstFrameMs'), 'the first frame', 60000);
    console.log(`# first frame after ${first.toFixed(0)} ms`);
    assert.equal(await game.until(() => game.evaluate("Module.audioState() !== 'none' && Module.audioState()"),
                                  'the audio output', 5000),
                 'suspended', 'sound must wait for the first touch');
    // The sounds are made by the page after the first frame; the music loop is the longest.
    await game.until(() => game.evaluate('Module.soundsComing().length === 0'), 'the sounds made by the page', 30000);
    assert.equal(await game.evaluate("FS.stat('/assets/sounds/music_loop.wav').size"), 2822444);

    // A first start shows the opening, then the menu with the tutorial open.
    await game.untilEvent((e) => e.kind === 'scene' && e.op === 'activate' && e.name === 'Game', 'the menu', 45000);
    // The music streams: a playing source with a queue of short buffers, the clip never held whole.
    await game.until(() => game.evaluate(`Object.values(AL.currentCtx.sources).some((s) => s && s.state === 0x1012 &&
                                            s.bufQueue.length > 1 && s.bufQueue.every((b) => b.audioBuf && b.audioBuf.duration <= 1))
                                          && !Object.values(AL.buffers).some((b) => b && b.audioBuf && b.audioBuf.duration > 4)`),
                     'the music loop streaming in the audio output', 5000);
    await sleep(1200);
    await game.tap(...controls.tutorialClose);
    await game.untilEvent((e) => saved(e, 'tutorialEnd', true), 'the tutorial closed and saved');
    await game.until(() => game.evaluate("Module.audioState() === 'running'"), 'the sound started by the first touch', 3000);
    await game.until(() => game.evaluate('!Module.saving()'), 'the tutorial\'s save written to the browser\'s storage');

    // The player clears the site's storage while the game is open: the next save opens the
    // storage afresh and writes the whole record again.
    await game.page.send('Storage.clearDataForOrigin', { origin: base.slice(0, -1), storageTypes: 'indexeddb' });
    await game.until(async () => (await game.storedRecord()) === null, 'the browser\'s storage cleared');
    await game.tap(...controls.settings);
    await sleep(900);
    const before = await game.evaluate('window.vibrations.length');
    await game.tap(...controls.vibration);
    await game.untilEvent((e) => saved(e, 'shockSW', false), 'the vibration switched off and saved');
    await game.tap(...controls.vibration);
    await game.untilEvent((e) => saved(e, 'shockSW', true), 'the vibration switched on again and saved');
    await game.until(() => game.evaluate(`window.vibrations.length === ${before + 1}`), 'one vibration for switching it on', 3000);
    await game.tap(...controls.music);
    await game.untilEvent((e) => saved(e, 'bgmSW', false), 'the music switched off and saved');
    await game.until(() => game.evaluate('!Module.saving()'), 'the settings written to the browser\'s storage');
    assert.equal(await game.evaluate('Module.savesLost'), 0, 'a save was lost after the storage was cleared');
    const stored = await game.storedRecord();
    assert.ok(stored, 'nothing in the browser\'s storage after it was cleared and the game saved');
    assert.equal(stored.bgmSW, false);
    assert.equal(stored.tutorialEnd, true, 'the save after the clearing wrote only part of the record');
    await game.tap(...controls.settingsClose);
    await sleep(900);

    const { installabilityErrors } = await game.page.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the page cannot be installed');

    const beforeRun = game.events.length;
    const vibrationsBefore = await game.evaluate('window.vibrations.length');
    await game.tap(...controls.play);
    const answer = await answerRightly(game, beforeRun);
    assert.match(answer.name, /^Succ_/, `a right swipe got ${answer.name}`);
    assert.equal(await game.evaluate('Module.screenKeptAwake()'), true, 'the screen may sleep during a run');
    assert.deepEqual(await game.evaluate('window.wakeLocks'), ['request']);
    // The next object times out: the run ends and its coins are banked.
    await game.untilEvent((e) => saved(e, 'money', 10), 'the run\'s 10 coins saved', 25000);
    assert.equal(await game.evaluate('Module.screenKeptAwake()'), false, 'the screen is kept awake after the run');
    assert.deepEqual(await game.evaluate('window.wakeLocks'), ['request', 'release']);
    const landings = game.events.slice(beforeRun).filter((e) => e.kind === 'haptic' && e.type === 'vibrate').length;
    assert.ok(landings >= 2, `${landings} landings vibrated`);
    assert.deepEqual(await game.evaluate(`window.vibrations.slice(${vibrationsBefore})`), Array(landings).fill(400),
                     'each vibration of the run reaches the phone\'s vibrator');
    await sleep(1500);
    expectPicture(await game.screenshot(), 'phone-result.png');
    assert.deepEqual(errors(game.events), [], 'error lines in the log');
  });

  await t.test('a hidden tab holds the sound until it is shown again', async () => {
    const setHidden = (hidden) => game.evaluate(`(() => {
      for (const [name, value] of [['hidden', ${hidden}], ['visibilityState', ${hidden} ? 'hidden' : 'visible']])
        Object.defineProperty(document, name, { configurable: true, get: () => value });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
    await setHidden(true);
    await game.until(() => game.evaluate("Module.audioState() === 'suspended'"), 'the sound held', 3000);
    await setHidden(false);
    await game.until(() => game.evaluate("Module.audioState() === 'running'"), 'the sound back', 3000);
  });

  await t.test('with the network cut, a reload on a desktop window comes from the offline copy and finds the record', async (st) => {
    await game.until(() => game.evaluate('!Module.saving()'), 'the last save written to the browser\'s storage');
    await game.until(() => game.evaluate('navigator.serviceWorker.ready.then(() => true)'), 'the offline copy', 20000);
    await game.page.send('Network.enable');
    await game.page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    st.after(async () => {
      if (server.listening) return;
      await game.page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      server = await serve(site, port);
    });
    await game.use(desktop);
    await game.reload();
    await game.until(() => game.evaluate('window.Module && Module.firstFrameMs'), 'the first frame after the reload', 60000);
    const record = await game.until(() => game.record(), 'the record read back');
    assert.equal(record.money, 10);
    assert.equal(record.tutorialEnd, true);
    assert.equal(record.bgmSW, false);
    // With the tutorial closed once, the menu follows the logo at once: no opening.
    const menu = await game.untilEvent((e) => e.kind === 'scene' && e.op === 'activate' && e.name === 'Game', 'the menu', 20000);
    assert.ok(menu.t < 10, `the menu came at ${menu.t} s of game time: the opening was shown again`);
    assert.ok(!game.events.some((e) => e.kind === 'music' && e.op === 'play'), 'the music played though it was switched off');
    await game.until(() => game.evaluate('Module.soundsComing().length === 0'), 'the sounds made offline', 30000);

    await sleep(1200);
    await game.tap(...controls.settings);
    await sleep(900);
    await game.tap(...controls.vibration);
    await game.untilEvent((e) => saved(e, 'shockSW', false), 'the vibration switched off and saved');
    await game.tap(...controls.settingsClose);
    await sleep(900);
    const before = game.events.length;
    await game.tap(...controls.playOnAWideScreen);
    const answer = await answerRightly(game, before);
    assert.match(answer.name, /^Succ_/, `a right mouse swipe got ${answer.name}`);
    assert.deepEqual(await game.evaluate('window.vibrations'), [], 'the vibrator ran though it was switched off');
    expectPicture(await game.screenshot(), 'desktop-run.png', { letterboxed: true });
    assert.deepEqual(errors(game.events), [], 'error lines in the log');
  });

  await t.test('the banner keeps its phone height in CSS pixels and clear of the menu at four sizes', async () => {
    const sizes = [
      { name: '360x640', width: 360, height: 640, deviceScaleFactor: 2, mobile: true, banner: 50 },
      { name: '390x844x3', width: 390, height: 844, deviceScaleFactor: 3, mobile: true, banner: 50 },
      { name: '414x896x2', width: 414, height: 896, deviceScaleFactor: 2, mobile: true, banner: 50 },
      { name: 'tablet-768x1024x2', width: 768, height: 1024, deviceScaleFactor: 2, mobile: true, banner: 90 },
    ];
    await game.use(sizes[0]);
    await game.load(`${base}?trace=1&lang=en`);
    await game.untilEvent((e) => e.kind === 'scene' && e.op === 'activate' && e.name === 'Game', 'the menu', 30000);
    await sleep(1500);
    await game.tap(...controls.next);  // the second character, locked: the ATM in place of Play
    await sleep(1200);
    for (const size of sizes) {
      await game.use(size);
      await sleep(700);
      const png = await game.screenshot();
      writeFileSync(join(shots, `menu-${size.name}.png`), png);
      const { height, labelGap } = measureBanner(decodePng(png), size);
      console.log(`# ${size.name}: banner ${height} CSS px, the lowest label ${labelGap} CSS px above it`);
      assert.ok(Math.abs(height - size.banner) <= 2, `${size.name}: the banner is ${height} CSS px tall, not ${size.banner}`);
      assert.ok(labelGap >= 1.5, `${size.name}: "Hold to unlock" reaches into the banner (${labelGap} CSS px above it)`);
    }
    assert.deepEqual(errors(game.events), [], 'error lines in the log');
  });

  await t.test('a new build takes the place of the offline copy at the next visit, never mixed with it', async (st) => {
    const before = await game.evaluate('Module.buildVersion');
    await game.until(() => game.evaluate(`caches.keys().then((k) => k.includes('siptoss-${before}'))`), 'the offline copy', 20000);
    // The next build: one file changed, the page stamped again.
    const next = mkdtempSync(join(tmpdir(), 'siptoss-next-build-'));
    st.after(async () => {
      server.closeAllConnections();
      await new Promise((done) => server.close(done));
      server = await serve(site, port);
      rmSync(next, { recursive: true, force: true });
    });
    cpSync(site, next, { recursive: true });
    appendFileSync(join(next, 'siptoss.data.js'), '\n// the next build\n');
    execFileSync('node', [join(root, 'tools', 'web', 'stamp-site.mjs'), next, join(root, 'backends', 'web')]);
    const build = /var build = '(\w+)'/.exec(readFileSync(join(next, 'index.html'), 'utf8'))[1];
    assert.notEqual(build, before);
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    server = await serve(next, port);
    await game.load(`${base}?trace=1&lang=en`);
    await game.until(() => game.evaluate('window.Module && Module.firstFrameMs'), 'the next build\'s first frame', 60000);
    assert.equal(await game.evaluate('Module.buildVersion'), build);
    const versions = await game.evaluate(
      "[...new Set(performance.getEntriesByType('resource').map((e) => new URL(e.name).searchParams.get('v')).filter(Boolean))]");
    assert.deepEqual(versions, [build], 'the page took files of two builds');
    await game.until(() => game.evaluate(`caches.keys().then((k) => k.includes('siptoss-${build}'))`), 'the next build kept offline', 20000);
  });

  await t.test('a storage that cannot be opened and a download that fails each say so', async () => {
    const cases = [
      { name: 'storage', lang: 'es', script: "indexedDB.open = () => { throw new DOMException('private window', 'InvalidStateError'); };" },
      { name: 'download', lang: 'ru', blocked: '*siptoss.data?*' },
    ];
    const { messages } = await game.evaluate('({ messages })');
    for (const c of cases) {
      const page = await GamePage.open(browser, c.script);
      await page.use(phone);
      if (c.blocked) {
        await page.page.send('Network.enable');
        await page.page.send('Network.setBypassServiceWorker', { bypass: true });
        await page.page.send('Network.setBlockedURLs', { urls: [c.blocked] });
      }
      await page.load(`${base}?lang=${c.lang}`);
      const shown = await page.until(() => page.evaluate("Module.failure && document.getElementById('label').textContent"),
                                     `the ${c.name} message`, 30000);
      assert.equal(shown, messages[c.lang][c.name]);
      assert.equal(await page.evaluate('window.Module.firstFrameMs'), undefined, `${c.name}: the game started all the same`);
      await browser.send('Target.closeTarget', { targetId: (await page.page.send('Target.getTargetInfo')).targetInfo.targetId });
    }
  });
});

test('a browser with no WebGL shows a message in the player\'s language', { timeout: 60000 }, async (t) => {
  const server = await serve(site, 0);
  const browser = await Chromium.launch({ webgl: false });
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const game = await GamePage.open(browser);
  await game.use(phone);
  await game.load(`http://127.0.0.1:${server.address().port}/?lang=ja`);
  const shown = await game.until(() => game.evaluate("Module.failure === 'webgl' && document.getElementById('label').textContent"),
                                 'the no-WebGL message', 20000);
  assert.equal(shown, (await game.evaluate('({ messages })')).messages.ja.webgl);
  const png = await game.screenshot();
  writeFileSync(join(shots, 'no-webgl.png'), png);
  assert.ok(colourSpread(decodePng(png)).colours >= 20, 'the message page is blank');
});
