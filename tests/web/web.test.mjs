// The web build in a real browser, beyond what every engine is tested for (suite.mjs): what
// Chromium's DevTools protocol lets a test do (screenshots, a lost context, hidden tabs, the
// back button, gamepads, a phone turned, updates). Debian's chromium, headless with software
// WebGL, against the bundle served on 127.0.0.1 from a sub-path. Touches are the DevTools
// protocol's touch input; window.quorila.run (the headless runner's script interface) only
// reads the game, except where a test compares the page with the headless runner draw for draw.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync}
  from "node:fs";
import os from "node:os";
import path from "node:path";
import {after, before, test} from "node:test";

import {difference, dist, frames, freshPage, headless, launch, mainMenu, objectAt, open, phone,
        run, serve, startLevelByTouch, tap, toViewport, until} from "./harness.mjs";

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
  assert.deepEqual(page.messages.filter((m) => m.startsWith("WebGL")), [], "nothing for WebGL to complain of");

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

test("a live page paints each picture after the frame that first shows it, and then shows it",
     async () => {
  // The live page leaves a picture out of the frame that first shows it (the intro's logo from
  // the first frame, the buttons from the main menu's first): a few frames on, the main menu is
  // the headless runner's, logo and buttons included.
  const page = await freshPage(browser, {width: 540, height: 960, deviceScaleFactor: 2});
  await open(page, base + "?seed=7&screen=1080x1920");
  await mainMenu(page);
  await frames(page, 3);
  const shot = path.join(scratch, "live-menu");
  await page.screenshot({path: shot + "-web.png"});
  headless(["--seed", "7", "--screen", "1080x1920"],
           `frames 330\nscreenshot ${shot}-headless.png\n`);
  const d = difference(`${shot}-web.png`, `${shot}-headless.png`);
  assert.ok(d < 0.02, `the live main menu differs from the headless screenshot by ${d}`);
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

// The next build: another page, and so another content hash in its service worker.
function nextBuild(name) {
  const next = path.join(scratch, name);
  cpSync(dist, next, {recursive: true});
  const index = path.join(next, "index.html"), worker = path.join(next, "sw.js");
  writeFileSync(index, readFileSync(index, "utf8").replace("<title>Quorila</title>",
                                                           `<title>Quorila ${name}</title>`));
  writeFileSync(worker,
                readFileSync(worker, "utf8").replace(/quorila-[0-9a-f]+/, `quorila-${name}`));
  return next;
}

test("a new build is taken on the first reload, and never in the middle of a level", async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=2");
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, {timeout: 20000});
  const first = await page.evaluate(() => caches.keys());
  assert.equal(first.length, 1);

  server.folder = nextBuild("next");
  try {
    // The reload still starts the kept build, which finds the new one and, on the intro, goes
    // over to it at once; it says so.
    await page.reload();
    await page.waitForFunction(() => document.title === "Quorila next" && window.quorila &&
                                     window.quorila.firstFrameAt > 0, {timeout: 30000});
    assert.deepEqual(await page.evaluate(() => caches.keys()), ["quorila-next"]);
    // The line comes with the game on the screen.
    await page.waitForFunction(() => getComputedStyle(document.getElementById("notice")).display ===
                                     "block", {timeout: 5000});
    assert.equal(await page.$eval("#notice", (n) => n.textContent), "Quorila has been updated.");

    // Another build while a level is played: the level goes on, the main menu takes the build.
    await startLevelByTouch(page);
    server.folder = nextBuild("later");
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(async () => (await caches.keys()).join() === "quorila-later",
                               {timeout: 20000});
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal((await run(page, "")).game.state, 2, "still playing");
    assert.equal(await page.title(), "Quorila next");
    await page.keyboard.press("Escape");
    await until(page, (s) => s.game.activeMenu === "mPause", "the pause screen");
    await tap(page, "Menu/mPause/Menu", false);
    await page.waitForFunction(() => document.title === "Quorila later" && window.quorila &&
                                     window.quorila.firstFrameAt > 0, {timeout: 30000});
  } finally {
    server.folder = dist;
  }
  await page.browserContext().close();
});

