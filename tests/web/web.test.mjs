// The browser build in a real browser: Debian's Chromium, headless, driven over the DevTools protocol by
// puppeteer-core and pressing real keys. The page is served from a sub-folder by tools/web/serve.py.
//
// Needs (tests/web/run sets them): QUARZEL_WEB_SITE, the folder tools/web/build made; QUARZEL_NATIVE, an
// optimised desktop build of the game; QUARZEL_PACK, the content pack both play.
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import {after, before, test} from 'node:test';

import puppeteer from 'puppeteer-core';

const site = path.resolve(process.env.QUARZEL_WEB_SITE || 'build-web');
const native = process.env.QUARZEL_NATIVE || '';
const pack = process.env.QUARZEL_PACK || '';
const chromium = process.env.QUARZEL_CHROMIUM ||
    ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => fs.existsSync(p));
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

const MODE = {MISSION: 0, MAIN_MENU: 1, WORLD_MAP: 3, SHOP: 5, LOAD_SAVE: 6, TITLE: 8, CONTROLS: 9};
// The language's four bits in the options word: 0 deutsch, 1 english.
const language = (options) => (options >>> 24) & 15;
// The published folder may not grow beyond this.
const SIZE_LIMIT = 8 * 1000 * 1000;

let server;
let base;  // the page's folder on the server, a sub-folder of what it serves
let browser;
const report = [];

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run tools/web/build`);
  assert.ok(chromium, 'no Chromium: apt-get install chromium');
  server = spawn('python3', [path.join(root, 'tools/web/serve.py'), '--port', '0', path.dirname(site)],
                 {stdio: ['ignore', 'pipe', 'inherit']});
  const address = await new Promise((resolve, reject) => {
    readline.createInterface({input: server.stdout}).once('line', resolve);
    server.once('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  base = `${address}${path.basename(site)}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: [
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--autoplay-policy=no-user-gesture-required',
      '--window-size=1280,1024',
    ],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (report.length) console.log(report.join('\n'));
});

// A new tab on the page (with `prepare` run in it before the page's own scripts), in `context` (the
// browser's own, or one with storage of its own); it remembers every request and every console error.
async function openPage(query = '', prepare = null, context = browser) {
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 1024});
  page.requests = [];
  page.errors = [];
  page.on('request', (r) => page.requests.push(r.url()));
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') page.errors.push(m.text());
  });
  if (prepare) await page.evaluateOnNewDocument(prepare);
  await page.goto(`${base}index.html${query}`);
  return page;
}

// Waits for the title; the milliseconds from the page's request to the title on screen.
async function ready(page) {
  const ms = await page.evaluate(() => window.quarzel.ready);
  await page.focus('#canvas');
  return ms;
}

async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.quarzel.dump()));
}

// Waits until the game's state passes `check`; the last state when it never does.
async function until(page, check, what, ms = 10000) {
  const end = Date.now() + ms;
  let state;
  while (Date.now() < end) {
    state = await dump(page);
    if (check(state)) return state;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`${what}: the game never got there (mode ${state && state.gameMode})`);
}

const inMode = (page, mode) => until(page, (s) => s.gameMode === mode, `game mode ${mode}`);

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    await new Promise((r) => setTimeout(r, 80));
  }
}

async function hold(page, key, ms) {
  await page.keyboard.down(key);
  await new Promise((r) => setTimeout(r, ms));
  await page.keyboard.up(key);
}

// From the title through a new game of normal difficulty, the world map and the shop into the first
// mission.
async function intoMission(page, inShop = async () => {}) {
  await press(page, 'Enter');
  await inMode(page, MODE.MAIN_MENU);
  await press(page, 'Enter');  // neues spiel: the difficulty, normal chosen
  await press(page, 'Enter');
  await inMode(page, MODE.WORLD_MAP);
  await press(page, 'Enter', 2);  // the whole briefing, then the shop
  await inMode(page, MODE.SHOP);
  await inShop();
  await press(page, 'ArrowUp');  // up from the first row: "mission beginnen"
  await press(page, 'Enter');
  return until(page, (s) => s.gameMode === MODE.MISSION && s.level && s.level.player, 'the mission');
}

