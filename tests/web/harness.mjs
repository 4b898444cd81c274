// What the browser tests share: the bundle served on 127.0.0.1 from a sub-path, the three
// engines (Debian's chromium and firefox-esr driven by puppeteer-core, WebKitGTK's MiniBrowser by
// its WebDriver), the game's screen mapped to the viewport, and the steps of play by touch.
import assert from "node:assert/strict";
import {execFileSync, spawn} from "node:child_process";
import {existsSync, readFileSync, statSync} from "node:fs";
import http from "node:http";
import net from "node:net";
import path from "node:path";
import {createRequire} from "node:module";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
// puppeteer-core is installed into the build folder by the test setup (./make.sh test-web).
const modules = process.env.QUORILA_WEB_MODULES || path.join(root, "build-web/test/node_modules");
const puppeteer = createRequire(path.join(modules, "load.js"))("puppeteer-core");
export const dist = process.env.QUORILA_WEB_DIST || path.join(root, "build-web/dist");
export const headlessBinary = process.env.QUORILA_BINARY || path.join(root, "build/quorila");
// The page is served below a folder of its own, as a static host would put it.
export const subPath = "/games/quorila/";

// 412 x 915 CSS pixels at 2.625: a phone of today, held upright.
export const phone = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true,
                      hasTouch: true};

const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
               ".wasm": "application/wasm",
               ".json": "application/json", ".webmanifest": "application/manifest+json",
               ".png": "image/png", ".txt": "text/plain"};

// Where the page says it has painted once: the server holds the module the game needs to start
// until then (see serve's holdStart), so a fast start cannot draw the game before the page's own
// first paint and make that first paint unobservable.
const paintedPath = "__painted";

// Written into the page as served, the first script of its head, before its
// Content-Security-Policy (which holds only for what follows it): the page's warnings, errors
// and uncaught failures kept in sessionStorage, over reloads, for every engine alike (WebKit's
// driver cannot read the console); and what the page showed in its first animation frame, as
// window.firstPaint.
const logger = (holdStart) => `<script>(function () {
  requestAnimationFrame(() => {
    const loading = document.getElementById("loading"), r = loading?.getBoundingClientRect();
    window.firstPaint = {loading: !!loading && getComputedStyle(loading).display !== "none" &&
                                  r.width > 0,
                         gameDrawn: !!(window.quorila && window.quorila.firstFrameAt)};
    ${holdStart ? `fetch("${paintedPath}").catch(() => {});` : ""}
  });
  const keep = (line) => {
    try {
      const log = JSON.parse(sessionStorage.getItem("quorila-test-log") || "[]");
      log.push(line);
      sessionStorage.setItem("quorila-test-log", JSON.stringify(log));
    } catch (e) {}
  };
  for (const level of ["error", "warn"]) {
    const write = console[level].bind(console);
    console[level] = (...args) => { keep(level + ": " + args.join(" ")); write(...args); };
  }
  // As the browser reports them: only what no handler of the page took care of.
  const unless = (e, line) => setTimeout(() => e.defaultPrevented || keep(line));
  addEventListener("error", (e) => unless(e, "pageerror: " + e.message));
  addEventListener("unhandledrejection",
                   (e) => unless(e, "unhandled: " + ((e.reason && e.reason.message) || e.reason)));
})();</script>
`;
// Where the logger goes: right after the character set, which must come first.
const headStart = '<meta charset="utf-8">\n';

// What the page logged since its session began.
export const logged = (tab) =>
  tab.evaluate(() => JSON.parse(sessionStorage.getItem("quorila-test-log") || "[]"));

