// The game's page in a headless Chromium, as a player meets it: a viewport (a phone in portrait
// or a desktop window), real touch or mouse events, and the trace the page writes to the console
// with ?trace=1. Points are given in the game's 414 x 896 portrait view and mapped onto the
// letterboxed view in the page.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export const phone = { width: 414, height: 896, deviceScaleFactor: 2, mobile: true };
export const desktop = { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false };

// Runs in every document before its own scripts: the phone's vibrator and the screen's wake
// lock, recorded (window.vibrations: each call's pattern; window.wakeLocks: 'request' and
// 'release' in order).
export const phoneFeatureStubs = `
  window.vibrations = [];
  Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (pattern) => {
    window.vibrations.push(pattern);
    return true;
  } });
  window.wakeLocks = [];
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request: async (type) => {
    window.wakeLocks.push('request');
    const lock = new EventTarget();
    lock.type = type;
    lock.release = async () => {
      window.wakeLocks.push('release');
      lock.dispatchEvent(new Event('release'));
    };
    return lock;
  } } });`;

export class GamePage {
  constructor(page) {
    this.page = page;
    this.events = [];  // trace lines since the last load
    this.console = [];  // every console message since the last load, as text
    page.on('Runtime.consoleAPICalled', ({ type, args }) => {
      const text = args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.console.push(`${type}: ${text}`);
      if (type === 'log' && text.startsWith('{')) {
        try {
          this.events.push(JSON.parse(text));
        } catch {
          // a log line that only looks like JSON
        }
      }
    });
    page.on('Runtime.exceptionThrown', ({ exceptionDetails }) => {
      this.console.push(`exception: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    });
  }

  // A new page; SCRIPT, when given, runs in each of its documents before the page's own.
  static async open(browser, script = '') {
    const page = await browser.newPage();
    const game = new GamePage(page);
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    if (script) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
    return game;
  }

  // Sets the viewport (and touch for a phone) for the next load.
  async use(screen) {
    this.screen = screen;
    await this.page.send('Emulation.setDeviceMetricsOverride', screen);
    await this.page.send('Emulation.setTouchEmulationEnabled', { enabled: screen.mobile, maxTouchPoints: 1 });
  }

  async load(url) {
    this.events = [];
    this.console = [];
    await this.page.send('Page.navigate', { url });
  }

  async reload() {
    this.events = [];
    this.console = [];
    await this.page.send('Page.reload', { ignoreCache: false });
  }

  evaluate(expression) {
    return this.page.evaluate(expression);
  }

  // Polls CHECK (which may be async) until it gives a value that is not false/null/undefined.
  // A check that throws (the page is between documents) is tried again.
  async until(check, what, ms = 10000) {
    const end = Date.now() + ms;
    let failure = '';
    for (;;) {
      try {
        const value = await check();
        if (value !== undefined && value !== null && value !== false) return value;
      } catch (error) {
        failure = `\n  (last try: ${error.message})`;
      }
      if (Date.now() > end) throw new Error(`${what}: not seen within ${ms / 1000} s${failure}\n${this.lastConsole()}`);
      await sleep(50);
    }
  }

  // The first trace event after index FROM that matches, waiting for it.
  untilEvent(match, what, ms = 10000, from = 0) {
    return this.until(() => this.events.slice(from).find(match), what, ms);
  }

  lastConsole(lines = 15) {
    return this.console.slice(-lines).map((line) => `  ${line.slice(0, 300)}`).join('\n');
  }

  // Page pixels of a point of the game's 414 x 896 view, letterboxed into the viewport.
  at(x, y) {
    const { width, height } = this.screen;
    const scale = Math.min(width / 414, height / 896);
    return { x: (width - 414 * scale) / 2 + x * scale, y: (height - 896 * scale) / 2 + y * scale };
  }

  async tap(x, y) {
    const p = this.at(x, y);
    if (this.screen.mobile) {
      await this.page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...p, id: 1 }] });
      await sleep(60);
      await this.page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await this.page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...p });
      await this.page.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...p, button: 'left', buttons: 1, clickCount: 1 });
      await sleep(60);
      await this.page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...p, button: 'left', buttons: 0, clickCount: 1 });
    }
  }

  // A key pressed and released (Enter, Escape...).
  async key(name) {
    const codes = { Enter: 13, Escape: 27, ' ': 32 };
    const key = { key: name, code: name, windowsVirtualKeyCode: codes[name], nativeVirtualKeyCode: codes[name] };
    await this.page.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key });
    await sleep(60);
    await this.page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  }

  // Press at (x, y), drag by (dx, dy) over about a tenth of a second, release.
  async swipe(x, y, dx, dy) {
    const steps = 6;
    const point = (i) => this.at(x + (dx * i) / steps, y + (dy * i) / steps);
    const touch = this.screen.mobile;
    if (touch) await this.page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...point(0), id: 1 }] });
    else await this.page.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...point(0), button: 'left', buttons: 1, clickCount: 1 });
    for (let i = 1; i <= steps; ++i) {
      await sleep(17);
      if (touch) await this.page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...point(i), id: 1 }] });
      else await this.page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...point(i), button: 'left', buttons: 1 });
    }
    if (touch) await this.page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    else await this.page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...point(steps), button: 'left', buttons: 0, clickCount: 1 });
  }

  async screenshot() {
    const { data } = await this.page.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // The saved record as the browser's storage holds it (IndexedDB), not as the game has it.
  async storedRecord() {
    const text = await this.evaluate(`new Promise((done, fail) => {
      const open = indexedDB.open('/save');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          db.close();
          return done('');
        }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/preferences.json');
        get.onsuccess = () => {
          db.close();
          done(get.result ? new TextDecoder().decode(get.result.contents) : '');
        };
        get.onerror = () => {
          db.close();
          fail(get.error);
        };
      };
    })`);
    if (!text) return null;
    const store = JSON.parse(text);
    return store.saveFile ? JSON.parse(store.saveFile) : null;
  }

  // The saved record as the game reads it back from /save (the browser's storage).
  async record() {
    const text = await this.evaluate(
      "FS.analyzePath('/save/preferences.json').exists ? FS.readFile('/save/preferences.json', {encoding: 'utf8'}) : ''");
    if (!text) return null;
    const store = JSON.parse(text);
    return store.saveFile ? JSON.parse(store.saveFile) : null;
  }
}
