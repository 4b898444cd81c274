// The web build in a real browser: Debian's chromium, headless with software WebGL, against the
// bundle served on 127.0.0.1 from a sub-path. Touches are the DevTools protocol's touch input;
// window.quorila.run (the headless runner's script interface) only reads the game, except
// where a test compares the page with the headless runner draw for draw.
import assert from "node:assert/strict";
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync}
  from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, test} from "node:test";

import {Board, choose} from "./board.mjs";
import {difference, dist, frames, freshPage, headless, launch, objectAt, open, phone, run, serve,
        tap, toViewport, until} from "./harness.mjs";

let server, base, browser, scratch;

before(async () => {
  ({server, base} = await serve());
  browser = await launch();
  scratch = mkdtempSync(path.join(os.tmpdir(), "quorila-web-"));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
});

const mainMenu = (page) => until(page, (s) => s.game.activeMenu === "mMain", "the main menu");

// A game point (world units) in viewport CSS pixels, through the camera as the snapshot has it.
async function worldToViewport(page, snap, x, y) {
  const [gw, gh] = await page.evaluate(() => window.quorila.screen);
  const cam = snap.camera, k = 2 * cam.orthographicSize / gh;
  return toViewport(page, (x - cam.position[0]) / k + gw / 2, (y - cam.position[1]) / k + gh / 2);
}

// Press the centre cell, leave its circle straight up, drag round to the sixth, let go.
async function turn(page, snap, {centre, sixths}) {
  const [x, y] = snap.cells[centre].position;
  const a = 60 * sixths * Math.PI / 180;
  await page.touchscreen.touchStart(...await worldToViewport(page, snap, x, y));
  await frames(page, 1);
  await page.touchscreen.touchMove(...await worldToViewport(page, snap, x, y + 1.5));
  await frames(page, 1);
  for (let i = 1; i <= 4; ++i) {
    const b = a * i / 4;
    await page.touchscreen.touchMove(
      ...await worldToViewport(page, snap, x + 1.5 * Math.sin(b), y + 1.5 * Math.cos(b)));
    await frames(page, 1);
  }
  await frames(page, 5);
  await page.touchscreen.touchEnd();
  return until(page, (s) => s.game.sel.length === 0 && s.game.game_stepsTotal > snap.game.game_stepsTotal,
               "the turn to settle");
}

// Play, pack 1, three colours level 1, through the how-to: all by touch.
async function startLevelByTouch(page) {
  await mainMenu(page);
  await tap(page, "Menu/mMain/Play");
  await until(page, (s) => s.game.activeMenu === "mPlayPacks", "the packs");
  await tap(page, "Menu/mPlayPacks/PackName1");
  await until(page, (s) => s.game.activeMenu === "mPlayLevels", "the levels");
  await tap(page, "Menu/mPlayLevels/LevelsItems/Level3_1");
  let snap = await until(page, (s) => s.game.state === 2 || s.game.activeMenu === "mHowTo",
                         "the level or the how-to");
  if (snap.game.activeMenu === "mHowTo") {
    await tap(page, "Menu/mHowTo/Continue");
    await until(page, (s) => s.game.activeMenu === "mHowTo2", "the second how-to");
    await tap(page, "Menu/mHowTo2/Continue");
  }
  snap = await until(page, (s) => s.game.state === 2 && !s.game.activeMenu, "play");
  assert.equal(snap.game.game_pack, 1);
  assert.equal(snap.game.game_colorsTotal, 3);
  assert.equal(snap.game.game_level, 1);
  return snap;
}

