// Whether this Chromium compiles the functions that a WebAssembly module marks in a
// "metadata.code.compilation_priority" section (the compilation hints proposal) on its
// background threads while the module streams, or still on the page's main thread at each
// function's first call, as it does every unmarked function. On a cold start the game's first
// call compiles some 300 KB of code there (`measure.mjs --start`: "compiled on first call"), so
// the day this Chromium reads the section by default, a build step that marks the start's
// functions pays; until then it is bytes for nothing. A module of 300 functions of about 3 KB is
// loaded unmarked, marked ahead of its code, and marked after its code; once in Chromium as the
// tests launch it, once with V8's feature turned on (which shows that the section is well made).
// Measured, not asserted:
//
//   node bench/web/compile_hints.mjs            (after ./make.sh test-web has built things)
import {chmodSync, mkdtempSync, rmSync, writeFileSync} from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

import {freshPage, launch} from "../../tests/web/harness.mjs";

const kFunctions = 300, kRepeats = 300;

const unsigned = (n) => {
  const out = [];
  do {
    out.push((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
    n >>>= 7;
  } while (n);
  return out;
};
const text = (t) => [...unsigned(t.length), ...Buffer.from(t)];
const section = (id, body) => [id, ...unsigned(body.length), ...body];
const vector = (items) => [...unsigned(items.length), ...items.flat()];
const body = (code) => {
  const b = [0, ...code, 0x0b];  // no locals beyond the parameters
  return [...unsigned(b.length), ...b];
};

// Function i: (x) -> x folded with kRepeats rounds of constants below 64 (whose signed and
// unsigned encodings are the same byte); the last function, exported as "run", calls every
// other once.
const code = [];
for (let i = 0; i < kFunctions; ++i) {
  const ops = [0x20, 0];
  for (let r = 0; r < kRepeats; ++r)  // (+ (i + r)) (* r) (xor x)
    ops.push(0x41, (i + r) & 0x3f, 0x6a, 0x41, r & 0x3f, 0x6c, 0x20, 0, 0x73);
  code.push(body(ops));
}
code.push(body([0x41, 1, ...code.flatMap((_, i) => [0x10, ...unsigned(i)])]));
const head = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0,
              ...section(1, vector([[0x60, 1, 0x7f, 1, 0x7f], [0x60, 0, 1, 0x7f]])),
              ...section(3, vector([...Array(kFunctions).fill([0]), [1]])),
              ...section(7, vector([[...text("run"), 0, ...unsigned(kFunctions)]]))];
// V8's layout: for each function, its index, the byte offset 0 (the function as a whole), the
// hint's length and the priority (0 is the first to compile).
const marks = section(0, [...text("metadata.code.compilation_priority"),
                          ...vector(code.map((_, i) => [...unsigned(i), 0, 1, 0]))]);
const codeSection = section(10, vector(code));
const modules = {
  "unmarked": [...head, ...codeSection],
  "marked ahead of the code": [...head, ...marks, ...codeSection],
  "marked after the code": [...head, ...codeSection, ...marks],
};
const names = Object.keys(modules);

const page = `<!doctype html><script>
(async () => {
  const {instance} = await WebAssembly.instantiateStreaming(fetch("m" + location.search.slice(1)));
  const from = performance.now();
  instance.exports.run();
  window.firstCall = performance.now() - from;
})();
</script>`;
const server = http.createServer((req, res) => {
  const which = /^\/m(\d+)$/.exec(req.url);
  if (which) {
    res.writeHead(200, {"Content-Type": "application/wasm", "Cache-Control": "no-store"});
    res.end(Buffer.from(modules[names[+which[1]]]));
  } else {
    res.writeHead(200, {"Content-Type": "text/html"}).end(page);
  }
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}/`;

// Chromium with V8's feature on: the tests' own launch, through a wrapper that adds the flag.
const wrapperDir = mkdtempSync(path.join(os.tmpdir(), "quorila-hints-"));
const flagged = path.join(wrapperDir, "chromium");
writeFileSync(flagged, `#!/bin/sh\nexec "${process.env.CHROMIUM || "/usr/bin/chromium"}" ` +
                       `--js-flags=--wasm-compilation-hints "$@"\n`);
chmodSync(flagged, 0o755);

try {
  for (const [how, binary] of [["as the tests launch it", process.env.CHROMIUM],
                               ["with --js-flags=--wasm-compilation-hints", flagged]]) {
    const saved = process.env.CHROMIUM;
    if (binary) process.env.CHROMIUM = binary;
    const browser = await launch();
    process.env.CHROMIUM = saved;
    console.log(`${await browser.version()}, ${how}:`);
    for (const [i, name] of names.entries()) {
      const tab = await freshPage(browser);
      await tab.tracing.start({categories: ["v8.wasm", "disabled-by-default-v8.wasm.detailed"]});
      await tab.goto(base + "?" + i);
      await tab.waitForFunction(() => window.firstCall !== undefined);
      const firstCall = await tab.evaluate(() => window.firstCall);
      const events = JSON.parse(new TextDecoder().decode(await tab.tracing.stop())).traceEvents;
      // The page's renderer is the process that compiled the module.
      const pid = events.find((e) => e.name === "wasm.FinishAsyncCompile")?.pid;
      const main = events.find((e) => e.name === "thread_name" && e.pid === pid &&
                                      e.args.name === "CrRendererMain");
      const count = (what, onMain) =>
        events.filter((e) => e.name === what && (e.tid === main?.tid) === onMain).length;
      console.log(`  ${name} (${modules[name].length} bytes): first call ` +
                  `${firstCall.toFixed(1)} ms; functions compiled at their first call on the ` +
                  `main thread ${count("wasm.CompileLazy", true)}, in the background ` +
                  `${count("wasm.CompileBaseline", false)}`);
      await tab.browserContext().close();
    }
    await browser.close();
  }
} finally {
  server.close();
  rmSync(wrapperDir, {recursive: true, force: true});
}
