// Figures of the web build in headless chromium here: the bundle's size, the time from
// navigation to the first intro frame beside a blank WebGL 2 page's (cold and warm, at 1x and
// 4x CPU) with where that time goes, the page's CPU time per frame on the largest board while
// a ring turns, and a turn's resolution against the headless runner's. Measured, not asserted:
//
//   node bench/web/measure.mjs                  (after ./make.sh test-web has built things)
//   node bench/web/measure.mjs --start [--runs N] [DIST...]
//
// --start measures only the start-up, of each bundle named (build-web/dist by default) beside
// the blank page, the loads taken in turn so that the machine's load falls on all alike.
import {execFileSync} from "node:child_process";
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {gzipSync} from "node:zlib";

import {dist, freshPage, headlessBinary, launch, open, phone, run, serve, toViewport, until} from
  "../../tests/web/harness.mjs";

const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => x.toFixed(2) + " ms";

function files(dir) {
  return readdirSync(dir).flatMap((f) => {
    const p = path.join(dir, f);
    return statSync(p).isDirectory() ? files(p) : [p];
  });
}

const args = process.argv.slice(2);
const startOnly = args.includes("--start");
const runsAt = args.indexOf("--runs");
const runs = runsAt >= 0 ? +args[runsAt + 1] : 5;
const bundles = args.filter((a, i) => !a.startsWith("--") && (runsAt < 0 || i !== runsAt + 1))
  .map((b) => path.resolve(b));
if (!bundles.length) bundles.push(dist);
const label = (bundle) => path.relative(process.cwd(), bundle) || bundle;

for (const bundle of bundles) {
  let raw = 0, gzip = 0, game = 0, gameGzip = 0;
  for (const f of files(bundle)) {
    const bytes = readFileSync(f), packed = gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gzip += packed;
    if (/quorila\.(js|wasm|data)$/.test(f)) {
      game += bytes.length;
      gameGzip += packed;
    }
  }
  console.log(`${label(bundle)}: ${raw} bytes (${gzip} gzipped); wasm+js+data ${game} ` +
              `(${gameGzip} gzipped)`);
}

// The floor for a page that shows anything with WebGL 2: a WebGL 2 context, one shader program
// and one quad drawn with it in the first animation frame, with the same
// window.quorila.firstFrameAt as the game's page.
const blankPage = mkdtempSync(path.join(os.tmpdir(), "quorila-blank-"));
writeFileSync(path.join(blankPage, "index.html"), `<!doctype html>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; } canvas { width: 100%; height: 100%; display: block; }</style>
<canvas id="c"></canvas>
<script>
  const c = document.getElementById("c");
  c.width = c.clientWidth * devicePixelRatio;
  c.height = c.clientHeight * devicePixelRatio;
  const gl = c.getContext("webgl2", {alpha: false, antialias: false});
  window.quorila = {firstFrameAt: 0};
  requestAnimationFrame(() => {
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, "#version 300 es\\nprecision mediump float;\\n" + text);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      "in vec2 p; void main() { gl_Position = vec4(p * 0.5, 0.0, 1.0); }"));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      "out vec4 colour; void main() { colour = vec4(0.9, 0.6, 0.2, 1.0); }"));
    gl.bindAttribLocation(program, 0, "p");
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.clearColor(0.08, 0.09, 0.15, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    window.quorila.firstFrameAt = performance.now();
  });
</script>
`);

const shown = (page) => page.waitForFunction(
  () => window.quorila && window.quorila.firstFrameAt > 0, {timeout: 60000});