test("a returning player's page and files come from the cache without the worker's help",
     async () => {
  const page = await freshPage(browser);
  await open(page, base);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, {timeout: 20000});
  const context = page.browserContext();
  await page.close();
  // With no server left, only the cache can answer; and the worker's fetch handler, had it
  // answered, would leave the entries' router source empty.
  const gone = mkdtempSync(path.join(scratch, "gone-"));
  server.folder = gone;
  try {
    const again = await context.newPage();
    await again.setViewport(phone);
    await open(again, base);
    const sources = await again.evaluate(() => [
      performance.getEntriesByType("navigation")[0],
      ...performance.getEntriesByType("resource").filter((r) => /\.(js|wasm|css)$/.test(r.name)),
    ].map((e) => [e.name.split("/").pop(), e.workerFinalSourceType]));
    // The page's styles and own scripts are written into it: only the loader and the module
    // are files of their own.
    assert.deepEqual(sources.map(([file]) => file).sort(), ["", "quorila.js", "quorila.wasm"],
                     JSON.stringify(sources));
    for (const [file, source] of sources) assert.equal(source, "cache", file || "the page");
    await startLevelByTouch(again);
  } finally {
    server.folder = dist;
  }
  await context.close();
});

test("the how-to names the keys only once a key is pressed", async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=4");
  await mainMenu(page);
  await tap(page, "Menu/mMain/Play");
  await tap(page, "Menu/mPlayPacks/PackName1");
  await tap(page, "Menu/mPlayLevels/LevelsItems/Level3_1");
  const keys = async () => {
    const snap = await until(page, (s) => s.game.activeMenu === "mHowTo", "the how-to");
    return objectAt(snap, "Menu/mHowTo/Keys").activeInHierarchy;
  };
  assert.equal(await keys(), false, "a phone: no key lines");
  await page.keyboard.press("ArrowDown");
  await frames(page, 2);
  assert.equal(await keys(), true, "a keyboard: the key lines");
  await page.browserContext().close();
});

test("installing: the manifest's icons and screenshots; the safe area keeps the game clear",
     async () => {
  const manifest = JSON.parse(readFileSync(path.join(dist, "manifest.webmanifest"), "utf8"));
  assert.equal(typeof manifest.id, "string");
  // What ImageMagick reads in a picture: its size and whether every pixel is opaque.
  const picture = (src) => execFileSync("identify", ["-format", "%w %h %[opaque]",
                                                     path.join(dist, src)], {encoding: "utf8"});
  const icons = (purpose) => manifest.icons.filter((i) => i.purpose === purpose);
  assert.ok(icons("any").length >= 2);
  for (const icon of [...icons("any"), ...icons("maskable"), ...manifest.screenshots]) {
    const [w, h] = icon.sizes.split("x");
    assert.match(picture(icon.src), new RegExp(`^${w} ${h} `), icon.src);
  }
  assert.equal(icons("maskable").length, 1);
  assert.match(picture(icons("maskable")[0].src), / True$/i, "the maskable icon is opaque");
  assert.deepEqual(manifest.screenshots.map((s) => s.src), ["docs/main-menu.png", "docs/board.png"]);

  const page = await freshPage(browser);
  await open(page, base);
  const head = await page.evaluate(() => ({
    description: document.querySelector("meta[name=description]")?.content,
    apple: document.querySelector("link[rel=apple-touch-icon]")?.getAttribute("href"),
  }));
  assert.ok(head.description && head.description.length > 20);
  assert.match(picture(head.apple), /^180 180 True$/i, "an opaque 180 px apple-touch-icon");
  // A notch above and a gesture bar below: the canvas, and so the letterboxed game, lies
  // between them.
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setSafeAreaInsetsOverride", {insets: {top: 48, bottom: 34}});
  await page.waitForFunction(() => document.getElementById("game").getBoundingClientRect().top ===
                                   48);
  const r = await page.$eval("#game", (c) => [c.getBoundingClientRect().bottom, innerHeight]);
  assert.equal(r[0], r[1] - 34);
  await page.browserContext().close();
});