const where = (state) => [state.level.player.x, state.level.player.y];

// Watches what the mixer hands Web Audio: window.loudest is the largest sample since the last reset.
async function listen(page) {
  await page.evaluate(() => {
    window.loudest = 0;
    const mix = _quarzel_web_mix;
    _quarzel_web_mix = (frames) => {
      const at = mix(frames);
      for (let i = 0; at && i < 2 * frames; ++i) window.loudest = Math.max(window.loudest, Math.abs(HEAP16[(at >> 1) + i]));
      return at;
    };
  });
}

// The loudest sample over `ms` milliseconds of quiet play (after the sounds of the last keys died away).
async function loudestOver(page, ms) {
  await new Promise((r) => setTimeout(r, 1200));
  await page.evaluate(() => { window.loudest = 0; });
  await new Promise((r) => setTimeout(r, ms));
  return page.evaluate(() => window.loudest);
}

test('the page loads from a sub-folder, shows the title, takes its keys from the browser', async () => {
  const page = await openPage();
  const titleMs = await ready(page);
  report.push(`the title is on screen ${Math.round(titleMs)} ms after the page was asked for`);
  assert.equal((await dump(page)).gameMode, MODE.TITLE);

  // Drawn: the canvas holds a picture of many colours, scaled by a whole number with crisp pixels.
  const picture = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const data = c.getContext('2d').getImageData(0, 0, 640, 480).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4 * 97) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    const r = c.getBoundingClientRect();
    return {colours: colours.size, width: r.width * devicePixelRatio, height: r.height * devicePixelRatio,
            rendering: getComputedStyle(c).imageRendering};
  });
  assert.ok(picture.colours > 20, `the title has ${picture.colours} colours`);
  assert.equal(picture.rendering, 'pixelated');
  assert.ok(picture.width % 640 === 0 && picture.width / 640 === picture.height / 480 && picture.width >= 640,
            `the picture is ${picture.width} x ${picture.height} pixels`);

  // Everything came from the page's own folder.
  for (const url of page.requests) assert.ok(url.startsWith(base), `the page asked for ${url}`);
  assert.deepEqual(page.errors, []);

  // Tab, Backspace, F6, F7, the arrows and Space stay the game's: the browser's own action is prevented,
  // the canvas keeps the keyboard and the page stays where it is.
  await page.evaluate(() => {
    window.leftToBrowser = [];
    window.addEventListener('keydown', (e) => { if (!e.defaultPrevented) window.leftToBrowser.push(e.code); });
  });
  for (const key of ['Tab', 'F6', 'F7', 'ArrowDown', 'ArrowUp', 'Space', 'Backspace']) await press(page, key);
  assert.deepEqual(await page.evaluate(() => window.leftToBrowser), []);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  assert.equal(page.url(), `${base}index.html`);
  assert.equal((await dump(page)).gameMode, MODE.MAIN_MENU);  // the first of them left the title
  await page.close();
});