// The three loads a player meets, with the CPU slowed down `rate` times: cold, the first visit
// (a fresh profile); warm, a returning player opening the game again in a new tab, with the
// game's service worker stopped as the browser stops an idle one; and a reload of that running
// game, which also tears the running game down. `traced` records a Chromium trace of the load
// named.
const kinds = ["cold", "warm", "reload"];
async function threeLoads(browser, {base: url, worker}, rate, traced) {
  let page = await freshPage(browser);
  const slow = async (tab) => {
    const cdp = await tab.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", {rate});
    return cdp;
  };
  let cdp = await slow(page);
  const times = {}, traces = {};
  for (const kind of kinds) {
    if (kind === "warm") {
      // The worker's own caching done, so that the next load is the returning player's.
      if (worker) await page.evaluate(() => navigator.serviceWorker.ready);
      await new Promise((r) => setTimeout(r, 300));
      if (worker) {
        await cdp.send("ServiceWorker.enable");
        await cdp.send("ServiceWorker.stopAllWorkers");
      }
      const context = page.browserContext();
      await page.close();
      page = await context.newPage();
      await page.setViewport(phone);
      cdp = await slow(page);
    }
    if (traced === kind) await page.tracing.start({categories: traceCategories});
    await (kind === "reload" ? page.reload() : page.goto(url));
    await shown(page);
    times[kind] = await page.evaluate(() => window.quorila.firstFrameAt);
    if (traced === kind) {
      await new Promise((r) => setTimeout(r, 100));
      traces[kind] = {
        events: JSON.parse(new TextDecoder().decode(await page.tracing.stop())).traceEvents,
        measures: await page.evaluate(() => performance.getEntriesByType("measure").map(
          (m) => ({name: m.name, start: m.startTime, end: m.startTime + m.duration}))),
      };
    }
    if (kind === "warm") await new Promise((r) => setTimeout(r, 300));
  }
  await page.browserContext().close();
  return {times, traces};
}

const traceCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.wasm",
                         "blink.user_timing", "toplevel"];

// Where a traced load's time went, in ms from its navigation: each file asked for and come,
// each script run (those written into the page together), the module compiled and
// instantiated, the game's start and first frame (the page's own measures), the functions V8
// compiled on their first call, and how much of the wait the page's main thread was busy at all.
function phases({events, measures}) {
  const parse = events.find((e) => e.name === "ParseHTML" &&
                                   /^http/.test(e.args?.beginData?.url || ""));
  const {pid, tid} = parse;
  const mine = events.filter((e) => e.pid === pid);
  const main = mine.filter((e) => e.tid === tid);
  const nav = Math.max(...mine.filter((e) => e.name === "navigationStart" &&
                                             e.args.data?.documentLoaderURL).map((e) => e.ts));
  const at = (ts) => (ts - nav) / 1000;
  const end = (e) => at(e.ts + (e.dur || 0));
  const first = (name, where = main) => where.find((e) => e.name === name && e.ts >= nav);
  const out = {html: at(parse.ts)};
  const sent = new Map(), finished = new Map();
  for (const e of mine) {
    if (e.ts < nav) continue;
    if (e.name === "ResourceSendRequest") sent.set(e.args.data.requestId, e);
    if (e.name === "ResourceFinish") finished.set(e.args.data.requestId, e);
  }
  for (const [id, e] of sent) {
    const file = e.args.data.url.split("/").pop().split("?")[0];
    if (!/^(boot\.js|page\.js|quorila\.(js|wasm))$/.test(file) || out[file + " asked"]) continue;
    out[file + " asked"] = at(e.ts);
    if (finished.has(id)) out[file + " came"] = at(finished.get(id).ts);
  }
  for (const e of main) {
    if (e.name !== "EvaluateScript" || e.ts < nav) continue;
    const url = e.args?.data?.url || "", file = url.split("/").pop();
    if (/\.js$/.test(file) && !out[file + " ran"])
      [out[file + " ran"], out[file + " done"]] = [at(e.ts), end(e)];
    // The page's own scripts, where the bundle has them written into it: from the first's start
    // to the last's end.
    if (url === parse.args.beginData.url) {
      out["inline ran"] ??= at(e.ts);
      out["inline done"] = end(e);
    }
  }
  const compile = first("wasm.StartStreamingCompilation", mine);
  const compiled = first("wasm.FinishStreaming", mine);
  const instantiated = first("wasm.SyncInstantiate", mine);
  if (compile) out["compile from"] = at(compile.ts);
  if (compiled) out["compiled"] = end(compiled);
  if (instantiated) out["instantiated"] = end(instantiated);
  for (const m of measures) [out[m.name + " from"], out[m.name]] = [m.start, m.end];
  // The time from navigation to the first frame that any of `list` covers, once where they
  // nest or overlap.
  const shownAt = nav + (out["quorila-first-frame"] ?? Infinity) * 1000;
  const covered = (list) => {
    let total = 0, reach = nav;
    for (const e of list.sort((a, b) => a.ts - b.ts)) {
      // Clipped at the first frame: what starts after it adds nothing.
      const from = Math.max(e.ts, reach), to = Math.min(e.ts + (e.dur || 0), shownAt);
      if (to > from) total += to - from;
      reach = Math.max(reach, to);
    }
    return total / 1000;
  };
  out["lazy compile"] = covered(main.filter((e) => e.name === "wasm.CompileLazy"));
  out["main thread busy"] = covered(main.filter((e) => /^(ThreadControllerImpl::)?RunTask$/.test(e.name)));
  return out;
}