// A still board is run on a timer, not on animation frames, which cost the browser its
// rendering steps even when nothing is drawn; the level clock keeps the time that passes, and
// the pointer brings the animation frames back.
test("a still board runs on a timer and keeps time; the pointer wakes it", async () => {
  const page = await freshPage(browser);
  await open(page, base + "?seed=9");
  await startLevelByTouch(page);
  await page.evaluate(() => {
    window.asked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => {
      ++window.asked;
      return ask(f);
    };
  });
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  const now = async () => ({clock: (await run(page, "")).game.game_timeTotal,
                            ...await page.evaluate(() => ({wall: performance.now() / 1000,
                                                           asked: window.asked}))});
  await wait(1000);
  const a = await now();
  await wait(2000);
  const b = await now();
  assert.equal(b.asked, a.asked, "no animation frame was asked for");
  const kept = (b.clock - a.clock) / (b.wall - a.wall);
  assert.ok(kept > 0.8 && kept < 1.05, `the clock kept ${kept} of the time that passed`);
  await page.mouse.move(100, 100);
  await page.waitForFunction((n) => window.asked > n, {timeout: 5000}, b.asked);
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
  // The strip left of the board says to turn the phone upright, and covers none of it.
  const upright = () => page.$eval("#upright", (u) => {
    const r = u.getBoundingClientRect();
    return {shown: getComputedStyle(u).display !== "none", text: u.textContent, right: r.right};
  });
  const line = await upright();
  assert.deepEqual([line.shown, line.text], [true, "Turn the phone upright to play."]);
  const [left] = await toViewport(page, 0, 0);
  assert.ok(line.right <= left + 1, `the line reaches ${line.right}, the board starts at ${left}`);
  await page.setViewport(phone);
  await frames(page, 5);
  const back = await run(page, "");
  assert.deepEqual([back.game.state, back.game.cellsCols], [2, snap.game.cellsCols]);
  assert.equal((await upright()).shown, false);

  // The phone's back button is the game's back key, and the game keeps its history entry.
  await page.goBack();
  snap = await until(page, (s) => s.game.activeMenu === "mPause", "the pause screen after back");
  assert.equal(snap.game.state, 10);
  assert.equal(await page.evaluate(() => history.state && history.state.quorila), "game");
  await page.browserContext().close();
});

test("a browser without WebGL 2 or WebAssembly is told so instead of a blank page", async () => {
  // What the browser lacks, made so before the page's first script runs.
  const lacking = [
    [() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === "webgl2" ? null : getContext.call(this, type, ...rest);
      };
    }, "This browser cannot run Quorila: it has no WebGL 2"],
    [() => { delete window.WebAssembly; }, "Quorila cannot start in this browser."],
  ];
  for (const [lack, line] of lacking) {
    const page = await freshPage(browser);
    await page.evaluateOnNewDocument(lack);
    await page.goto(base);
    await page.waitForFunction(() => !document.getElementById("failure").hidden);
    assert.equal(await page.$eval("#failure-text", (p) => p.textContent), line);
    assert.equal(await page.$eval("#loading", (l) => l.hidden), true);
    assert.deepEqual(page.messages.filter((m) => m.startsWith("pageerror")), [], line);
    await page.browserContext().close();
  }
});

