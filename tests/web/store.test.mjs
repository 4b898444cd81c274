// What the page keeps and what it takes: its items in localStorage each read on its own (anything
// else under the prefix changes nothing), a best that a second tab cannot lower, the runner's
// refusals of scripts it must not run, and the page's Content-Security-Policy, also as the
// service worker serves it. The game is driven by the runner's script lines here (?live=0), so
// every board and score is the same on every run.
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import path from "node:path";
import {after, before, test} from "node:test";

import {Board, choose} from "./board.mjs";
import {dist, freshPage, launch, open, run, serve} from "./harness.mjs";

let server, base, browser;

before(async () => {
  ({server, base} = await serve());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const screen = {width: 540, height: 960, deviceScaleFactor: 2};
const game = (seed) => `${base}?seed=${seed}&screen=1080x1920&live=0`;

// A game point (world units) in the script's screen pixels (origin bottom-left).
function toScreen(snap, x, y) {
  const cam = snap.camera, k = 2 * cam.orthographicSize / 1920;
  return `${(x - cam.position[0]) / k + 540} ${(y - cam.position[1]) / k + 960}`;
}

// The runner's lines for one turn: press the centre, leave its circle straight up, drag round
// to the sixth, let go.
function turnScript(snap, {centre, sixths}) {
  const [x, y] = snap.cells[centre].position;
  const a = 60 * sixths * Math.PI / 180;
  const to = toScreen(snap, x + 1.5 * Math.sin(a), y + 1.5 * Math.cos(a));
  return `touch began ${toScreen(snap, x, y)}\nframes 1\ntouch moved ${toScreen(snap, x, y + 1.5)}\n` +
         `frames 1\ntouch moved ${to}\nframes 20\ntouch ended ${to}\nframes 30\n`;
}

// Plays pack 1, three colours, level 1 from the main menu to its win, after `wait` frames of
// standing still on the new board (which cost points).
async function win(page, wait = 0) {
  let snap = await run(page, "level 1 3 1\nframes 1\n");
  if (snap.game.activeMenu === "mHowTo")
    snap = await run(page, "click Menu/mHowTo/Continue\nframes 1\nclick Menu/mHowTo2/Continue\n" +
                           "frames 3\n");
  snap = await run(page, `frames ${wait + 1}\n`);
  assert.equal(snap.game.state, 2, "the level is played");
  for (let turns = 0; snap.game.state === 2; ++turns) {
    assert.ok(turns < 60, "no win in sight");
    snap = await run(page, turnScript(snap, choose(Board.of(snap))));
  }
  snap = await run(page, "frames 2\n");
  assert.equal(snap.game.activeMenu, "mLevelComplete");
  return snap;
}

const items = (page) => page.evaluate(() => {
  const all = {};
  for (let i = 0; i < localStorage.length; ++i) {
    const key = localStorage.key(i);
    all[key] = localStorage.getItem(key);
  }
  return all;
});

// Items written on the page's origin before the game first reads them.
async function storeBefore(page, entries) {
  await page.goto(base + "licenses/Inter.txt");
  await page.evaluate((e) => { for (const [k, v] of e) localStorage.setItem(k, v); }, entries);
}

test("an item under the prefix that is no whole number is skipped and changes nothing else",
     async () => {
  const page = await freshPage(browser, screen);
  const good = [["quorila.ss", "4"], ["quorila.p0c0l0s", "57"], ["quorila.p0c0l0t", "1709000000"],
                ["quorila.p4c0l0s", "-2147483648"], ["quorila.with space", "7"],
                ["quorila.new\nline", "8"], ["quorila.p5c0l0s", "007"],
                // Keys are passed by their length in bytes, whatever they hold.
                ["quorila.\u00e9t\u00e9", "9"], ["quorila.n\u0000l", "10"]];
  const bad = [["quorila.aaa", "junk p0c0l0s 999"], ["quorila.b", "x y"], ["quorila.sy", " 1"],
               ["quorila.p1c0l0s", "12\n"], ["quorila.p2c0l0s", "3.5"],
               ["quorila.p3c0l0s", "2147483648"], ["quorila.p6c0l0s", ""],
               ["quorila.p7c0l0s", "+5"], ["quorila.p8c0l0s", "1e3"], ["quorila.p0c1l0s", "0x10"],
               ["quorila.p0c2l0s", "٣"]];
  const broken = [["quorila.\uD800", "1"], ["quorila.p0c3l0s", "5\uDC00"]];
  await storeBefore(page, [...good, ...bad, ...broken, ["other.ss", "1"]]);
  const before = await items(page);
  await open(page, game(21));

  let snap = await run(page, "frames 330\n");
  assert.deepEqual(snap.store, {"ss": 4, "p0c0l0s": 57, "p0c0l0t": 1709000000,
                                "p4c0l0s": -2147483648, "with space": 7, "new\nline": 8,
                                "p5c0l0s": 7, "\u00e9t\u00e9": 9, "n\u0000l": 10});
  assert.equal(snap.game.game_sound, 4, "the player's volume, not the default");
  assert.equal(snap.game.game_symbols, 0);
  assert.deepEqual(snap.game.saved_levels[0][0][0], [57, 1709000000]);
  const skipped = page.messages.filter((m) => m.startsWith("Quorila: the stored "));
  assert.equal(skipped.length, bad.length + broken.length, skipped.join("\n"));
  for (const [key] of bad)
    assert.ok(skipped.some((m) => m.includes(JSON.stringify(key))), `a line for ${key}`);

  // A setting changed and a best saved touch their own items only.
  snap = await run(page, "click Menu/mMain/Settings\nframes 2\nclick Menu/mSettings/SoundVal\n" +
                         "frames 2\nback\nframes 2\n");
  assert.equal(snap.game.game_sound, 5);
  const after = await items(page);
  assert.equal(after["quorila.ss"], "5");
  delete before["quorila.ss"];
  delete after["quorila.ss"];
  assert.deepEqual(after, before, "every other item as it was");
  await page.browserContext().close();
});

test("a worse win in a second tab leaves the better best of the first", async () => {
  // Two tabs of one origin, both started before either wins; an item that once read as a best
  // of 999 is there too.
  const first = await freshPage(browser, screen);
  await storeBefore(first, [["quorila.aaa", "junk p0c1l0s 999"]]);
  await open(first, game(3));
  const second = await first.browserContext().newPage();
  await second.setViewport(screen);
  await open(second, game(3));
  for (const page of [first, second]) {
    const snap = await run(page, "frames 330\n");
    assert.equal(snap.game.activeMenu, "mMain");
    assert.deepEqual(snap.game.saved_levels[0][1][0], [0, 0]);
  }

  await first.bringToFront();
  const better = await win(first);
  const best = better.game.game_scoresTotal;
  const time = better.store["p0c1l0t"];
  assert.equal(better.store["p0c1l0s"], best);
  assert.equal(await first.evaluate(() => localStorage.getItem("quorila.p0c1l0s")), String(best));

  await second.bringToFront();
  // A minute on the board before the first turn costs the second tab points.
  const worse = await win(second, 3600);
  assert.ok(worse.game.game_scoresTotal < best, `${worse.game.game_scoresTotal} < ${best}`);
  assert.deepEqual(worse.game.saved_levels[0][1][0], [best, time], "the second tab shows it");
  assert.equal(worse.store["p0c1l0s"], best);
  assert.deepEqual(await second.evaluate(() => [localStorage.getItem("quorila.p0c1l0s"),
                                                localStorage.getItem("quorila.p0c1l0t")]),
                   [String(best), String(time)]);
  await first.browserContext().close();
});

// What window.quorila.run threw, or null.
const refusal = (page, script) => page.evaluate((s) => {
  try {
    window.quorila.run(s);
    return null;
  } catch (e) {
    return e.message;
  }
}, script);

test("a script too long, with a NUL, not text or of too many frames is refused whole", async () => {
  const page = await freshPage(browser, screen);
  await open(page, game(5));
  const start = (await run(page, "frames 330\n")).frame;
  const cases = [
    ["frames 1\n" + "#".repeat(3 << 20),
     /^quorila: the script is 3145737 bytes; one run takes at most 1 MiB$/],
    ["frames 2\0\nbogus", /^quorila: script line 1: the line holds a NUL character$/],
    ["frames 2\nframes 1\n\0", /^quorila: script line 3: the line holds a NUL character$/],
    [null, /^quorila: the script must be text$/],
    [42, /^quorila: the script must be text$/],
    ["frames 1000000",
     /^quorila: the script asks for 1000000 frames; one run advances at most 36000$/],
    ["frames 20000\nframes 20000\n", /^quorila: the script asks for 40000 frames/],
  ];
  for (const [script, said] of cases) {
    assert.match(await refusal(page, script) ?? "no refusal", said);
    assert.equal((await run(page, "")).frame, start, `nothing ran: ${said}`);
  }
  // The page plays on, and long scripts within the bounds run whole.
  assert.equal((await run(page, "frames 2\n")).frame, start + 2);
  assert.equal((await run(page, "frames 0\n".repeat(80000) + "frames 1\n")).frame, start + 3);
  assert.equal((await run(page, "frames 36000\n")).frame, start + 36003);
  assert.equal(await refusal(page, "frames 1\nfrobnicate"),
               "quorila: script line 2: unknown command 'frobnicate'");
  // The page has its own files to read and none to write: a dump goes to the console or nowhere.
  assert.equal(await refusal(page, "dump /progress.json"),
               "quorila: script line 1: dump: cannot write '/progress.json'");
  await page.browserContext().close();
});

test("the page allows only its own origin, also when the service worker serves it", async () => {
  const page = await freshPage(browser, screen);
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener("securitypolicyviolation",
                              (e) => window.violations.push(e.effectiveDirective));
  });
  const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/
                   .exec(readFileSync(path.join(dist, "index.html"), "utf8"))[1];
  assert.match(policy, /^default-src 'self'; /);

  const check = async (what) => {
    await run(page, "frames 330\nclick Menu/mMain/Play\nframes 5\n");
    assert.equal(await page.$eval("meta[http-equiv=Content-Security-Policy]", (m) => m.content),
                 policy, what);
    assert.deepEqual(await page.evaluate(() => window.violations), [], `${what}: nothing blocked`);
    // A script written into the page, as an injection would be, does not run.
    const ran = await page.evaluate(async () => {
      const s = document.createElement("script");
      s.textContent = "window.injected = true;";
      document.head.appendChild(s);
      await new Promise((r) => setTimeout(r, 100));
      return window.injected === true;
    });
    assert.equal(ran, false, what);
    assert.deepEqual(await page.evaluate(() => window.violations), ["script-src-elem"], what);
  };
  await open(page, game(7));
  await check("from the network");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));
  await check("from the service worker");
  await page.setOfflineMode(false);
  await page.browserContext().close();
});