test('a new game to a mission, F6, a reload, and the quick save loads the agent where it was', async () => {
  const page = await openPage();
  await ready(page);
  // Sound: Web Audio runs from the first key on, and the mixer hands it what the mission plays.
  await listen(page);
  const start = await intoMission(page, async () => {
    // In the shop, Alt+Enter fills the screen with the picture at a larger whole scale; the game never sees
    // that Enter (which would buy the first row's goods).
    const shop = await dump(page);
    await page.keyboard.down('Alt');
    await press(page, 'Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'screen');
    await page.waitForFunction(() => document.getElementById('canvas').getBoundingClientRect().width > 640);
    const full = await page.$eval('#canvas', (c) => c.getBoundingClientRect().width * devicePixelRatio);
    assert.ok(full % 640 === 0, `full screen shows the picture ${full} pixels wide`);
    const after = await dump(page);
    assert.equal(after.gameMode, MODE.SHOP);
    assert.deepEqual(after.campaign, shop.campaign);
    await page.keyboard.down('Alt');
    await press(page, 'Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => !document.fullscreenElement);
  });
  await press(page, 'Control');
  await page.waitForFunction(() => window.loudest > 1000, {timeout: 5000});
  assert.equal(await page.evaluate(() => quarzelPage.audio.state), 'running');
  await hold(page, 'ArrowUp', 600);
  const walked = await dump(page);
  assert.notDeepEqual(where(walked), where(start), 'the agent walked');

  await press(page, 'F6');
  const saved = await until(page, (s) => s.level.messages.includes('SPIEL GESPEICHERT'), 'the quick save');
  // The save reaches the browser's storage.
  await page.waitForFunction(() => new Promise((resolve) => {
    const open = indexedDB.open('/user');
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/user/save/quick.sav');
      get.onsuccess = () => resolve(!!get.result);
      get.onerror = () => resolve(false);
    };
    open.onerror = () => resolve(false);
  }), {timeout: 10000});

  // A lost focus pauses the game like a window in the background; a click on the picture goes on.
  await page.focus('#fullscreen');
  const paused = (await dump(page)).gameTicks;
  await new Promise((r) => setTimeout(r, 300));
  assert.equal((await dump(page)).gameTicks, paused, 'the game ran without the focus');
  assert.equal(await page.$eval('#paused', (e) => e.hidden), false);
  await page.click('#canvas');
  await until(page, (s) => s.gameTicks > paused + 3, 'the game going on');
  // So does a hidden tab.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  const hidden = (await dump(page)).gameTicks;
  await new Promise((r) => setTimeout(r, 300));
  assert.equal((await dump(page)).gameTicks, hidden, 'the game ran in a hidden tab');
  await hide(false);
  await until(page, (s) => s.gameTicks > hidden + 3, 'the game going on');

  await hold(page, 'ArrowUp', 400);
  await page.reload();
  await ready(page);
  await press(page, 'Enter');
  await inMode(page, MODE.MAIN_MENU);
  await press(page, 'ArrowDown');  // spiel laden
  await press(page, 'Enter');
  const screen = await inMode(page, MODE.LOAD_SAVE);
  assert.equal(screen.saveLoad.slots[0].used, 1, 'the quick save is there after the reload');
  await press(page, 'Enter');
  const loaded = await until(page, (s) => s.gameMode === MODE.MISSION && s.level, 'the loaded mission');
  assert.deepEqual(where(loaded), where(saved));
  assert.equal(loaded.level.map, saved.level.map);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the mouse chooses in pixels of the picture; a named save and the options survive a reload', async () => {
  const page = await openPage();
  await ready(page);
  // A point of the 640 x 480 picture on the page, wherever the canvas is and however it is scaled.
  const at = async (x, y) => {
    const r = await page.$eval('#canvas', (c) => {
      const b = c.getBoundingClientRect();
      return {left: b.left, top: b.top, width: b.width, height: b.height};
    });
    return [r.left + (x + 0.5) * r.width / 640, r.top + (y + 0.5) * r.height / 480];
  };
  await page.mouse.click(...await at(320, 240));
  await inMode(page, MODE.MAIN_MENU);
  // The main menu's items sit 48 pixels apart from y 190 down, the difficulty's 56 apart.
  await page.mouse.click(...await at(300, 190));  // neues spiel
  await new Promise((r) => setTimeout(r, 200));
  await page.mouse.click(...await at(300, 190 + 2 * 56));  // schwer
  const map = await inMode(page, MODE.WORLD_MAP);
  assert.equal((map.options >> 4) & 3, 2, 'the hard difficulty is chosen (and remembered in the options)');

  // The campaign saved in slot 1 under a typed name: letters from the keys, the umlaut as the German
  // keyboard types it (its key at the US quote).
  await press(page, 'Escape');
  await until(page, (s) => s.gameMode === 4, 'the world map menu');
  await press(page, 'ArrowDown');  // spiel speichern
  await press(page, 'Enter');
  await inMode(page, MODE.LOAD_SAVE);
  await press(page, 'Enter');
  await page.keyboard.type('Agent ');
  const cdp = await page.createCDPSession();
  for (const type of ['keyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', {type, key: '\u00e4', code: 'Quote', text: type === 'keyDown' ? '\u00e4' : undefined, windowsVirtualKeyCode: 222});
  await press(page, 'Enter');
  await inMode(page, MODE.WORLD_MAP);

  await page.reload();
  await ready(page);
  assert.equal((await dump(page)).options, map.options, 'the options after the reload');
  await press(page, 'Enter');
  await inMode(page, MODE.MAIN_MENU);
  await press(page, 'ArrowDown');  // spiel laden
  await press(page, 'Enter');
  const screen = await inMode(page, MODE.LOAD_SAVE);
  assert.equal(screen.saveLoad.slots[1].name, 'agent \u00e4');
  await page.close();
});

test('music plays at its volume; the volumes, English and a key of the player survive a reload', async () => {
  // Storage of its own, so that the other tests find the standard settings.
  const context = await browser.createBrowserContext();
  const page = await openPage('', null, context);
  await ready(page);
  await listen(page);
  await press(page, 'Enter');  // the first key starts the sound
  let state = await inMode(page, MODE.MAIN_MENU);
  assert.equal(state.music, 'music\\theme.ogg');
  assert.equal(await page.evaluate(() => quarzelPage.audio.state), 'running');
  // Nothing but the music sounds in the menu after its keys' clicks.
  const theme = await loudestOver(page, 1500);
  assert.ok(theme > 300, `the theme's loudest sample is ${theme}`);

  // optionen, then its first item: the sound menu (sound, effects, music, music volume, back).
  await press(page, 'ArrowDown', 2);
  await press(page, 'Enter');
  await press(page, 'Enter');
  await press(page, 'ArrowDown', 3);
  await press(page, 'ArrowLeft', 10);
  state = await until(page, (s) => s.musicVolume === 0, 'the music silent');
  assert.equal(await loudestOver(page, 1500), 0, 'the music at volume 0 is silent');
  await press(page, 'ArrowRight', 4);
  await press(page, 'ArrowUp', 2);  // the effects' volume
  await press(page, 'ArrowLeft', 3);
  state = await until(page, (s) => s.musicVolume === 4 && s.effectsVolume === 7, 'the volumes 7 and 4');
  const quieter = await loudestOver(page, 1500);
  assert.ok(quieter > 0 && quieter < theme, `the theme at volume 4 peaks at ${quieter}, at 7 at ${theme}`);

  // Back in the options menu (on its first item): "sprache" switches to English at once.
  await press(page, 'Escape');
  await press(page, 'ArrowDown', 5);
  await press(page, 'Enter');
  state = await until(page, (s) => language(s.options) === 1, 'English');

  // "steuerung": walking forward goes onto W.
  await press(page, 'ArrowDown');
  await press(page, 'Enter');
  await inMode(page, MODE.CONTROLS);
  await press(page, 'Enter');
  await until(page, (s) => s.controlsScreen && s.controlsScreen.waiting === 1, 'the wait for a key');
  await press(page, 'KeyW');
  state = await until(page, (s) => s.controls.forward === 'W', 'forward on W');
  await press(page, 'Escape');
  await inMode(page, MODE.MAIN_MENU);

  // All of it is kept: the page after a reload reads it back.
  await page.waitForFunction(() => new Promise((resolve) => {
    const open = indexedDB.open('/user');
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const get = store.get('/user/controls.cfg');
      get.onsuccess = () => resolve(!!get.result && new TextDecoder().decode(get.result.contents).includes('forward = W'));
      get.onerror = () => resolve(false);
    };
    open.onerror = () => resolve(false);
  }), {timeout: 10000});
  await page.reload();
  await ready(page);
  const back = await dump(page);
  assert.equal(language(back.options), 1, 'English after the reload');
  assert.deepEqual([back.effectsVolume, back.musicVolume, back.musicOn], [7, 4, true]);
  assert.deepEqual(back.controls, state.controls);

  // In a mission W walks, and Up (forward no more) does not.
  const start = await intoMission(page);
  await hold(page, 'ArrowUp', 500);
  assert.deepEqual(where(await dump(page)), where(start), 'Up walks no more');
  await hold(page, 'KeyW', 600);
  assert.notDeepEqual(where(await dump(page)), where(start), 'W walks');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a controller of the standard mapping plays, and its buttons can be chosen', async () => {
  // A controller as the Gamepad API shows one; the test moves its buttons.
  const context = await browser.createBrowserContext();
  const page = await openPage('', () => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    window.testPad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                      axes: [0, 0, 0, 0], buttons};
    navigator.getGamepads = () => [window.testPad];
  }, context);
  await ready(page);
  const button = async (i, ms = 120) => {
    for (const down of [true, false]) {
      await page.evaluate((b, d) => {
        Object.assign(window.testPad.buttons[b], {pressed: d, value: d ? 1 : 0});
        window.testPad.timestamp += 1;
      }, i, down);
      await new Promise((r) => setTimeout(r, ms));
    }
  };
  await button(0);  // A: Enter
  await inMode(page, MODE.MAIN_MENU);
  await button(0);
  await button(0);
  await inMode(page, MODE.WORLD_MAP);
  await button(9);  // Start: Escape, the world map's menu
  await until(page, (s) => s.gameMode === 4, 'the world map menu');

  // The controls screen takes a button for walking forward (X, reload's until then), and the mission then
  // walks on it. The world map's menu: weiter, spiel speichern, spiel laden, optionen.
  for (let i = 0; i < 3; ++i) await button(13);  // d-pad down: optionen
  await button(0);
  // Past the sound menu, autosave, shadows, mouse, difficulty and language: steuerung.
  for (let i = 0; i < 6; ++i) await button(13);
  await button(0);
  await inMode(page, MODE.CONTROLS);
  await button(15);  // the controller's column
  await button(0);
  await until(page, (s) => s.controlsScreen.waiting === 1, 'the wait for a button');
  await button(2);
  const chosen = await until(page, (s) => s.controls.pad_forward === 'X', 'forward on X');
  assert.equal(chosen.controls.pad_reload, 'NONE');
  // Back out of the controls screen, the options and the world map's menu.
  for (let i = 0; i < 4 && (await dump(page)).gameMode !== MODE.WORLD_MAP; ++i) {
    await press(page, 'Escape');
    await new Promise((r) => setTimeout(r, 200));
  }
  await inMode(page, MODE.WORLD_MAP);
  await press(page, 'Enter', 2);
  await inMode(page, MODE.SHOP);
  await press(page, 'ArrowUp');
  await press(page, 'Enter');
  const start = await until(page, (s) => s.gameMode === MODE.MISSION && s.level && s.level.player, 'the mission');
  await button(2, 600);
  assert.notDeepEqual(where(await dump(page)), where(start), 'X walks');
  await context.close();
});