test("?dpr caps the canvas's device pixels; without it the canvas has the screen's", async () => {
  const page = await freshPage(browser);
  for (const [query, width] of [["", 1082], ["?dpr=2", 824], ["?dpr=1", 412], ["?dpr=9", 1082]]) {
    await open(page, base + query);
    assert.equal(await page.$eval("#game", (c) => c.width), width, query);
  }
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

test("shaders this WebGL 2 cannot link: the page says so once, and the game goes on", async () => {
  const page = await freshPage(browser);
  await page.evaluateOnNewDocument(() => {
    const shaderSource = WebGL2RenderingContext.prototype.shaderSource;
    WebGL2RenderingContext.prototype.shaderSource = function (shader, text) {
      shaderSource.call(this, shader, text.replace("void main() {", "void main() { nowhere();"));
    };
  });
  await open(page, base + "?seed=11");
  // The intro's logo is the first quad, where the renderer finds out.
  const snap = await mainMenu(page);
  await frames(page, 5);
  assert.equal(snap.game.activeMenu, "mMain");
  const said = page.messages.filter((m) => m.includes("did not link"));
  assert.equal(said.length, 1, page.messages.join("\n"));
  assert.match(said[0], /nowhere/, "the browser's own reason");
  const shown = await page.$eval("#notice", (n) => [n.textContent, getComputedStyle(n).display]);
  assert.deepEqual(shown, ["Quorila cannot draw in this browser.", "block"]);
  // Nothing is drawn with the broken program, so WebGL has nothing to complain of.
  assert.deepEqual(page.messages.filter((m) => /INVALID|pageerror/.test(m)), []);
  await page.browserContext().close();
});

test("a context lost before anything is drawn with it is no shader failure; once back, it draws",
     async () => {
  const page = await freshPage(browser, {width: 540, height: 960, deviceScaleFactor: 2});
  // Lost right after the first frame, which only clears, and given back a moment later.
  await page.evaluateOnNewDocument(() => {
    addEventListener("DOMContentLoaded", () => window.quorila.ready.then(() => {
      const lose = document.getElementById("game").getContext("webgl2")
        .getExtension("WEBGL_lose_context");
      lose.loseContext();
      window.lostAfter = window.quorila.framesRun;
      setTimeout(() => lose.restoreContext(), 500);
    }));
  });
  await open(page, base + "?seed=7&screen=1080x1920");
  await mainMenu(page);
  await frames(page, 3);
  assert.equal(await page.evaluate(() => window.lostAfter), 1);
  const shot = path.join(scratch, "lost-menu");
  await page.screenshot({path: shot + "-web.png"});
  headless(["--seed", "7", "--screen", "1080x1920"], `frames 330\nscreenshot ${shot}-headless.png\n`);
  const d = difference(`${shot}-web.png`, `${shot}-headless.png`);
  assert.ok(d < 0.02, `the main menu after the context came back differs by ${d}`);
  assert.equal(await page.$eval("#notice", (n) => getComputedStyle(n).display), "none");
  assert.deepEqual(page.messages.filter((m) => /WebGL|link|pageerror/.test(m)), []);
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
// whose buttons the test sets, and the window hears of it coming and going as from a browser.
async function fakePad(page) {
  await page.evaluate(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {index: 0, id: "Test pad", connected: true, mapping: "standard", buttons,
                 axes: [0, 0, 0, 0], timestamp: 0};
    const plug = (plugged) => {
      window.testPad.plugged = plugged;
      window.dispatchEvent(new Event(plugged ? "gamepadconnected" : "gamepaddisconnected"));
    };
    window.testPad = {pad, plugged: false, plug};
    Object.defineProperty(navigator, "getGamepads", {
      configurable: true,
      value: () => [window.testPad.plugged ? pad : null, null, null, null],
    });
    plug(true);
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
    unplug: () => page.evaluate(() => window.testPad.plug(false)),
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

  // A held d-pad walks on past the next button and stops when let go; a pad pulled out while
  // held lets go too. (How it walks, to the frame, the runner's tests read.)
  const focus = async () => (await run(page, "")).game.keyFocus;
  assert.equal(await focus(), "Canvas/Menu/mMain/Play");
  await pad.set(DOWN, true);
  await held(700);
  await pad.set(DOWN, false);
  await frames(page, 2);
  const walked = await focus();
  assert.ok(!["Canvas/Menu/mMain/Play", "Canvas/Menu/mMain/Scores"].includes(walked), walked);
  await pad.press(UP);
  const back = await focus();
  assert.notEqual(back, walked);
  await held(300);
  assert.equal(await focus(), back, "let go, it stops");
  await pad.set(UP, true);
  await frames(page, 2);
  await pad.unplug();
  const once = await focus();
  assert.notEqual(once, back);
  await held(700);
  assert.equal(await focus(), once, "pulled out, it stops");
  await page.evaluate(() => window.testPad.plug(true));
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
  // A shoulder held a while turns the ring a sixth, once.
  for (const [shoulder, sector] of [[RIGHT_SHOULDER, 1], [LEFT_SHOULDER, 5]]) {
    const steps = (await run(page, "")).game.game_stepsTotal;
    await pad.set(shoulder, true);
    await held(700);
    await pad.set(shoulder, false);
    await frames(page, 2);
    snap = await until(page, (s) => s.game.sel.length === 7 && s.game.rotSector === sector,
                       "the ring held turned");
    await pad.press(A);
    snap = await until(page, (s) => s.game.sel.length === 0, "the ring let go");
    assert.equal(snap.game.game_stepsTotal, steps + 1);
  }
  // A held E repeats in the browser as on the desktop; the game takes its first press only.
  for (let i = 0; i < 3; ++i) await page.keyboard.down("e");
  await page.keyboard.up("e");
  await until(page, (s) => s.game.sel.length === 7, "the ring held by E");
  await frames(page, 5);
  assert.equal((await run(page, "")).game.rotSector, 1, "a held E turns once");
  await page.keyboard.press("Enter");
  await until(page, (s) => s.game.sel.length === 0, "the ring let go by Enter");
  await pad.press(B);
  snap = await until(page, (s) => s.game.activeMenu === "mPause", "the pause screen by B");
  assert.equal(snap.game.state, 10);
  await page.browserContext().close();
});
