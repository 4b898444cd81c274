// Undo, the hint and the vibration setting in a real browser: a phone's page driven by touches
// and keys, read back through window.quorila.run.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {freshPage, launch, objectAt, open, serve, tap, turn, until} from "./harness.mjs";

let server, base, browser;

before(async () => {
  ({server, base} = await serve());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

test("a phone takes turns back, shows a hint and offers vibration", async () => {
  const page = await freshPage(browser);
  // The phone's motor, as the page sees it: every buzz asked for is kept.
  await page.evaluateOnNewDocument(() => {
    window.buzzes = [];
    Object.defineProperty(navigator, "vibrate", {
      configurable: true,
      value: (ms) => { window.buzzes.push(ms); return true; },
    });
  });
  await open(page, base + "?seed=3");
  await until(page, (s) => s.game.activeMenu === "mMain", "the main menu");

  await tap(page, "Menu/mMain/Settings");
  let snap = await until(page, (s) => s.game.activeMenu === "mSettings", "the settings");
  assert.ok(objectAt(snap, "Menu/mSettings/VibrationVal").activeInHierarchy, "offered on a phone");
  await tap(page, "Menu/mSettings/VibrationVal");
  assert.equal(await page.evaluate(() => localStorage.getItem("quorila.vb")), "0");
  await tap(page, "Menu/mSettings/VibrationVal");
  assert.equal(await page.evaluate(() => localStorage.getItem("quorila.vb")), "1");
  assert.deepEqual(await page.evaluate(() => window.buzzes), [40], "turned on, it buzzes");
  await tap(page, "Menu/mSettings/Back");

  await tap(page, "Menu/mMain/Play");
  await tap(page, "Menu/mPlayPacks/PackName2");
  await tap(page, "Menu/mPlayLevels/LevelsItems/Level5_1");
  await tap(page, "Menu/mHowTo/Continue");
  await tap(page, "Menu/mHowTo2/Continue");
  snap = await until(page, (s) => s.game.state === 2 && s.game.activeMenu === "", "play");
  assert.equal(objectAt(snap, "State/Undo").interactable, false, "nothing to take back yet");

  await tap(page, "State/Hint");
  snap = await until(page, (s) => s.game.hint !== null, "a hint");
  assert.equal(snap.game.game_stepsTotal, 1, "a hint counts as a step");
  const first = snap;
  const hint = {centre: snap.game.hint.cell, sixths: snap.game.hint.sector};
  snap = await turn(page, snap, hint);
  assert.notDeepEqual(snap.game.cellsCols, first.game.cellsCols);
  const turned = snap.game.cellsCols;

  // Its button takes the turn back; made again, the turn gives the same board; Ctrl+Z takes
  // it back once more.
  await tap(page, "State/Undo");
  snap = await until(page, (s) => s.game.undoTurns === 0, "the turn taken back");
  assert.deepEqual(snap.game.cellsCols, first.game.cellsCols);
  assert.equal(snap.game.game_scoresTotal, first.game.game_scoresTotal);
  snap = await turn(page, snap, hint);
  assert.deepEqual(snap.game.cellsCols, turned);
  await page.keyboard.down("Control");
  await page.keyboard.press("z");
  await page.keyboard.up("Control");
  snap = await until(page, (s) => s.game.undoTurns === 0, "Ctrl+Z");
  assert.deepEqual(snap.game.cellsCols, first.game.cellsCols);
  assert.equal(snap.game.game_stepsTotal, 3, "the steps keep every turn");
  assert.deepEqual(page.messages.filter((m) => /pageerror|cannot/i.test(m)), []);
  await page.browserContext().close();
});