test('a write the browser refuses says "konnte nicht speichern"', async () => {
  const page = await openPage('', () => {
    IDBFactory.prototype.open = function() {
      throw new DOMException('The user denied permission to access the database.', 'InvalidStateError');
    };
  });
  await ready(page);
  assert.equal(await page.$eval('#storage', (e) => e.hidden), false, 'the page says that nothing is kept');
  await intoMission(page);
  await press(page, 'F6');
  await until(page, (s) => s.level.messages.includes('KONNTE NICHT SPEICHERN'), 'the refused save');
  await page.close();
});

test('F12 offers the screenshot as a download', async () => {
  const page = await openPage();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarzel-download-'));
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    await ready(page);
    await press(page, 'F12');
    const end = Date.now() + 10000;
    let files = [];
    while (Date.now() < end && !(files = fs.readdirSync(folder).filter((f) => f.endsWith('.png'))).length)
      await new Promise((r) => setTimeout(r, 100));
    assert.equal(files.length, 1, 'one picture downloaded');
    assert.match(files[0], /^quarzel-\d{8}-\d{6}\.png$/);
    const bytes = fs.readFileSync(path.join(folder, files[0]));
    assert.deepEqual([...bytes.subarray(1, 4)], [0x50, 0x4e, 0x47]);  // "PNG"
    assert.equal(bytes.readUInt32BE(16), 640);
    assert.equal(bytes.readUInt32BE(20), 480);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
    await page.close();
  }
});