test("a phone plays by touch: menus, a turned ring, a won level kept over a reload", async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=3");
  let snap = await startLevelByTouch(page);

  // One turn by hand, of a ring whose turn finishes no colour: the board is then exactly the
  // ring's colours moved on by the sixths turned.
  const before = Board.of(snap);
  const centre = before.centres().find((c) => !before.turned(c, 2).finishes());
  snap = await turn(page, snap, {centre, sixths: 2});
  assert.equal(snap.game.game_stepsTotal, 1);
  assert.deepEqual(snap.game.cellsCols, before.turned(centre, 2).cols, "the ring turned by two");
  // The plugin decoded both effects, and the turn's clicks went out through Web Audio.
  const audio = await page.evaluate(() => window.quorila.audio);
  assert.deepEqual([audio.state, audio.loaded], ["running", 2]);
  assert.ok(audio.played > 0, "the rotation clicked");

  // Then the level, won by touch alone with a small search.
  for (let turns = 0; snap.game.state === 2; ++turns) {
    assert.ok(turns < 60, "no win in sight");
    snap = await turn(page, snap, choose(Board.of(snap)));
  }
  snap = await until(page, (s) => s.game.activeMenu === "mLevelComplete", "the level complete");
  const best = snap.store["p0c1l0s"];
  assert.ok(best > 0, "the best score is saved");
  assert.equal(snap.game.saved_levels[0][1][0][0], best);
  // The same key and value as the desktop's store, under the page's prefix, with its time.
  const kept = await page.evaluate(() => [localStorage.getItem("quorila.p0c1l0s"),
                                          localStorage.getItem("quorila.p0c1l0t")]);
  assert.equal(kept[0], String(best));
  assert.equal(kept[1], String(snap.store["p0c1l0t"]));

  await page.reload();
  await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0);
  await mainMenu(page);
  await tap(page, "Menu/mMain/Play");
  snap = await until(page, (s) => s.game.activeMenu === "mPlayPacks", "the packs");
  assert.equal(snap.store["p0c1l0s"], best, "the store kept the result");
  assert.equal(snap.game.saved_levels[0][1][0][0], best, "the game read it back");
  const count = snap.objects.find((o) => o.path.startsWith("Menu/mPlayPacks/PackComplete1/") &&
                                         o.text !== undefined);
  assert.equal(count.text, "1", "the packs screen counts the level complete");
  assert.deepEqual(page.messages.filter((m) => /pageerror|cannot/i.test(m)), []);
  await page.browserContext().close();
});

test("the same seed and screen give the headless runner's board and screenshots", async () => {
  // 540 x 960 at 2: the canvas is the 1080 x 1920 screen, pixel for pixel.
  const page = await freshPage(browser, {width: 540, height: 960, deviceScaleFactor: 2});
  await open(page, base + "?seed=7&screen=1080x1920&live=0");
  const toMenu = "frames 330\n";
  const toBoard = "level 1 4 2\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n" +
                  "click Menu/mHowTo2/Continue\nframes 60\n";
  const shots = {menu: path.join(scratch, "menu"), board: path.join(scratch, "board")};

  let snap = run(page, toMenu);
  snap = await snap;
  await page.screenshot({path: shots.menu + "-web.png"});
  snap = await run(page, toBoard);
  await page.screenshot({path: shots.board + "-web.png"});

  const out = headless(["--seed", "7", "--screen", "1080x1920"],
                       toMenu + `screenshot ${shots.menu}-headless.png\n` + toBoard +
                       `screenshot ${shots.board}-headless.png\ndump -\n`);
  const desk = JSON.parse(out);
  assert.equal(snap.game.state, 2);
  assert.deepEqual(snap.game.cellsCols, desk.game.cellsCols, "the same board");
  assert.deepEqual(snap.random, desk.random, "the same draws");
  assert.deepEqual(snap.cells.map((c) => c.position), desk.cells.map((c) => c.position));
  // A WebGL context taken away and given back: the board is drawn again as before.
  await page.evaluate(async () => {
    const gl = document.getElementById("game").getContext("webgl2");
    const lose = gl.getExtension("WEBGL_lose_context");
    lose.loseContext();
    await new Promise((r) => setTimeout(r, 100));
    lose.restoreContext();
    await new Promise((r) => setTimeout(r, 100));
    await new Promise(requestAnimationFrame);
    await new Promise(requestAnimationFrame);
  });
  await page.screenshot({path: shots.board + "-restored.png"});
  const restored = difference(`${shots.board}-restored.png`, `${shots.board}-headless.png`);
  assert.ok(restored < 0.03, `after the context came back the board differs by ${restored}`);

  // A mistake in a script is the headless runner's one-line message.
  const mistake = await page.evaluate(() => {
    try {
      window.quorila.run("frames 1\nfrobnicate 3");
    } catch (e) {
      return e.message;
    }
  });
  let said = "";
  try {
    headless([], "frames 1\nfrobnicate 3\n");
  } catch (e) {
    said = String(e.stderr).trim();
  }
  assert.match(mistake, /^quorila: script line 2: /);
  assert.equal(mistake, said);
  for (const name of ["menu", "board"]) {
    const d = difference(`${shots[name]}-web.png`, `${shots[name]}-headless.png`);
    assert.ok(d < 0.03, `the ${name} differs from the headless screenshot by ${d}`);
  }
  await page.browserContext().close();
});

