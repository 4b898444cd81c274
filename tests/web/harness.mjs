// What the browser tests share: the bundle served on 127.0.0.1 from a sub-path, Debian's
// chromium driven by puppeteer-core with software WebGL, and the game's screen mapped to the
// viewport for touches.
import {execFileSync} from "node:child_process";
import {existsSync, readFileSync, statSync} from "node:fs";
import http from "node:http";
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

const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".json": "application/json", ".webmanifest": "application/manifest+json",
               ".png": "image/png", ".txt": "text/plain", ".css": "text/css", ".data": "application/octet-stream"};

// Serves `folder` (the bundle by default); `server.folder` may be changed to serve another build.
export function serve(folder = dist) {
  if (!existsSync(path.join(folder, "index.html")))
    throw new Error(`no web bundle in ${folder}: run ./make.sh web first`);
  const server = http.createServer((req, res) => {
    const root = server.folder;
    const url = new URL(req.url, "http://x");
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
    res.end(readFileSync(file));
  });
  server.folder = folder;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    resolve({server, base: `http://127.0.0.1:${server.address().port}${subPath}`});
  }));
}

export function launch() {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required"];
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
