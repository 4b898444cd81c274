// The page in the player's language: ?lang= chooses one, navigator.languages otherwise, and a
// screen in German or Russian is drawn as the headless runner draws it.
import assert from "node:assert/strict";
import {mkdtempSync, rmSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, test} from "node:test";

import {difference, freshPage, headless, launch, objectAt, open, run, serve} from "./harness.mjs";

let server, base, browser, scratch;

before(async () => {
  ({server, base} = await serve());
  browser = await launch();
  scratch = mkdtempSync(path.join(os.tmpdir(), "quorila-web-language-"));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) rmSync(scratch, {recursive: true, force: true});
});

for (const lang of ["de", "ru"]) {
  test(`?lang=${lang} shows every screen as the headless runner does in ${lang}`, async () => {
    // 540 x 960 at 2: the canvas is the 1080 x 1920 screen, pixel for pixel.
    const page = await freshPage(browser, {width: 540, height: 960, deviceScaleFactor: 2});
    await open(page, base + `?lang=${lang}&seed=7&screen=1080x1920&live=0`);
    const steps = {
      main: "frames 330\n",
      settings: "click Menu/mMain/Settings\nframes 1\n",
      howto: "click Menu/mSettings/Back\nframes 1\nlevel 1 2 1\nframes 1\n",
      board: "click Menu/mHowTo/Continue\nframes 1\nclick Menu/mHowTo2/Continue\nframes 60\n",
    };
    let script = "";
    const snaps = {};
    for (const [name, step] of Object.entries(steps)) {
      snaps[name] = await run(page, step);
      await page.screenshot({path: path.join(scratch, `${lang}-${name}-web.png`)});
      script += step + `screenshot ${path.join(scratch, `${lang}-${name}-headless.png`)}\n`;
    }
    headless(["--seed", "7", "--screen", "1080x1920", "--language", lang], script);
    assert.equal(snaps.main.game.language, lang);
    const play = objectAt(snaps.main, "Menu/mMain/Play/Label").text;
    assert.equal(play, {de: "Spielen", ru: "Играть"}[lang]);
    for (const name of Object.keys(steps)) {
      const d = difference(path.join(scratch, `${lang}-${name}-web.png`),
                           path.join(scratch, `${lang}-${name}-headless.png`));
      assert.ok(d < 0.03, `the ${name} screen in ${lang} differs from the headless one by ${d}`);
    }
    assert.deepEqual(page.messages.filter((m) => /pageerror|cannot/i.test(m)), []);
    await page.browserContext().close();
  });
}

test("without ?lang the browser's languages choose, and an unknown ?lang is passed over",
     async () => {
  const cases = [
    {languages: ["uk-UA", "uk", "en"], query: "", expected: "uk"},
    {languages: ["ja-JP", "pt-BR"], query: "", expected: "pt_BR"},
    {languages: ["ja-JP"], query: "", expected: "en"},
    {languages: ["pl"], query: "lang=xx&", expected: "pl"},
    {languages: ["pl"], query: "lang=de-AT&", expected: "de"},
  ];
  for (const c of cases) {
    const page = await freshPage(browser);
    await page.evaluateOnNewDocument((languages) => {
      Object.defineProperty(navigator, "languages", {get: () => languages});
    }, c.languages);
    await open(page, base + `?${c.query}live=0`);
    const snap = await run(page, "frames 330\n");
    assert.equal(snap.game.language, c.expected, JSON.stringify(c));
    await page.browserContext().close();
  }
});
