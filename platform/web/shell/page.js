// The page around the game: the canvas in device pixels, touch, mouse, keys, gamepads and the
// back key, the page's visibility as the application pause, Web Audio for the sound plugin,
// links, and the headless runner's script interface as window.quorila. The game itself is
// quorila.js/.wasm (app/web_main.cpp), which calls back into Module.host; what the page shows
// around it (loading, failure, updates) is boot.js's.
"use strict";
(function () {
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
  const PHASE = {touchstart: 0, touchmove: 1, touchend: 3, touchcancel: 4};

  let screen = [0, 0], frameTimes = [];
  let started = false, firstFrameAt = 0, lastTime = 0, touchId = null, mouseDown = false;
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
      Module._quorila_resize(w, h);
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
      // Nothing can be heard before the first frame: the audio context and the decoding wait.
      afterFirstFrame(() => {
        const ctx = context();
        if (!ctx || !wanted.has(id)) return;
        try {
          const bytes = FS.readFile(path);
          ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
            .then((buffer) => { if (wanted.has(id)) buffers.set(id, buffer); })
            .catch((e) => console.warn("Quorila cannot decode " + path + ": " + e));
        } catch (e) {
          console.warn("Quorila cannot read " + path + ": " + e);
        }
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
    for (const t of event.changedTouches) {
      if (event.type === "touchstart" && touchId === null) touchId = t.identifier;
      if (t.identifier !== touchId) continue;
      const [x, y] = at(t.clientX, t.clientY);
      Module._quorila_touch(PHASE[event.type], x, y);
      if (event.type === "touchend" || event.type === "touchcancel") touchId = null;
    }
  }
  for (const type of Object.keys(PHASE)) canvas.addEventListener(type, touch, {passive: false});

  canvas.addEventListener("mousedown", (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    canvas.focus();
    unlockAudio();
    mouseDown = true;
    if (started) Module._quorila_mouse(1, ...at(event.clientX, event.clientY));
  });
  window.addEventListener("mousemove", (event) => {
    if (started) Module._quorila_mouse(2, ...at(event.clientX, event.clientY));
  });
  window.addEventListener("mouseup", (event) => {
    if (event.button !== 0 || !mouseDown) return;
    mouseDown = false;
    if (started) Module._quorila_mouse(0, ...at(event.clientX, event.clientY));
  });
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"])
    canvas.addEventListener(type, (event) => event.preventDefault());

  // Play by keys, as engine::Key counts them; Escape is the back key. Ctrl+Z, Backspace or U
  // take a turn back, H shows a hint.
  const KEYS = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Tab: 4, Enter: 6, " ": 7,
                q: 8, Q: 8, e: 9, E: 9, u: 10, U: 10, Backspace: 10, h: 11, H: 11};
  const BACKTAB = 5, UNDO = 10;
  window.addEventListener("keydown", (event) => {
    unlockAudio();
    if (started && event.ctrlKey && !event.altKey && !event.metaKey &&
        (event.key === "z" || event.key === "Z")) {
      event.preventDefault();
      if (!event.repeat) Module._quorila_key(UNDO);
      return;
    }
    if (!started || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === "Escape") {
      event.preventDefault();
      if (!event.repeat) Module._quorila_back();
      return;
    }
    if (!(event.key in KEYS)) return;
    event.preventDefault();
    const key = event.key === "Tab" && event.shiftKey ? BACKTAB : KEYS[event.key];
    // A held arrow or Tab walks on; every other key acts once a press.
    if (!event.repeat || key <= BACKTAB) Module._quorila_key(key);
  });

  // Gamepads, in the browser's standard mapping, play as they do on the desktop: the d-pad for
  // the arrows, the shoulders for Q and E, A for Enter, B for the back key, Y to take a turn back
  // and X for a hint. The browser only
  // tells how the buttons stand, so they are read once a frame and a press is a button that was
  // up the frame before. A held d-pad walks on as a held arrow does: the first step at once,
  // the next after a pause long enough for a single press, then steadily.
  const PAD_KEYS = new Map([[12, 2], [13, 3], [14, 0], [15, 1], [4, 8], [5, 9], [0, 6], [3, 10],
                            [2, 11]]);
  const PAD_BACK = 1, PAD_WALKS = new Set([12, 13, 14, 15]);
  const PAD_REPEAT_DELAY = 400, PAD_REPEAT_INTERVAL = 100;
  const pads = new Map();  // a pad's index: the buttons it held last frame, the d-pad walking
  function readGamepads(now) {
    const seen = new Set();
    for (const pad of (navigator.getGamepads ? navigator.getGamepads() : [])) {
      if (!pad || !pad.connected || pad.mapping !== "standard") continue;
      seen.add(pad.index);
      let state = pads.get(pad.index);
      if (!state) pads.set(pad.index, state = {held: new Set(), walk: null});
      pad.buttons.forEach((button, i) => {
        const down = button.pressed;
        if (down === state.held.has(i)) return;
        if (!down) {
          state.held.delete(i);
          if (state.walk && state.walk.button === i) state.walk = null;
          return;
        }
        state.held.add(i);
        unlockAudio();
        if (i === PAD_BACK) {
          Module._quorila_back();
        } else if (PAD_KEYS.has(i)) {
          Module._quorila_key(PAD_KEYS.get(i));
          if (PAD_WALKS.has(i))
            state.walk = {button: i, key: PAD_KEYS.get(i), next: now + PAD_REPEAT_DELAY};
        }
      });
      // One step a frame at most; a late frame does not make up the steps it missed.
      if (state.walk && now >= state.walk.next) {
        Module._quorila_key(state.walk.key);
        state.walk.next = now + PAD_REPEAT_INTERVAL;
      }
    }
    // A pad pulled out lets go of everything.
    for (const index of [...pads.keys()]) if (!seen.has(index)) pads.delete(index);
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
    Module._quorila_back();
  });

  // --- lifecycle: hidden is the application pause ---
  function visibility(hidden) {
    if (!started) return;
    Module._quorila_pause(hidden ? 1 : 0);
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
    if (started) Module._quorila_context_restored();
  });
  new ResizeObserver(fit).observe(canvas);

  function frame(time) {
    const dt = lastTime ? (time - lastTime) / 1000 : 1 / 60;
    lastTime = time;
    readGamepads(time);
    const begin = performance.now();
    const drew = Module._quorila_frame(dt, live ? 1 : 0);
    frameTimes.push(performance.now() - begin);
    if (frameTimes.length > 600) frameTimes.splice(0, frameTimes.length - 600);
    if (drew && !firstFrameAt) {
      firstFrameAt = performance.now();
      performance.mark("quorila-first-frame");
      boot.shown();
      const jobs = pending;
      pending = null;
      setTimeout(() => jobs.forEach((job) => job()));
    }
    requestAnimationFrame(frame);
  }

  function start() {
    fit();
    let [w, h] = fixedScreen ? [+fixedScreen[1], +fixedScreen[2]] : [canvas.width, canvas.height];
    // The game is made for a phone held upright: a wider page shows it letterboxed.
    if (!fixedScreen && w > h) w = Math.round(h * 9 / 16);
    const failure = Module.ccall("quorila_start", "string", ["number", "number", "string"],
                                 [w, h, seed]);
    if (failure) {
      fail(failure);
      return;
    }
    started = true;
    screen = [w, h];
    fit();
    requestAnimationFrame(frame);
    readyResolve();
  }

  // Making the WebGL context takes a while; made now, it is ready, while the module still
  // downloads and compiles, for the module's own call (app/web_main.cpp asks for these same
  // attributes, and a canvas gives a second call the context it has).
  fit();
  canvas.getContext("webgl2", {alpha: false, antialias: false, depth: false, stencil: false,
                               premultipliedAlpha: false});

  window.Module = {
    canvas,
    host,
    onRuntimeInitialized: start,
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
        answer = JSON.parse(Module.ccall("quorila_run", "string", ["number", "number"],
                                         [text, size]));
      } finally {
        if (text) Module._free(text);
      }
      Module._quorila_frame(0, 0);
      if (answer.status !== 0) throw new Error(answer.error);
      return answer.snapshot;
    },
    get firstFrameAt() { return firstFrameAt; },
    // The game's logical screen in pixels: the page's size in device pixels at start, or ?screen.
    get screen() { return screen.slice(); },
    // The CPU time of the last frames in milliseconds (the game's frame, its draw list and its
    // drawing), for measuring.
    frameTimes: () => frameTimes.slice(),
    // The sound plugin's side: the audio context's state, sounds decoded, sounds started.
    get audio() { return {state: audio ? audio.state : "none", loaded: buffers.size, played}; },
  };

  // An update waits for the intro or the main menu.
  boot.canRestart = () => {
    if (!started) return true;
    const game = window.quorila.run("").game;
    return game.state === 9 || game.activeMenu === "mMain";
  };
})();