// Serves `folder` (the bundle by default); `server.folder` may be changed to serve another build.
// `stop()` takes the server off the network (offline, for any engine) and `resume()` puts it
// back on the same address. `asPlayed` serves the page byte for byte as a player gets it, without
// the tests' logger, whose first-frame look at the page forces a style and layout of its own.
export function serve(folder = dist, {asPlayed = false} = {}) {
  if (!existsSync(path.join(folder, "index.html")))
    throw new Error(`no web bundle in ${folder}: run ./make.sh web first`);
  let held = [];
  const release = () => {
    for (const send of held) send();
    held = [];
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    if (url.pathname.endsWith("/" + paintedPath)) {
      res.writeHead(204).end();
      server.holdStart = false;  // the paint may come before the module is asked for
      release();
      return;
    }
    if (server.holdStart && url.pathname.endsWith("/quorila.wasm")) {
      held.push(() => send(req, res, url));
      return;
    }
    send(req, res, url);
  });
  const send = (req, res, url) => {
    const root = server.folder;
    if (!url.pathname.startsWith(subPath)) {
      res.writeHead(404).end();
      return;
    }
    let file = path.join(root, decodeURIComponent(url.pathname.slice(subPath.length)));
    if (!file.startsWith(root) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    if (statSync(file).isDirectory()) file = path.join(file, "index.html");
    res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache"});
    const body = readFileSync(file);
    // The game's page only (a page of the measures' has no such head).
    const page = !asPlayed && path.resolve(file) === path.resolve(root, "index.html");
    res.end(page ? body.toString("utf8").replace(headStart, headStart + logger(server.holdStart))
                 : body);
  };
  server.folder = folder;
  // While set, the module is sent only once the page has painted (see paintedPath).
  server.holdStart = false;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    const port = server.address().port;
    resolve({
      server,
      base: `http://127.0.0.1:${port}${subPath}`,
      stop: () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      }),
      resume: () => new Promise((done) => server.listen(port, "127.0.0.1", done)),
    });
  }));
}

export function launch() {
  // Sound only after a gesture, as on a phone: the first touch must start it.
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic",
                // Every new window of this Chromium loads its address bar's popup as a page of its
                // own, beside the page under test: hundreds of ms of another renderer's CPU and
                // the GPU process's time in every start measured.
                "--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup"];
  // Chromium will not run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                           headless: true, args});
}

// A fresh profile (storage, service worker, cache) with a page in it.
export async function freshPage(browser, viewport = phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.messages = [];
  page.on("console", (m) => page.messages.push(m.text()));
  page.on("pageerror", (e) => page.messages.push("pageerror: " + e.message));
  await page.setViewport(viewport);
  return page;
}

export async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.quorila && window.quorila.firstFrameAt > 0,
                             {timeout: 30000});
}

export const run = (page, script) => page.evaluate((s) => window.quorila.run(s), script);

// Waits until the snapshot says `done`, asking once a frame or so.
export async function until(page, done, what, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const snap = await run(page, "");
    if (done(snap)) return snap;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 30));
  }
}

export async function frames(page, n) {
  const start = (await run(page, "")).frame;
  return until(page, (s) => s.frame >= start + n, `${n} frames`);
}

// A game screen pixel (origin bottom-left) in CSS pixels of the viewport.
export async function toViewport(page, x, y) {
  return page.evaluate((gx, gy) => {
    const c = document.getElementById("game");
    const [gw, gh] = window.quorila.screen;
    const scale = Math.min(c.width / gw, c.height / gh);
    const ox = (c.width - gw * scale) / 2, oy = (c.height - gh * scale) / 2;
    const r = c.getBoundingClientRect();
    return [r.left + (ox + gx * scale) * r.width / c.width,
            r.top + (oy + (gh - gy) * scale) * r.height / c.height];
  }, x, y);
}

export function objectAt(snap, p) {
  return snap.objects.find((o) => o.path === p);
}

// A real tap (the DevTools protocol's touch input) on the centre of an object; with `settle`
// false it does not wait for the frames after the finger lifts.
export async function tap(page, objectPath, settle = true) {
  const snap = await run(page, "");
  const o = objectAt(snap, objectPath);
  if (!o || !o.activeInHierarchy) throw new Error(`${objectPath} is not shown`);
  const [x, y] = await toViewport(page, o.rect[0] + o.rect[2] / 2, o.rect[1] + o.rect[3] / 2);
  await page.touchscreen.touchStart(x, y);
  await frames(page, 2);
  await page.touchscreen.touchEnd();
  if (settle) await frames(page, 3);
}

export function headless(args, script) {
  return execFileSync(headlessBinary, ["--headless", ...args, "--script", "-"],
                      {input: script, encoding: "utf8", maxBuffer: 64 << 20,
                                                    stdio: ["pipe", "pipe", "pipe"]});
}

// How far two PNGs differ: ImageMagick's root mean square error, 0 (same) to 1.
export function difference(a, b) {
  try {
    execFileSync("compare", ["-metric", "RMSE", a, b, "null:"], {encoding: "utf8",
                                                                 stdio: "pipe"});
    return 0;
  } catch (e) {
    const m = /\(([\d.e-]+)\)/.exec(String(e.stderr));
    if (!m) throw e;
    return Number(m[1]);
  }
}

// ---- the other engines ----

// An X display of our own for the engines that will not run headless: Xvfb picks a free number
// and writes it to the descriptor it is given.
async function display() {
  const xvfb = spawn("Xvfb",
                     ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                     {stdio: ["ignore", "ignore", "ignore", "pipe"]});
  const number = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve(text.trim());
    });
    xvfb.on("exit", (code) => reject(new Error(`Xvfb exited (${code})`)));
  });
  return {name: ":" + number, close: () => xvfb.kill()};
}