test("with the network cut after the first visit the page reloads and plays", async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=5");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller),
            "the service worker served the page");
  await startLevelByTouch(page);
  await page.setOfflineMode(false);
  await page.browserContext().close();
});

test("the privacy policy and the About page open from the bundle, with the network gone too",
     async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=7");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await mainMenu(page);
  // No server answers any more: only what the service worker kept can open.
  const gone = mkdtempSync(path.join(scratch, "gone-"));
  server.folder = gone;
  try {
    // What a tab shows once loaded, pictures included: a link's new tab, or an address.
    const shown = async (objectPathOrUrl) => {
      let tab;
      if (objectPathOrUrl.startsWith("http")) {
        tab = await page.browserContext().newPage();
        await tab.goto(objectPathOrUrl);
      } else {
        const created = new Promise((resolve) => browser.once("targetcreated", resolve));
        await tap(page, objectPathOrUrl, false);
        tab = await (await created).page();
      }
      await tab.waitForFunction(() => document.readyState === "complete" &&
                                      [...document.images].every((i) => i.complete));
      const seen = await tab.evaluate(() => ({
        url: location.href, title: document.title, text: document.body.innerText,
        pictures: [...document.images].map((i) => [i.getAttribute("src"), i.naturalWidth])}));
      await tab.close();
      await page.bringToFront();
      return seen;
    };
    const privacy = await shown("Menu/mMain/Privacy");
    assert.equal(privacy.url, base + "privacy-policy.html");
    assert.equal(privacy.title, "Quorila: privacy policy");
    assert.match(privacy.text, /sends none of it anywhere/);
    // "More games" and "Write to us" open it where the build names no address.
    const about = await shown(base + "about.html");
    assert.equal(about.title, "About Quorila");
    assert.ok(about.pictures.length >= 2, "the README's pictures");
    for (const [src, width] of about.pictures) assert.ok(width > 0, `${src} was not kept`);
  } finally {
    server.folder = dist;
  }
  await page.browserContext().close();
  // Nor does any file of the bundle name an address reserved for examples, which leads nowhere.
  for (const f of readdirSync(dist, {recursive: true})) {
    const file = path.join(dist, f);
    if (statSync(file).isFile())
      assert.doesNotMatch(readFileSync(file, "latin1"), /example\.(com|net|org)/, f);
  }
});

test("a new build served replaces the one kept offline, whole", async () => {
  const page = await freshPage(browser);
  await open(page, base);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const first = await page.evaluate(() => caches.keys());

  // The next build: another page, and so another content hash in its service worker.
  const next = path.join(scratch, "next");
  cpSync(dist, next, {recursive: true});
  const index = path.join(next, "index.html"), worker = path.join(next, "sw.js");
  writeFileSync(index, readFileSync(index, "utf8").replace("<title>Quorila</title>",
                                                           "<title>Quorila next</title>"));
  writeFileSync(worker, readFileSync(worker, "utf8").replace(/quorila-[0-9a-f]+/, "quorila-next"));
  server.folder = next;
  try {
    await page.reload();
    await page.waitForFunction(async () => (await caches.keys()).includes("quorila-next"),
                               {timeout: 20000});
    await page.waitForFunction(async () => (await caches.keys()).length === 1, {timeout: 20000});
    await page.reload();
    await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0);
    assert.equal(await page.title(), "Quorila next");
    assert.deepEqual(await page.evaluate(() => caches.keys()), ["quorila-next"]);
    assert.equal(first.length, 1);
    assert.notEqual(first[0], "quorila-next");
  } finally {
    server.folder = dist;
  }
  await page.browserContext().close();
});

test("hiding the page or the back button pauses the level; turning the phone does not", async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=9");
  let snap = await startLevelByTouch(page);

  // Another tab in front hides this one: the application pause.
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  await page.waitForFunction(() => window.quorila.audio.state === "suspended");
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden);
  await page.waitForFunction(() => window.quorila.audio.state === "running");
  snap = await until(page, (s) => s.game.activeMenu === "mPause", "the pause screen");
  assert.equal(snap.game.state, 10);
  const clock = snap.game.game_time;
  await frames(page, 30);
  assert.equal((await run(page, "")).game.game_time, clock, "the clock stands on the pause screen");
  await tap(page, "Menu/mPause/Resume");
  snap = await until(page, (s) => s.game.state === 2, "play again");
  await other.close();

  // Turned on its side the phone shows the same level, letterboxed: nothing restarts.
  const screen = await page.evaluate(() => window.quorila.screen);
  await page.setViewport({...phone, width: phone.height, height: phone.width});
  await page.waitForFunction(() => document.getElementById("game").width === 2402);
  await frames(page, 5);
  const turned = await run(page, "");
  assert.deepEqual(await page.evaluate(() => window.quorila.screen), screen);
  assert.equal(turned.game.state, 2);
  assert.deepEqual(turned.game.cellsCols, snap.game.cellsCols);
  assert.ok(turned.game.game_time >= snap.game.game_time);
  await page.setViewport(phone);

  // The phone's back button is the game's back key, and the game keeps its history entry.
  await page.goBack();
  snap = await until(page, (s) => s.game.activeMenu === "mPause", "the pause screen after back");
  assert.equal(snap.game.state, 10);
  assert.equal(await page.evaluate(() => history.state && history.state.quorila), "game");
  await page.browserContext().close();
});

