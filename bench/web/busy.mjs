// The page's main-thread busy share on the phone viewport while the largest board stands still,
// beside the floor of a blank WebGL 2 page drawing one quad a frame, both at full speed and with
// Chromium slowing the CPU four times (a mid-range phone). Busy share: the main thread's task
// time over the wall time of a 5 s window, from Chromium's own metrics; beside it, the frames a
// second each page ran. The blank page runs only as many frames as the software compositor of a
// headless Chromium takes (some 9 a second at this size), so a second floor is a page that only
// asks for animation frames: what running at the display's rate costs the main thread here.
// Measured, not asserted:
//
//   node bench/web/busy.mjs [DIST]      (after ./make.sh test-web; DIST: another build's bundle)
import {freshPage, launch, open, phone, run, serve} from "../../tests/web/harness.mjs";

const kWindow = 5000;

// The floor: one quad a frame, cleared and drawn, nothing else.
const blank = `<!doctype html><html><body style="margin:0"><canvas id="c"></canvas><script>
const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
c.style.width = innerWidth + "px"; c.style.height = innerHeight + "px";
const gl = c.getContext("webgl2");
const sh = (k, s) => { const o = gl.createShader(k); gl.shaderSource(o, s); gl.compileShader(o); return o; };
const p = gl.createProgram();
gl.attachShader(p, sh(gl.VERTEX_SHADER, "#version 300 es\\nin vec2 a; void main() { gl_Position = vec4(a, 0, 1); }"));
gl.attachShader(p, sh(gl.FRAGMENT_SHADER, "#version 300 es\\nprecision mediump float; out vec4 f; void main() { f = vec4(1, 0.5, 0, 1); }"));
gl.linkProgram(p); gl.useProgram(p);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-.5, -.5, .5, -.5, .5, .5, -.5, -.5, .5, .5, -.5, .5]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
window.framesRun = 0;
(function frame() { gl.clearColor(0.1, 0.1, 0.2, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLES, 0, 6); ++window.framesRun; requestAnimationFrame(frame); })();
</script></body></html>`;

// The other floor: animation frames that do nothing.
const frames = `<!doctype html><html><body style="margin:0"><script>
window.framesRun = 0;
(function frame() { ++window.framesRun; requestAnimationFrame(frame); })();
</script></body></html>`;

// The frames a page has run: the game's own count, or the floor's.
const framesRun = (page) => page.evaluate(() =>
  window.quorila ? window.quorila.framesRun : window.framesRun);

async function busyShare(page, rate) {
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  await cdp.send("Emulation.setCPUThrottlingRate", {rate});
  await new Promise((r) => setTimeout(r, 1000));  // settled at this rate
  const metric = async () => {
    const {metrics} = await cdp.send("Performance.getMetrics");
    const get = (name) => metrics.find((m) => m.name === name).value;
    return {task: get("TaskDuration"), at: get("Timestamp"), frames: await framesRun(page)};
  };
  const a = await metric();
  await new Promise((r) => setTimeout(r, kWindow));
  const b = await metric();
  await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
  return {busy: (b.task - a.task) / (b.at - a.at), fps: (b.frames - a.frames) / (b.at - a.at)};
}

const percent = (x) => (100 * x).toFixed(1) + " %";
const share = (s) => `${percent(s.busy)} busy at ${s.fps.toFixed(0)} frames/s`;
const {server, base} = await serve(process.argv[2]);
const browser = await launch();
try {
  // One page at a time, so that neither takes the other's share of the machine.
  const shares = async (page) => {
    const out = [];
    for (const rate of [1, 4]) out.push(await busyShare(page, rate));
    await page.browserContext().close();
    return out;
  };
  const floor = async (html) => {
    const page = await freshPage(browser, phone);
    await page.setContent(html);
    return shares(page);
  };
  const game = await freshPage(browser, phone);
  await open(game, base + "?seed=1");
  const snap = await run(game, "frames 300\nlevel 9 8 1\nframes 1\nclick Menu/mHowTo/Continue\n" +
                               "frames 1\nclick Menu/mHowTo2/Continue\nframes 120\n");
  const board = await shares(game);
  const blankShares = await floor(blank);
  const frameShares = await floor(frames);
  [1, 4].forEach((rate, i) => {
    console.log(`still ${snap.game.w} x ${snap.game.h} board, phone viewport, CPU ${rate}x slower: ` +
                `page ${share(board[i])}, blank WebGL 2 page ${share(blankShares[i])}, ` +
                `ratio ${(board[i].busy / blankShares[i].busy).toFixed(2)}; ` +
                `animation frames alone ${share(frameShares[i])}`);
  });
} finally {
  await browser.close();
  server.close();
}