async function freePort() {
  const probe = net.createServer();
  await new Promise((r) => probe.listen(0, "127.0.0.1", r));
  const {port} = probe.address();
  await new Promise((r) => probe.close(r));
  return port;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Firefox over WebDriver BiDi. Touches are raw BiDi pointer actions of the touch type (puppeteer's
// own touchscreen sends a field this Firefox refuses); the pointer stays down between calls.
async function firefox() {
  const x = await display();
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: false, env: {...process.env, DISPLAY: x.name},
    // Touch events as a phone has them; the sound to a stand-in device, since a test machine has
    // none and without one an audio context never runs.
    extraPrefsFirefox: {"dom.w3c_touch_events.enabled": 1,
                        "media.cubeb.force_mock_context": true}});
  return {
    async tab(viewport) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width: viewport.width, height: viewport.height,
                              deviceScaleFactor: viewport.deviceScaleFactor});
      const act = (actions) => page.mainFrame().browsingContext.performActions(
        [{type: "pointer", id: "finger", parameters: {pointerType: "touch"}, actions}]);
      const at = (px, py) => ({type: "pointerMove", x: Math.round(px), y: Math.round(py)});
      const touchscreen = {
        touchStart: (px, py) => act([at(px, py), {type: "pointerDown", button: 0}]),
        touchMove: (px, py) => act([at(px, py)]),
        touchEnd: () => act([{type: "pointerUp", button: 0}]),
      };
      Object.defineProperty(page, "touchscreen", {value: touchscreen});
      page.gestureTap = async (px, py) => {
        await touchscreen.touchStart(px, py);
        await touchscreen.touchEnd();
      };
      page.close = () => context.close();
      return page;
    },
    async close() {
      await browser.close();
      x.close();
    },
  };
}