test("a localStorage that cannot be written: the game goes on and says so once", async () => {
  const page = await freshPage(browser);
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  await open(page, base + "?seed=11");
  const snap = await startLevelByTouch(page);
  assert.equal(snap.store.ss, 2, "the setting holds in memory");
  await run(page, "back\nframes 2\nclick Menu/mPause/Menu\nframes 2\nclick Menu/mMain/Settings\n" +
                  "frames 2\n");
  const warnings = page.messages.filter((m) => m.includes("cannot be saved"));
  assert.equal(warnings.length, 1, "one notice in the console");
  const shown = await page.$eval("#notice", (n) => [n.textContent, getComputedStyle(n).display]);
  assert.match(shown[0], /cannot be saved/);
  assert.notEqual(shown[1], "none");
  await page.browserContext().close();
});

test("links open in a new tab, mouse and keys drive the menus, back on the main menu leaves",
     async () => {
  const page = await freshPage(browser);
  await page.goto(base + "licenses/Inter.txt");
  await open(page, base + "?seed=13");
  const snap = await mainMenu(page);
  // The new tab hides the game's, whose frames then stand still until it is in front again.
  const opened = async (objectPath) => {
    const created = new Promise((resolve) => browser.once("targetcreated", resolve));
    await tap(page, objectPath, false);
    const target = await created;
    const url = target.url();
    await (await target.page())?.close();
    await page.bringToFront();
    return url;
  };
  // The bundle's own pages open from beside the page; an address built in opens as it is.
  const privacy = new URL(snap.game.privacyUrl, base).href;
  assert.equal(await opened("Menu/mMain/Privacy"), privacy);
  const more = await opened("Menu/mMain/MoreGames");
  assert.ok(more === base + "about.html" || more.startsWith("https://"), more);
  // The snapshot lists them as the headless runner's does.
  const urls = (await run(page, "")).urls;
  assert.deepEqual(urls, [privacy, more]);

  // The mouse drives touch 0 on a desktop browser; Escape is the back key.
  const about = objectAt(await run(page, ""), "Menu/mMain/About");
  await page.mouse.click(...await toViewport(page, about.rect[0] + about.rect[2] / 2,
                                             about.rect[1] + about.rect[3] / 2),
                         {delay: 100});
  await until(page, (s) => s.game.activeMenu === "mAbout", "the about screen");
  await page.keyboard.press("Escape");
  await mainMenu(page);
  // Play by keys: Tab walks to a button, Return presses it.
  await page.keyboard.press("Tab");
  const focused = await until(page, (s) => s.game.keyFocus !== null, "a focused button");
  await page.keyboard.press("Enter");
  await until(page, (s) => s.game.activeMenu !== "mMain", `${focused.game.keyFocus} pressed`);
  await page.keyboard.press("Escape");
  await mainMenu(page);

  // The game's back key on the main menu sends it to the background: the browser goes back,
  // also after a reload.
  await page.reload();
  await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0);
  await mainMenu(page);
  await Promise.all([page.waitForNavigation(), page.keyboard.press("Escape")]);
  assert.equal(page.url(), base + "licenses/Inter.txt");
  await page.browserContext().close();
});