const {server, base} = await serve(bundles[0], {asPlayed: true});
const browser = await launch();
try {
  // Navigation to the first frame, the game's beside a blank WebGL 2 page's (one clear, shown):
  // cold and warm, at the machine's speed and with the CPU slowed down four times, as on a
  // modest phone. Each round loads every page once in turn; the medians are printed.
  const blank = await serve(blankPage);
  const servers = [blank, ...await Promise.all(bundles.slice(1).map(
    (b) => serve(b, {asPlayed: true})))];
  const targets = [{name: "blank WebGL 2 page", base: blank.base},
                   ...bundles.map((b, i) => ({name: label(b), base: i ? servers[i].base : base,
                                              worker: true}))];
  // The GPU process's start belongs to no page.
  await threeLoads(browser, targets[0], 1);
  for (const rate of [1, 4]) {
    const times = targets.map(() => Object.fromEntries(kinds.map((k) => [k, []])));
    for (let round = 0; round < runs; ++round) {
      for (const [i, target] of targets.entries()) {
        const {times: t} = await threeLoads(browser, target, rate);
        for (const kind of kinds) times[i][kind].push(t[kind]);
      }
    }
    for (const kind of kinds) {
      const floor = median(times[0][kind]);
      console.log(`navigation to first frame, ${kind}, CPU ${rate}x (median of ${runs}): ` +
                  targets.map((t, i) => {
                    const m = median(times[i][kind]);
                    return `${t.name} ${ms(m)}` + (i ? ` (ratio ${(m / floor).toFixed(2)})` : "");
                  }).join(", "));
    }
    // Where the game's time goes, from three traced loads of each kind (tracing slows a load
    // down a little; the figures above are untraced).
    for (const target of targets.slice(1)) {
      for (const kind of ["cold", "warm"]) {
        const all = [];
        for (let i = 0; i < 3; ++i)
          all.push(phases((await threeLoads(browser, target, rate, kind)).traces[kind]));
        const keys = [...new Set(all.flatMap((p) => Object.keys(p)))];
        const m = Object.fromEntries(keys.map((k) => [k, median(all.map((p) => p[k] ?? NaN))]));
        const f = (k) => (Number.isFinite(m[k]) ? m[k].toFixed(1) : "-");
        const span = (from, to) => `${f(from)}-${f(to)}`;
        const file = (n) => `${n} asked ${f(n + " asked")} came ${f(n + " came")}` +
                            (/js$/.test(n) ? ` ran ${span(n + " ran", n + " done")}` : "");
        console.log(`  ${target.name}, ${kind}, CPU ${rate}x, traced, ms from navigation:\n` +
                    `    html ${f("html")}; inline scripts ran ${span("inline ran", "inline done")}; ` +
                    `${["boot.js", "page.js", "quorila.js"].filter((n) => Number.isFinite(m[n + " asked"]))
                          .map(file).join("; ")}\n` +
                    `    ${file("quorila.wasm")}, compiled ${span("compile from", "compiled")}, ` +
                    `instantiated ${f("instantiated")}\n` +
                    `    quorila_start ${span("quorila-start from", "quorila-start")}, first frame ` +
                    `${span("quorila-first-frame from", "quorila-first-frame")}; compiled on ` +
                    `first call ${f("lazy compile")}, main thread busy ${f("main thread busy")}`);
      }
    }
  }
  if (startOnly) {
    servers.forEach((s) => s.server.close());
    throw "done";
  }
  // A browser's first launch: its first page, with nothing of it compiled or cached yet.
  const launched = async (url) => {
    const times = [];
    for (let i = 0; i < 3; ++i) {
      const fresh = await launch();
      const page = (await fresh.pages())[0] || await fresh.newPage();
      await page.setViewport(phone);
      await page.goto(url);
      await shown(page);
      times.push(await page.evaluate(() => window.quorila.firstFrameAt));
      await fresh.close();
    }
    return median(times);
  };
  const [gameFirst, blankFirst] = [await launched(base), await launched(blank.base)];
  console.log(`navigation to first frame, first launch, CPU 1x: game ${ms(gameFirst)}, blank ` +
              `WebGL 2 page ${ms(blankFirst)}, ratio ${(gameFirst / blankFirst).toFixed(2)}`);
  servers.forEach((s) => s.server.close());

  // The largest board at the phone's device pixels, a ring dragged round and round.
  const page = await freshPage(browser, phone);
  await open(page, base + "?seed=1");
  let snap = await run(page, "frames 300\nlevel 9 8 1\nframes 1\nclick Menu/mHowTo/Continue\n" +
                             "frames 1\nclick Menu/mHowTo2/Continue\nframes 60\n");
  const {w, h} = snap.game;
  const centre = Math.floor(h / 2) * w + Math.floor(w / 2) | 1;
  const [cx, cy] = snap.cells[centre].position;
  const [gw, gh] = await page.evaluate(() => window.quorila.screen);
  const k = 2 * snap.camera.orthographicSize / gh;
  const screenOf = (x, y) => [(x - snap.camera.position[0]) / k + gw / 2,
                              (y - snap.camera.position[1]) / k + gh / 2];
  const idleStart = (await page.evaluate(() => window.quorila.frameTimes())).length;
  await new Promise((r) => setTimeout(r, 1000));
  const idle = (await page.evaluate(() => window.quorila.frameTimes())).slice(idleStart);
  await page.touchscreen.touchStart(...await toViewport(page, ...screenOf(cx, cy)));
  const dragStart = (await page.evaluate(() => window.quorila.frameTimes())).length;
  for (let i = 0; i < 180; ++i) {
    const a = i * Math.PI / 30;
    await page.touchscreen.touchMove(
      ...await toViewport(page, ...screenOf(cx + 1.5 * Math.sin(a), cy + 1.5 * Math.cos(a))));
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  const drag = (await page.evaluate(() => window.quorila.frameTimes())).slice(dragStart);
  await page.touchscreen.touchEnd();
  console.log(`largest board ${w} x ${h} at ${gw} x ${gh}: median frame CPU while turning ` +
              `${ms(median(drag))} over ${drag.length} frames (90th ${ms(drag.sort((a, b) => a - b)[Math.floor(drag.length * 0.9)])}), ` +
              `still ${ms(median(idle))} over ${idle.length} frames`);

  // What the device pixel ratio costs: on the largest board, a ring held and turned, each frame
  // timed to the end of its drawing (gl.finish), at 2 and 3 device pixels a CSS pixel.
  for (const dpr of [2, 3]) {
    const at = await freshPage(browser, {...phone, deviceScaleFactor: dpr});
    await open(at, base + "?seed=1&dpr=0&live=0");
    const board = await run(at, "frames 300\nlevel 9 8 1\nframes 1\nclick Menu/mHowTo/Continue\n" +
                                "frames 1\nclick Menu/mHowTo2/Continue\nframes 60\n");
    const cost = await at.evaluate((centreAt, cam, size) => {
      const canvas = document.getElementById("game");
      const gl = canvas.getContext("webgl2");
      const [gw, gh] = window.quorila.screen;
      const scale = Math.min(canvas.width / gw, canvas.height / gh);
      const ox = (canvas.width - gw * scale) / 2, oy = (canvas.height - gh * scale) / 2;
      const k = 2 * size / gh;
      const pixel = (x, y) => [ox + ((x - cam[0]) / k + gw / 2) * scale,
                               oy + (gh - ((y - cam[1]) / k + gh / 2)) * scale];
      const times = [];
      let drawn = 0;
      const game = window.quorila.game;
      Module._quorila_finger(game, 0, 0, ...pixel(centreAt[0], centreAt[1]));
      for (let i = 0; i < 240; ++i) {
        const a = i * Math.PI / 30;
        Module._quorila_finger(game, 0, 1, ...pixel(centreAt[0] + 1.5 * Math.sin(a),
                                                    centreAt[1] + 1.5 * Math.cos(a)));
        const t = performance.now();
        drawn += Module._quorila_frame(game, 1 / 60, 1);
        gl.finish();
        times.push(performance.now() - t);
      }
      Module._quorila_finger(game, 0, 2, ...pixel(centreAt[0], centreAt[1]));
      return {times: times.slice(20), pixels: [canvas.width, canvas.height], drawn};
    }, board.cells[centre].position, board.camera.position, board.camera.orthographicSize);
    console.log(`largest board at ${dpr}x (${cost.pixels.join(" x ")} pixels): median frame to ` +
                `the end of drawing ${ms(median(cost.times))} over ${cost.times.length} frames ` +
                `(${cost.drawn} drawn)`);
    await at.browserContext().close();
  }

  // Turns by script, in the page and in the headless runner: the same frames, no drawing.
  const level = `frames 300\nlevel 9 8 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n` +
                `click Menu/mHowTo2/Continue\nframes 60\n`;
  let turns = "";
  for (let i = 0; i < 40; ++i) {
    const c = (Math.floor(h / 2) + (i % 9) - 4) * w + 3 + 2 * (i % 8);
    const [x, y] = snap.cells[c].position;
    const p = (dx, dy) => screenOf(x + dx, y + dy).map((v) => v.toFixed(2)).join(" ");
    turns += `touch began ${p(0, 0)}\nframes 1\ntouch moved ${p(0, 1.5)}\nframes 1\n` +
             `touch moved ${p(1.3, -0.75)}\nframes 10\ntouch ended ${p(1.3, -0.75)}\nframes 20\n`;
  }
  const fresh = await freshPage(browser, phone);
  await open(fresh, base + "?seed=1&screen=" + gw + "x" + gh + "&live=0");
  await run(fresh, level);
  // Less the snapshot that every run answers with, which the headless runner does not make.
  const webTime = await fresh.evaluate((s) => {
    let t = performance.now();
    window.quorila.run(s);
    const turns = performance.now() - t;
    t = performance.now();
    window.quorila.run("");
    return turns - (performance.now() - t);
  }, turns);
  const time = (script) => {
    const t = process.hrtime.bigint();
    execFileSync(headlessBinary, ["--headless", "--seed", "1", "--screen", `${gw}x${gh}`,
                                  "--script", "-"], {input: script});
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  const nativeTime = median([0, 1, 2].map(() => time(level + turns) - time(level)));
  console.log(`40 turns with their resolution (1280 frames): page ${ms(webTime)}, headless runner ` +
              `${ms(nativeTime)}, ratio ${(webTime / nativeTime).toFixed(2)}`);
} catch (e) {
  if (e !== "done") throw e;
} finally {
  await browser.close();
  server.close();
  rmSync(blankPage, {recursive: true, force: true});
}