async function pageTimedemo(name) {
  const page = await openPage(`?timedemo=${name}`);
  await page.waitForFunction(() => window.quarzel.timedemo !== undefined, {timeout: 120000});
  const line = await page.evaluate(() => window.quarzel.timedemo);
  const state = await dump(page);
  assert.deepEqual(page.errors, []);
  await page.close();
  return {figures: JSON.parse(line), state};
}

function nativeTimedemo(name) {
  const out = execFileSync(native, ['--data', pack, '--timedemo', path.join(pack, 'demos', `${name}.dem`)]);
  return JSON.parse(out.toString());
}

// The names of the pack's demos.
const demos = () =>
    fs.readdirSync(path.join(pack, 'demos')).filter((f) => f.endsWith('.dem')).map((f) => f.slice(0, -4)).sort();

test('a winning demo of the pack replays in the page to the same end as on Linux', async () => {
  assert.ok(native && pack, 'QUARZEL_NATIVE and QUARZEL_PACK name the desktop game and its pack');
  // The shortest of the pack's demos.
  const name = demos().map((d) => [fs.statSync(path.join(pack, 'demos', `${d}.dem`)).size, d]).sort((a, b) => a[0] - b[0])[0][1];
  const web = await pageTimedemo(name);
  assert.equal(web.figures.result, 2, 'the mission is accomplished');
  // The desktop game headless, the same demo to its last frame, and its state there.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quarzel-replay-'));
  try {
    const script = path.join(folder, 'end.txt');
    const end = path.join(folder, 'end.json');
    fs.writeFileSync(script, `wait ${web.figures.frames}\ndump ${end}\n`);
    execFileSync(native, ['--data', pack, '--user-dir', path.join(folder, 'user'), '--headless', '--replay',
                          path.join(pack, 'demos', `${name}.dem`), '--script', script]);
    const linux = JSON.parse(fs.readFileSync(end, 'utf8'));
    assert.equal(web.state.gameTicks, linux.gameTicks);
    assert.deepEqual(web.state.level, linux.level);
    report.push(`demo ${name}: ${web.figures.frames} frames, the same end in the page as on Linux`);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
});

test('speed beside the desktop game, and the size of the published folder', async () => {
  assert.ok(native && pack, 'QUARZEL_NATIVE and QUARZEL_PACK name the desktop game and its pack');
  const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
  };
  const rows = [];
  for (const name of demos()) {
    const web = (await pageTimedemo(name)).figures;
    const linux = nativeTimedemo(name);
    assert.equal(web.frames, linux.frames, name);
    assert.equal(web.result, linux.result, name);
    rows.push({name, web: web.medianUs, linux: linux.medianUs});
  }
  const webMedian = median(rows.map((r) => r.web));
  const linuxMedian = median(rows.map((r) => r.linux));
  const ratio = webMedian / linuxMedian;
  report.push('median frame time of each demo, page / desktop (us): ' +
              rows.map((r) => `${r.name} ${r.web.toFixed(1)}/${r.linux.toFixed(1)}`).join(', '));
  report.push(`timedemo median frame time: page ${webMedian.toFixed(1)} us, desktop ${linuxMedian.toFixed(1)} us, ` +
              `${ratio.toFixed(2)}x (${ratio <= 2 ? 'within' : 'OVER'} the 2x budget)`);

  const files = fs.readdirSync(site).map((f) => [f, fs.statSync(path.join(site, f)).size]);
  const size = files.reduce((sum, [, s]) => sum + s, 0);
  report.push(`published folder: ${(size / 1e6).toFixed(2)} MB (${files.map(([f, s]) => `${f} ${(s / 1e3).toFixed(0)} kB`).join(', ')})`);
  assert.ok(size <= SIZE_LIMIT, `the published folder holds ${size} bytes, more than ${SIZE_LIMIT}`);
});
