// The page around the game: the canvas in device pixels, touch, mouse, keys, gamepads and the
// back key, the page's visibility as the application pause, Web Audio for the sound plugin,
// links, and the headless runner's script interface as window.quorila. The game itself is
// quorila.js/.wasm (app/web_main.cpp), which calls back into Module.host; what the page shows
// around it (loading, failure, updates) is boot.js's. The page hands the game the events as
// they come (a key's name and repeat flag, a finger, how a pad's buttons stand); what they do
// in play is the game engine's to decide, as on the desktop.
"use strict";
(function () {
  // The module compiles while it downloads, from the moment the page runs: beside the WebGL
  // context's making and quorila.js's download and run, not after them, as Emscripten's loader
  // would have it.
  const compiled = compileModule("quorila.wasm");
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("game");
  const boot = window.quorilaBoot;
  // ?screen=WxH fixes the logical screen; ?seed=N the random source; ?live=0 leaves the game's
  // frames to window.quorila.run, so a browser session replays a headless one draw for draw.
  const fixedScreen = /^(\d+)x(\d+)$/.exec(params.get("screen") || "");
  const seed = /^\d+$/.test(params.get("seed") || "") ? params.get("seed") : "";
  const live = params.get("live") !== "0";
  // The canvas's device pixels a CSS pixel at most, unless ?dpr says otherwise (0: no cap).
  const DEFAULT_DPR_CAP = 0;
  const dprCap = /^\d+(\.\d+)?$/.test(params.get("dpr") || "") ? +params.get("dpr")
                                                                : DEFAULT_DPR_CAP;
  const PHASE = {touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3};

  let screen = [0, 0], frameTimes = [];
  let game = 0;  // the game quorila_start made, handed to every call
  let started = false, firstFrameAt = 0, lastTime = 0, mouseDown = false;
  let audio = null, nextSound = 1, noticed = false, played = 0;
  const buffers = new Map(), playing = new Set(), wanted = new Set();
  let pending = [];  // what waits for the first frame
  let readyResolve, readyReject;
  const ready = new Promise((resolve, reject) => { readyResolve = resolve; readyReject = reject; });
  // The page shows the failure itself; whoever awaits `ready` still hears of it.
  ready.catch(() => {});

  function fail(line, detail) {
    boot.fail(line, detail);
    readyReject(new Error(line));
  }

  function compileModule(url) {
    const module = window.WebAssembly ? compileStreaming(url)
                                      : Promise.reject(new Error("this browser has no WebAssembly"));
    // Handled where the module is instantiated, which may come after it failed.
    module.catch(() => {});
    return module;
  }

  function compileStreaming(url) {
    const whole = () => fetch(url, {credentials: "same-origin"}).then((response) => {
      if (!response.ok) throw new Error(url + ": HTTP " + response.status);
      return response.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes));
    // Streaming wants the server to call the file application/wasm; a host that does not still
    // gets the game, compiled once the whole file is in.
    return WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetch(url, {credentials: "same-origin"})).catch((e) => {
        if (e instanceof WebAssembly.CompileError) throw e;
        return whole();
      })
      : whole();
  }

  function canvasPixels() {
    const screenDpr = window.devicePixelRatio || 1;
    const dpr = dprCap > 0 ? Math.min(screenDpr, dprCap) : screenDpr;
    return [Math.max(1, Math.round(canvas.clientWidth * dpr)),
            Math.max(1, Math.round(canvas.clientHeight * dpr))];
  }

  function fit() {
    const [w, h] = canvasPixels();
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (started) {
      Module._quorila_resize(game, w, h);
      // The board's share of the canvas, as the game letterboxes it.
      const scale = Math.min(w / screen[0], h / screen[1]);
      boot.letterbox((w - screen[0] * scale) / 2 * canvas.clientWidth / w);
    }
  }

  // Canvas pixels (origin top-left) of a point given in CSS pixels of the viewport.
  function at(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * canvas.width / r.width, (clientY - r.top) * canvas.height / r.height];
  }

  function afterFirstFrame(job) {
    if (pending) pending.push(job);
    else job();
  }

  // --- sound: the plugin's calls, on Web Audio ---
  function context() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) audio = new Context();
    }
    return audio;
  }

  function unlockAudio() {
    // Browsers start sound only from a gesture; the first touch, click or key is one.
    const ctx = context();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }

  const host = {
    loadSound(path) {
      const id = nextSound++;
      wanted.add(id);
      // Nothing can be heard before the first frame: the audio context, the sound's download
      // (a file beside the page, where the game's file system would have it) and its decoding
      // wait.
      afterFirstFrame(() => {
        const ctx = context();
        if (!ctx || !wanted.has(id)) return;
        fetch(path.replace(/^\/+/, "")).then((response) => {
          if (!response.ok) throw new Error("HTTP " + response.status);
          return response.arrayBuffer();
        }).then((bytes) => ctx.decodeAudioData(bytes))
          .then((buffer) => { if (wanted.has(id)) buffers.set(id, buffer); })
          .catch((e) => console.warn("Quorila cannot load " + path + ": " + e));
      });
      return id;
    },
    unloadSound(id) {
      wanted.delete(id);
      buffers.delete(id);
    },
    playSound(id, volume) {
      const buffer = buffers.get(id);
      if (!buffer || !audio || audio.state !== "running") return;
      const source = audio.createBufferSource();
      const gain = audio.createGain();
      gain.gain.value = Math.min(Math.max(volume, 0), 1);
      source.buffer = buffer;
      source.connect(gain).connect(audio.destination);
      source.onended = () => playing.delete(source);
      playing.add(source);
      source.start();
      ++played;
    },
    allSounds(what) {  // 0 pause, 1 resume, 2 stop
      if (!audio) return;
      if (what === 0) audio.suspend();
      else if (what === 1) { if (!document.hidden) audio.resume(); }
      else { playing.forEach((s) => s.stop()); playing.clear(); }
    },
    // --- the activity: on the main menu the back key belongs to the browser again ---
    moveTaskToBack() {
      // Past the game's own entry and the page's: where the player came from.
      history.go(-2);
    },
    openUrl(url) {
      if (url.startsWith("mailto:")) location.href = url;
      else window.open(url, "_blank", "noopener");
    },
    // --- vibration: a phone's motor, else a gamepad's rumble ---
    canVibrate() {
      const phone = typeof navigator.vibrate === "function" &&
                    window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
      return phone || rumblePads().length > 0;
    },
    vibrate(ms, strength) {
      if (typeof navigator.vibrate === "function" && window.matchMedia &&
          window.matchMedia("(pointer: coarse)").matches)
        navigator.vibrate(ms);
      for (const actuator of rumblePads())
        actuator.playEffect("dual-rumble", {duration: ms, strongMagnitude: strength,
                                            weakMagnitude: strength}).catch(() => {});
    },
    notice(line, detail) {
      if (noticed) return;
      noticed = true;
      console.warn(detail || line);
      boot.say(line);
    },
  };

  function rumblePads() {
    const out = [];
    for (const pad of (navigator.getGamepads ? navigator.getGamepads() : []))
      if (pad && pad.connected && pad.vibrationActuator) out.push(pad.vibrationActuator);
    return out;
  }

  // --- input ---
  function touch(event) {
    event.preventDefault();
    unlockAudio();
    if (!started) return;
    for (const t of event.changedTouches)
      Module._quorila_finger(game, t.identifier, PHASE[event.type], ...at(t.clientX, t.clientY));
  }
  for (const type of Object.keys(PHASE)) canvas.addEventListener(type, touch, {passive: false});

  canvas.addEventListener("mousedown", (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    canvas.focus();
    unlockAudio();
    mouseDown = true;
    if (started) Module._quorila_mouse(game, 1, ...at(event.clientX, event.clientY));
  });
  window.addEventListener("mousemove", (event) => {
    if (started) Module._quorila_mouse(game, 2, ...at(event.clientX, event.clientY));
  });
  window.addEventListener("mouseup", (event) => {
    if (event.button !== 0 || !mouseDown) return;
    mouseDown = false;
    if (started) Module._quorila_mouse(game, 0, ...at(event.clientX, event.clientY));
  });
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"])
    canvas.addEventListener(type, (event) => event.preventDefault());

  // Keys by the browser's names; the game answers whether it plays by the key, and only then is
  // the key kept from the browser (Tab would move the page's focus, Space scroll it).
  window.addEventListener("keydown", (event) => {
    unlockAudio();
    // Ctrl+Z is the Undo key some keyboards have.
    const undo = event.ctrlKey && !event.altKey && !event.metaKey &&
                 (event.key === "z" || event.key === "Z");
    if (!started || (!undo && (event.ctrlKey || event.altKey || event.metaKey))) return;
    const taken = Module.ccall("quorila_key", "number", ["number", "string", "number", "number"],
                               [game, undo ? "Undo" : event.key, event.shiftKey ? 1 : 0,
                                event.repeat ? 1 : 0]);
    if (taken) event.preventDefault();
  });

  // Gamepads in the browser's standard mapping, whose numbering the game's buttons share. The
  // browser only tells how the buttons stand, so they are read once a frame and handed on as
  // they stand; a pad that is gone is said to be. Nothing is read before the browser says a pad
  // has come, nor once the last one has gone and been said to be gone.
  const pads = new Map();  // a pad's index: its buttons as last handed on
  let padsWatched = false;
  // Listened for only once the game shows: the first gamepad listener wakes the browser's
  // gamepad service, milliseconds on the page's thread, and no press could reach the game
  // before then; a pad already there is told of as it would have been.
  afterFirstFrame(() => {
    window.addEventListener("gamepadconnected", () => { padsWatched = true; });
    for (const type of ["gamepadconnected", "gamepaddisconnected"])
      window.addEventListener(type, wake, {capture: true, passive: true});
  });
  function readGamepads() {
    const seen = new Set();
    for (const pad of (navigator.getGamepads ? navigator.getGamepads() : [])) {
      if (!pad || !pad.connected || pad.mapping !== "standard") continue;
      seen.add(pad.index);
      let held = 0;
      pad.buttons.forEach((button, i) => { if (button.pressed && i < 31) held |= 1 << i; });
      if (pads.get(pad.index) === held) continue;
      if (held & ~(pads.get(pad.index) || 0)) unlockAudio();
      pads.set(pad.index, held);
      Module._quorila_pad(game, pad.index, held);
    }
    for (const index of [...pads.keys()]) {
      if (seen.has(index)) continue;
      pads.delete(index);
      Module._quorila_pad(game, index, -1);
    }
    padsWatched = pads.size > 0;
  }

  // The phone's back button: the game owns one history entry above the page's, so going back
  // lands on the page's and is the game's back key; the entry is put back for the next press.
  // A reload keeps the entries it finds, so going back twice still leaves the page.
  if (!history.state || history.state.quorila !== "game") {
    history.replaceState({quorila: "page"}, "");
    history.pushState({quorila: "game"}, "");
  }
  window.addEventListener("popstate", (event) => {
    if (!started || !event.state || event.state.quorila !== "page") return;
    history.pushState({quorila: "game"}, "");
    Module._quorila_back(game);
  });

  // --- lifecycle: hidden is the application pause ---
  function visibility(hidden) {
    if (!started) return;
    Module._quorila_pause(game, hidden ? 1 : 0);
    if (audio) hidden ? audio.suspend() : unlockAudio();
    if (!hidden) lastTime = 0;
  }
  document.addEventListener("visibilitychange", () => visibility(document.hidden));
  window.addEventListener("pagehide", () => visibility(true));
  window.addEventListener("pageshow", (event) => { if (event.persisted) visibility(false); });
  window.addEventListener("resize", fit);
  // Browsers start sound only in a gesture, and some count a finger's lifting as one but not its
  // landing, so the end of every press tries again.
  for (const type of ["touchend", "mouseup", "keyup"])
    window.addEventListener(type, unlockAudio, {capture: true, passive: true});
  // A lost WebGL context comes back only when the loss is taken as expected.
  canvas.addEventListener("webglcontextlost", (event) => event.preventDefault());
  canvas.addEventListener("webglcontextrestored", () => {
    if (started) Module._quorila_context_restored(game);
  });
  // Watched only once the game shows: until then the resize listener and the start's own fit
  // size the canvas, and the first observation, which comes at once, catches any change since.
  afterFirstFrame(() => new ResizeObserver(() => {
    fit();
    wake();
  }).observe(canvas));

  // --- the frames ---
  // The game runs a frame on every animation frame while something moves or the player acts. A
  // still screen is run by a timer instead, at a lower rate: an animation frame costs the
  // browser its rendering steps even when nothing is drawn, several times the game's own frame.
  // The timer keeps the level clock counting (its tick shows within the timer's period) and any
  // input, or the screen moving by itself, brings the animation frames back. A pad is read on
  // every animation frame, as it tells of no press.
  const STILL_PERIOD_MS = 50;  // well below the longest frame time the game takes whole
  const STILL_AFTER = 10;      // animation frames in a row that draw nothing make a still screen
  let still = false, quiet = 0, drewBefore = false, timer = 0, framesRun = 0;

  function schedule() {
    if (still && !document.hidden) {
      timer = setTimeout(() => {
        timer = 0;
        frame(performance.now());
      }, STILL_PERIOD_MS);
    } else {
      requestAnimationFrame(frame);
    }
  }

  function wake() {
    still = false;
    quiet = 0;
    if (!timer) return;
    clearTimeout(timer);
    timer = 0;
    requestAnimationFrame(frame);
  }
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel", "mousedown",
                      "mousemove", "mouseup", "keydown", "popstate", "pageshow",
                      "visibilitychange"])
    window.addEventListener(type, wake, {capture: true, passive: true});
  canvas.addEventListener("webglcontextrestored", wake);

  // The first frame is run straight from the start, with no time of its own.
  function frame(time = performance.now()) {
    // The timer's clock and the animation frames' may disagree by a little at a change.
    const dt = lastTime ? Math.max(0, time - lastTime) / 1000 : 1 / 60;
    lastTime = Math.max(lastTime, time);
    if (padsWatched) readGamepads();
    const begin = performance.now();
    const drew = Module._quorila_frame(game, dt, live ? 1 : 0);
    ++framesRun;
    frameTimes.push(performance.now() - begin);
    if (frameTimes.length > 600) frameTimes.splice(0, frameTimes.length - 600);
    if (drew && !firstFrameAt) {
      firstFrameAt = performance.now();
      // Where the start-up measure (bench/web/measure.mjs) splits the wait.
      performance.measure("quorila-first-frame", {start: begin, end: firstFrameAt});
      boot.shown();
      const jobs = pending;
      pending = null;
      setTimeout(() => jobs.forEach((job) => job()));
    }
    // A still screen that draws once (the clock's tick) stays still; two frames in a row that
    // draw are something moving.
    const moving = drew && drewBefore;
    drewBefore = drew;
    quiet = drew ? 0 : quiet + 1;
    still = !padsWatched && (still ? !moving : quiet >= STILL_AFTER);
    schedule();
  }

  function start() {
    const begin = performance.now();
    fit();
    let [w, h] = fixedScreen ? [+fixedScreen[1], +fixedScreen[2]] : [canvas.width, canvas.height];
    // The game is made for a phone held upright: a wider page shows it letterboxed.
    if (!fixedScreen && w > h) w = Math.round(h * 9 / 16);
    // ?lang=CODE chooses a language for this visit; otherwise the browser's, then the setting's.
    const languages = (navigator.languages || [navigator.language || ""]).join(",");
    game = Module.ccall("quorila_start", "number",
                        ["number", "number", "string", "string", "string"],
                        [w, h, seed, params.get("lang") || "", languages]);
    performance.measure("quorila-start", {start: begin, end: performance.now()});
    const failure = Module.ccall("quorila_failure", "string", ["number"], [game]);
    if (failure) {
      Module._quorila_end(game);
      game = 0;
      fail(failure);
      return;
    }
    started = true;
    screen = [w, h];
    fit();
    readyResolve();
    // The first frame drawn now, shown at the browser's next frame, not drawn only then; its
    // time step is the loop's first (no time before it).
    frame();
  }

  // Making the WebGL context takes a while; made now, it is ready, while the module still
  // downloads and compiles, for the module's own call (app/web_main.cpp asks for these same
  // attributes, and a canvas gives a second call the context it has).
  fit();
  canvas.getContext("webgl2", {alpha: false, antialias: false, depth: false, stencil: false,
                               premultipliedAlpha: false});
  // The game's store is the origin's local storage, whose first use waits on the browser while
  // it reads the origin's entries in; asked for now, that wait falls while the module is still
  // on its way, not in the game's start. (A browser that refuses the storage tells the game
  // itself.)
  try {
    void window.localStorage.length;
  } catch (e) {
    // The store reports it.
  }

  window.Module = {
    canvas,
    host,
    onRuntimeInitialized: start,
    // The loader's imports for the module compiled above.
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance))
        .catch((e) => fail("Quorila cannot start in this browser.", "Quorila: " + e));
      return {};
    },
    // A module that cannot be fetched or compiled (an engine without WebAssembly's exceptions,
    // a truncated download) ends here, not in a page left blank.
    onAbort: (what) => fail("Quorila cannot start in this browser.", "Quorila: " + what),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  window.quorila = {
    ready,
    // Runs headless-runner script lines against the live game; returns its snapshot, or throws
    // the runner's one-line message.
    run(script) {
      if (!started) throw new Error("Quorila has not started");
      // On the heap, where a script of any length fits; anything but a string goes as null,
      // and one over the limit is not copied at all. The game gives the one-line refusals.
      let text = 0, size = -1;
      if (typeof script === "string") {
        size = Module.lengthBytesUTF8(script);
        if (size <= Module._quorila_run_limit()) {
          text = Module._malloc(size + 1);
          Module.stringToUTF8(script, text, size + 1);
        }
      }
      let answer;
      try {
        answer = JSON.parse(Module.ccall("quorila_run", "string", ["number", "number", "number"],
                                         [game, text, size]));
      } finally {
        if (text) Module._free(text);
      }
      Module._quorila_frame(game, 0, 0);
      if (answer.status !== 0) throw new Error(answer.error);
      return answer.snapshot;
    },
    get firstFrameAt() { return firstFrameAt; },
    // The game the page started, which every call into the module takes (for measuring tools
    // that drive the module's frames themselves).
    get game() { return game; },
    // The game's logical screen in pixels: the page's size in device pixels at start, or ?screen.
    get screen() { return screen.slice(); },
    // The CPU time of the last frames in milliseconds (the game's frame, its draw list and its
    // drawing), for measuring.
    frameTimes: () => frameTimes.slice(),
    // The frames the page has run the game, for measuring how often it does.
    get framesRun() { return framesRun; },
    // The sound plugin's side: the audio context's state, sounds decoded, sounds started.
    get audio() { return {state: audio ? audio.state : "none", loaded: buffers.size, played}; },
  };

  // The loader (asked for by the page's head) runs now, with Module set up for it. Without
  // WebAssembly it would only fail on its first line: the page says why at once instead.
  if (window.WebAssembly) {
    const loader = document.createElement("script");
    loader.src = "quorila.js";
    loader.onerror = () => fail("Quorila cannot start in this browser.",
                                "Quorila: quorila.js could not be loaded");
    document.body.appendChild(loader);
  } else {
    compiled.catch((e) => fail("Quorila cannot start in this browser.", "Quorila: " + e));
  }

  // An update waits for the intro or the main menu.
  boot.canRestart = () => {
    if (!started) return true;
    const game = window.quorila.run("").game;
    return game.state === 9 || game.activeMenu === "mMain";
  };
})();
