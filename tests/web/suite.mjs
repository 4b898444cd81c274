// What every engine a phone may use must do with the real page: paint its loading picture first,
// then the game's first frame; start the sound with the first touch; play a level to its end by
// touches;
// keep the result over a reload; draw the headless runner's board for the same seed; play with
// the server gone after a first visit; and say so, with a retry, when the module cannot start.
// Each engine's file runs this once (chromium, firefox and webkit.test.mjs).
import assert from "node:assert/strict";
import {cpSync, mkdtempSync, rmSync, writeFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, test} from "node:test";

import {Board, choose} from "./board.mjs";
import {dist, engine, headless, logged, mainMenu, objectAt, open, phone, run, serve,
        startLevelByTouch, tap, toViewport, turn, until} from "./harness.mjs";

export function engineSuite(name) {
  let served, browser;
  before(async () => {
    served = await serve();
    browser = await engine(name);
  });
  after(async () => {
    await browser?.close();
    served?.server.close();
  });

  test(`${name}: the first touch starts the sound; a level won by touch is kept over a reload`,
       async () => {
    const page = await browser.tab(phone);
    served.server.holdStart = true;  // however fast the game starts, the page paints first
    await open(page, served.base + "?seed=3");
    served.server.holdStart = false;
    assert.deepEqual(await page.evaluate(() => window.firstPaint),
                     {loading: true, gameDrawn: false}, "the page's first paint is its own");
    assert.equal(await page.evaluate(() => document.getElementById("loading").hidden), true,
                 "the loading picture gave way to the first frame");
    const menu = await mainMenu(page);
    // A touch beside the menu's buttons, the browser's own: the sound plugin's effects are
    // decoded, and the context runs from now on.
    const play = objectAt(menu, "Menu/mMain/Play").rect;
    await page.gestureTap(...await toViewport(page, play[0] / 4, play[1] + play[3] / 2));
    await page.waitForFunction(() => window.quorila.audio.state === "running", {timeout: 10000});

    let snap = await startLevelByTouch(page);
    // One turn by hand, of a ring whose turn finishes no colour: the board is then exactly the
    // ring's colours moved on by the sixths turned.
    const before = Board.of(snap);
    const centre = before.centres().find((c) => !before.turned(c, 2).finishes());
    snap = await turn(page, snap, {centre, sixths: 2});
    assert.equal(snap.game.game_stepsTotal, 1);
    assert.deepEqual(snap.game.cellsCols, before.turned(centre, 2).cols, "the ring turned by two");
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
    assert.deepEqual((await logged(page)).filter((m) => /error|unhandled|cannot/i.test(m)), []);
    await page.close();
  });

  test(`${name}: the same seed and screen give the headless runner's board`, async () => {
    const page = await browser.tab({width: 360, height: 640});
    await open(page, served.base + "?seed=7&screen=1080x1920&live=0");
    const script = "frames 330\nlevel 1 4 2\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n" +
                   "click Menu/mHowTo2/Continue\nframes 60\n";
    const snap = await run(page, script);
    const desk = JSON.parse(headless(["--seed", "7", "--screen", "1080x1920"],
                                     script + "dump -\n"));
    assert.equal(snap.game.state, 2);
    assert.deepEqual(snap.game.cellsCols, desk.game.cellsCols, "the same board");
    // The whole snapshot, but for the how-to's key lines, which a desktop shows from the start
    // and a page only once a key is pressed.
    const keyLines = (s) => ({...s, objects: s.objects.filter((o) => !o.path.endsWith("/Keys"))});
    assert.deepEqual(keyLines(snap), keyLines(desk));
    await page.close();
  });

  test(`${name}: with the server gone after the first visit the page reloads and plays`,
       async () => {
    const page = await browser.tab(phone);
    await open(page, served.base + "?seed=5");
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active &&
                                            !!navigator.serviceWorker.controller,
                               {timeout: 20000});
    await served.stop();
    try {
      await page.reload();
      await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0);
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller),
                "the service worker served the page");
      await startLevelByTouch(page);
    } finally {
      await served.resume();
    }
    await page.close();
  });

  test(`${name}: a module that cannot start says so, and its retry starts the game`, async () => {
    const scratch = mkdtempSync(path.join(os.tmpdir(), "quorila-broken-"));
    const broken = path.join(scratch, "dist");
    cpSync(dist, broken, {recursive: true});
    // What an engine without WebAssembly's exceptions makes of the module: no module at all.
    writeFileSync(path.join(broken, "quorila.wasm"), "not a WebAssembly module");
    const {server, base} = await serve(broken);
    const page = await browser.tab(phone);
    try {
      await page.goto(base);
      await page.waitForFunction(() => !document.getElementById("failure").hidden,
                                 {timeout: 20000});
      const shown = await page.evaluate(() => ({
        text: document.getElementById("failure-text").textContent,
        loading: document.getElementById("loading").hidden,
        retry: getComputedStyle(document.getElementById("retry")).display,
      }));
      assert.equal(shown.text, "Quorila cannot start in this browser.");
      assert.deepEqual([shown.loading, shown.retry !== "none"], [true, true]);
      // The rejected `ready` is the page's to handle: nothing uncaught.
      assert.equal(await page.evaluate(() => window.quorila.ready.then(() => "started",
                                                                       (e) => e.message)),
                   "Quorila cannot start in this browser.");
      const log = await logged(page);
      assert.ok(log.some((m) => m.startsWith("error: Quorila: ")), log.join("\n"));
      assert.deepEqual(log.filter((m) => /^(pageerror|unhandled)/.test(m)), []);

      // Mended on the server, the retry brings the game.
      server.folder = dist;
      const [x, y] = await page.evaluate(() => {
        const r = document.getElementById("retry").getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await page.gestureTap(x, y);
      await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0,
                                 {timeout: 30000});
      assert.equal(await page.evaluate(() => document.getElementById("failure").hidden), true);
    } finally {
      await page.close();
      server.close();
      rmSync(scratch, {recursive: true, force: true});
    }
  });
}