// A gamepad the test holds: navigator.getGamepads answers with one pad in the standard mapping
// whose buttons the test sets, and the keys the page hands the game are logged.
async function fakePad(page) {
  await page.evaluate(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {index: 0, id: "Test pad", connected: true, mapping: "standard", buttons,
                 axes: [0, 0, 0, 0], timestamp: 0};
    window.testPad = {pad, keys: [], plugged: true};
    Object.defineProperty(navigator, "getGamepads", {
      configurable: true,
      value: () => [window.testPad.plugged ? pad : null, null, null, null],
    });
    // Emscripten's first call of an export puts the export itself in its place, so the log is
    // kept in front of whatever is put there.
    let inner = Module._quorila_key;
    const outer = (k) => { window.testPad.keys.push(k); return inner(k); };
    Object.defineProperty(Module, "_quorila_key", {configurable: true, get: () => outer,
                                                   set: (f) => { inner = f; }});
  });
  const set = (button, down) => page.evaluate((b, d) => {
    Object.assign(window.testPad.pad.buttons[b], {pressed: d, value: d ? 1 : 0});
  }, button, down);
  const pad = {
    set,
    async press(button) {
      await set(button, true);
      await frames(page, 2);
      await set(button, false);
      await frames(page, 2);
    },
    keys: () => page.evaluate(() => window.testPad.keys.splice(0)),
    unplug: () => page.evaluate(() => { window.testPad.plugged = false; }),
  };
  return pad;
}

const A = 0, B = 1, LEFT_SHOULDER = 4, RIGHT_SHOULDER = 5, UP = 12, DOWN = 13, LEFT = 14,
      RIGHT = 15;
const held = (ms) => new Promise((r) => setTimeout(r, ms));

test("a gamepad plays as on the desktop: the d-pad walks, A presses, B is the back key",
     async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=5");
  await mainMenu(page);
  const pad = await fakePad(page);

  // Menus: the first press shows the focus, the d-pad moves it, A presses, B goes back.
  await pad.press(DOWN);
  let snap = await until(page, (s) => s.game.keyFocus !== null, "a focused button");
  assert.equal(snap.game.keyFocus, "Canvas/Menu/mMain/Play");
  await pad.press(DOWN);
  assert.equal((await run(page, "")).game.keyFocus, "Canvas/Menu/mMain/Scores");
  await pad.press(UP);
  assert.equal((await run(page, "")).game.keyFocus, "Canvas/Menu/mMain/Play");
  await pad.press(A);
  await until(page, (s) => s.game.activeMenu === "mPlayPacks", "the packs by A");
  await pad.press(B);
  await mainMenu(page);

  // A press is one key however long it is held; a held d-pad walks on, a step a tenth of a
  // second at most, and stops when let go.
  await pad.keys();
  await pad.set(RIGHT_SHOULDER, true);
  await held(700);
  await pad.set(RIGHT_SHOULDER, false);
  await frames(page, 2);
  assert.deepEqual(await pad.keys(), [9]);
  await pad.set(DOWN, true);
  await held(700);
  await pad.set(DOWN, false);
  await frames(page, 2);
  const walked = await pad.keys();
  assert.ok(walked.length >= 3 && walked.length <= 8, `${walked.length} steps`);
  assert.ok(walked.every((k) => k === 3), walked.join());
  await held(300);
  assert.deepEqual(await pad.keys(), [], "let go, it stops");
  // A pad pulled out while held lets go too.
  await pad.set(UP, true);
  await frames(page, 2);
  await pad.unplug();
  await held(700);
  assert.deepEqual(await pad.keys(), [2]);
  await page.evaluate(() => { window.testPad.plugged = true; });
  await pad.set(UP, false);
  await frames(page, 2);

  // In play: the d-pad moves the cursor, a shoulder holds the ring turned, A lets it go as a
  // finger would, B pauses the level.
  snap = await startLevelByTouch(page);
  await pad.press(UP);
  await until(page, (s) => s.game.keysInUse, "the cursor shown");
  for (const button of [UP, RIGHT, DOWN, LEFT]) {
    const from = (await run(page, "")).game.keyCursor;
    await pad.press(button);
    assert.notEqual((await run(page, "")).game.keyCursor, from, `d-pad ${button} moves`);
  }
  for (const [shoulder, sector] of [[RIGHT_SHOULDER, 1], [LEFT_SHOULDER, 5]]) {
    const steps = (await run(page, "")).game.game_stepsTotal;
    await pad.press(shoulder);
    snap = await until(page, (s) => s.game.sel.length === 7 && s.game.rotSector === sector,
                       "the ring held turned");
    await pad.press(A);
    snap = await until(page, (s) => s.game.sel.length === 0, "the ring let go");
    assert.equal(snap.game.game_stepsTotal, steps + 1);
  }
  await pad.press(B);
  snap = await until(page, (s) => s.game.activeMenu === "mPause", "the pause screen by B");
  assert.equal(snap.game.state, 10);
  await page.browserContext().close();
});