// WebKitGTK: its WebDriver over plain HTTP, a MiniBrowser of its own (a fresh profile) for every
// tab. Its touch actions arrive as mouse events, so the touch path is driven by touch events
// made in the page; a real tap (which the browser counts as a gesture) is only for sound.
async function webkit() {
  const x = await display();
  // The driver leads a process group of its own, so that stopping it stops its browsers too.
  let port, driver;
  const start = async () => {
    port = await freePort();
    driver = spawn(process.env.WEBKIT_WEBDRIVER || "WebKitWebDriver",
                   [`--port=${port}`, "--host=127.0.0.1"],
                   {stdio: "ignore", detached: true, env: {...process.env, DISPLAY: x.name}});
  };
  const stop = () => {
    try {
      process.kill(-driver.pid, "SIGKILL");
    } catch {
      // Already gone.
    }
  };
  await start();
  // No call waits for ever: a driver that stops answering fails the test in two minutes, not
  // in fetch's own five.
  const call = async (method, where, body, timeout = 120000) => {
    for (let attempt = 0; ; ++attempt) {
      try {
        const r = await fetch(`http://127.0.0.1:${port}${where}`, {
          method, headers: {"Content-Type": "application/json"},
          body: body && JSON.stringify(body), signal: AbortSignal.timeout(timeout)});
        const answer = await r.json();
        if (answer.value && answer.value.error)
          throw new Error(`WebDriver ${where}: ${answer.value.error}: ${answer.value.message}`);
        return answer.value;
      } catch (e) {
        // Only while the driver is still coming up.
        if (e.cause?.code !== "ECONNREFUSED" || attempt > 50) throw e;
        await sleep(100);
      }
    }
  };
  const binary = process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
  const sessions = new Set();
  return {
    async tab(viewport) {
      // The driver serves one session at a time: one that a failed test left open goes first.
      for (const id of sessions) await call("DELETE", `/session/${id}`).catch(() => {});
      sessions.clear();
      const capabilities = {alwaysMatch: {
        browserName: "MiniBrowser", "webkitgtk:browserOptions": {binary, args: ["--automation"]}}};
      let sessionId;
      for (let attempt = 0; !sessionId; ++attempt) {
        try {
          ({sessionId} = await call("POST", "/session", {capabilities}, 60000));
        } catch (e) {
          if (attempt > 0) throw e;
          // Once in a while on a loaded machine a browser never comes up, and the driver waits
          // on it with its one session taken: the driver and the browser start again.
          stop();
          await start();
        }
      }
      sessions.add(sessionId);
      const s = (where) => `/session/${sessionId}${where}`;
      const tab = {
        async evaluate(fn, ...args) {
          const answer = await call("POST", s("/execute/async"), {
            script: `const done = arguments[arguments.length - 1];
                     Promise.resolve().then(() => (${fn})(...Array.from(arguments).slice(0, -1)))
                       .then((value) => done({value}),
                             (e) => done({error: String((e && e.message) || e)}));`,
            args});
          if (answer && "error" in answer) throw new Error(answer.error);
          return answer ? answer.value : undefined;
        },
        async waitForFunction(fn, options = {}, ...args) {
          const end = Date.now() + (options.timeout ?? 30000);
          for (;;) {
            const value = await tab.evaluate(fn, ...args).catch(() => false);
            if (value) return value;
            if (Date.now() > end) throw new Error("timed out waiting for " + fn);
            await sleep(50);
          }
        },
        goto: (url) => call("POST", s("/url"), {url}),
        reload: () => call("POST", s("/refresh"), {}),
        close: async () => {
          sessions.delete(sessionId);
          await call("DELETE", s(""));
        },
        gestureTap: (px, py) => call("POST", s("/actions"), {actions: [{
          type: "pointer", id: "finger", parameters: {pointerType: "touch"}, actions: [
            {type: "pointerMove", x: Math.round(px), y: Math.round(py)},
            {type: "pointerDown", button: 0}, {type: "pointerUp", button: 0}]}]}),
      };
      const fire = (type, px, py) => tab.evaluate((t, cx, cy) => {
        const target = document.elementFromPoint(cx, cy) || document.getElementById("game");
        const finger = {identifier: 7, target, clientX: cx, clientY: cy, pageX: cx, pageY: cy,
                        screenX: cx, screenY: cy, radiusX: 1, radiusY: 1, force: 1};
        const event = new Event(t, {bubbles: true, cancelable: true});
        const down = t === "touchend" || t === "touchcancel" ? [] : [finger];
        Object.defineProperties(event, {changedTouches: {value: [finger]},
                                        touches: {value: down}, targetTouches: {value: down}});
        target.dispatchEvent(event);
      }, type, px, py);
      let last = [0, 0];
      tab.touchscreen = {
        touchStart: (px, py) => fire("touchstart", ...(last = [px, py])),
        touchMove: (px, py) => fire("touchmove", ...(last = [px, py])),
        touchEnd: () => fire("touchend", ...last),
      };
      // The window's size is the page's plus the browser's own bars.
      for (let i = 0, size = [viewport.width, viewport.height]; i < 3; ++i) {
        await call("POST", s("/window/rect"), {width: size[0], height: size[1]});
        await tab.goto("about:blank");
        const inner = await tab.evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] === viewport.width && inner[1] === viewport.height) break;
        size = [size[0] + viewport.width - inner[0], size[1] + viewport.height - inner[1]];
      }
      return tab;
    },
    async close() {
      for (const id of sessions) await call("DELETE", `/session/${id}`).catch(() => {});
      stop();
      x.close();
    },
  };
}

// Chromium as the other tests drive it, with a fresh profile a tab.
async function chromium() {
  const browser = await launch();
  return {
    async tab(viewport) {
      const page = await freshPage(browser, viewport);
      page.gestureTap = async (px, py) => {
        await page.touchscreen.touchStart(px, py);
        await page.touchscreen.touchEnd();
      };
      page.close = () => page.browserContext().close();
      return page;
    },
    close: () => browser.close(),
  };
}

// An engine by name: `tab(viewport)` gives a page in a fresh profile with evaluate,
// waitForFunction, goto, reload, touchscreen (touchStart, touchMove, touchEnd), gestureTap and
// close, the same for all three.
export function engine(name) {
  const engines = {chromium, firefox, webkit};
  if (!engines[name]) throw new Error(`no engine ${name}`);
  return engines[name]();
}

// ---- play by touch, in any engine ----

export const mainMenu = (page) => until(page, (s) => s.game.activeMenu === "mMain", "the main menu");

// A game point (world units) in viewport CSS pixels, through the camera as the snapshot has it.
export async function worldToViewport(page, snap, x, y) {
  const [gw, gh] = await page.evaluate(() => window.quorila.screen);
  const cam = snap.camera, k = 2 * cam.orthographicSize / gh;
  return toViewport(page, (x - cam.position[0]) / k + gw / 2, (y - cam.position[1]) / k + gh / 2);
}

// Press the centre cell, leave its circle straight up, drag round to the sixth, let go.
export async function turn(page, snap, {centre, sixths}) {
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
export async function startLevelByTouch(page) {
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
