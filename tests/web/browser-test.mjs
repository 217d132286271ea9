// The web build played in headless Chromium: node tests/web/browser-test.mjs [SITE_FOLDER].
// A first visit on a phone (touch): the first frame, sound held until the first touch, the
// opening, the tutorial closed, the music switched off, one object answered rightly by a swipe
// and the next left to time out; a hidden tab holding the sound. Then a reload on a desktop
// window (mouse, letterboxed): the record comes back from the browser's storage and another
// object is answered with the mouse. Screenshots go to build/web/browser-test/.
import test from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Chromium } from '../../tools/web/Chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';
import { GamePage, desktop, phone } from './GamePage.mjs';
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
  settingsClose: [337, 265],
  play: [207, 689],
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

test('the web build plays, holds its sound and keeps its record in the browser', { timeout: 240000 }, async (t) => {
  mkdirSync(shots, { recursive: true });
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await Chromium.launch();
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const game = await GamePage.open(browser);

  await t.test('a first visit on a phone, by touch', async () => {
    await game.use(phone);
    await game.load(`${base}?trace=1&lang=en`);
    const first = await game.until(() => game.evaluate('window.Module && Module.firstFrameMs'), 'the first frame', 60000);
    console.log(`# first frame after ${first.toFixed(0)} ms`);
    assert.equal(await game.until(() => game.evaluate("Module.audioState() !== 'none' && Module.audioState()"),
                                  'the audio output', 5000),
                 'suspended', 'sound must wait for the first touch');

    // A first start shows the opening, then the menu with the tutorial open.
    await game.untilEvent((e) => e.kind === 'scene' && e.op === 'activate' && e.name === 'Game', 'the menu', 45000);
    await sleep(1200);
    await game.tap(...controls.tutorialClose);
    await game.untilEvent((e) => saved(e, 'tutorialEnd', true), 'the tutorial closed and saved');
    await game.until(() => game.evaluate("Module.audioState() === 'running'"), 'the sound started by the first touch', 3000);

    await game.tap(...controls.settings);
    await sleep(900);
    await game.tap(...controls.music);
    await game.untilEvent((e) => saved(e, 'bgmSW', false), 'the music switched off and saved');
    await game.tap(...controls.settingsClose);
    await sleep(900);

    const before = game.events.length;
    await game.tap(...controls.play);
    const answer = await answerRightly(game, before);
    assert.match(answer.name, /^Succ_/, `a right swipe got ${answer.name}`);
    // The next object times out: the run ends and its coins are banked.
    await game.untilEvent((e) => saved(e, 'money', 10), 'the run\'s 10 coins saved', 25000);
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

  await t.test('a reload on a desktop window finds the record and plays by mouse', async () => {
    await game.until(() => game.evaluate('!Module.saving()'), 'the last save written to the browser\'s storage');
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

    await sleep(1200);
    const before = game.events.length;
    await game.tap(...controls.play);
    const answer = await answerRightly(game, before);
    assert.match(answer.name, /^Succ_/, `a right mouse swipe got ${answer.name}`);
    expectPicture(await game.screenshot(), 'desktop-run.png', { letterboxed: true });
    assert.deepEqual(errors(game.events), [], 'error lines in the log');
  });
});
