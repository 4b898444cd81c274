// What the page shows before and around the game, none of which needs the WebAssembly: the
// loading picture until the first frame, the message when the game cannot start, the line in
// the letterbox of a phone held sideways, and taking a new version of the bundle without ever
// breaking into a level. page.js calls in through window.quorilaBoot.
"use strict";
(function () {
  const loading = document.getElementById("loading");
  const failure = document.getElementById("failure");
  const upright = document.getElementById("upright");
  const notice = document.getElementById("notice");
  const UPDATED = "quorila.updated";
  let failed = false, canRestart = () => false;
  // A quick start shows the loading picture still; only one that takes a while lights its cells
  // in turn (page.css), from this long after the navigation.
  const WAITING_AFTER_MS = 700;
  const slowStart = setTimeout(() => loading.classList.add("waiting"),
                             Math.max(0, WAITING_AFTER_MS - performance.now()));
  // The first frame shown, or the game given up: what may wait for the start waits for this.
  let settle;
  const settled = new Promise((resolve) => { settle = resolve; });

  function say(text) {
    notice.textContent = text;
    notice.style.display = "block";
  }

  // What waits for the first frame, or the failure, to be on the screen: after the browser's
  // next frame has shown it.
  function afterShown(job) {
    settled.then(() => requestAnimationFrame(() => setTimeout(job)));
  }

  // A copy that cannot start is no copy worth keeping: the retry fetches the game afresh.
  document.getElementById("retry").addEventListener("click", () => {
    const container = navigator.serviceWorker;
    const unregister = (all) => Promise.all(all.map((r) => r.unregister()));
    const forget = Promise.all([
      container ? container.getRegistrations().then(unregister) : null,
      window.caches ? caches.keys().then((keys) => Promise.all(
        keys.filter((k) => k.startsWith("quorila-")).map((k) => caches.delete(k)))) : null,
    ]);
    forget.catch(() => {}).then(() => location.reload());
  });

  // Emscripten's abort throws as well, into a promise nobody awaits: once the page has said why,
  // that is no news.
  window.addEventListener("unhandledrejection", (event) => {
    const reason = event.reason;
    if (failed && reason && /^Aborted\(/.test(String(reason.message))) event.preventDefault();
  });

  // The updated page says so once, after the reload that brought it, and only once the game is
  // on the screen: the page's first look at session storage waits on the browser, which the start
  // need not. Anything the game itself has said meanwhile stands.
  afterShown(() => {
    try {
      if (!sessionStorage.getItem(UPDATED)) return;
      sessionStorage.removeItem(UPDATED);
    } catch (e) {
      return;  // without session storage the update is simply not announced
    }
    const line = "Quorila has been updated.";
    if (notice.style.display === "block") return;
    say(line);
    // For a few seconds of the game, unless something more lasting is said meanwhile.
    if (!failed) setTimeout(() => {
      if (notice.textContent === line) notice.style.display = "none";
    }, 5000);
  });

  // A phone on its side: the board stays upright in the middle, and the strip beside it says
  // why. `side` is the letterbox's width left of the board, in CSS pixels.
  function letterbox(side) {
    const coarse = window.matchMedia && matchMedia("(pointer: coarse)").matches;
    const show = !failed && coarse && innerWidth > innerHeight && side >= 96;
    upright.style.width = side + "px";
    upright.classList.toggle("shown", show);
  }

  window.quorilaBoot = {
    say,
    letterbox,
    // The game drew its first frame: the page's own picture gives way.
    shown() {
      clearTimeout(slowStart);
      loading.hidden = true;
      settle();
    },
    // The game cannot start: one line to the player, the whole story in the console.
    fail(line, detail) {
      if (failed) return;
      failed = true;
      console.error(detail || line);
      clearTimeout(slowStart);
      loading.hidden = true;
      upright.classList.remove("shown");
      document.getElementById("failure-text").textContent = line;
      failure.hidden = false;
      settle();
    },
    // page.js tells when a reload would lose nothing the player is doing.
    set canRestart(f) { canRestart = f; },
  };

  // --- offline and updates ---
  // The service worker keeps one version of the bundle. A new one is taken over by the worker
  // as soon as it is cached; this page then still runs the old one, so it reloads itself at the
  // first moment nothing is lost by it (the intro or the main menu, never a level in play).
  if (!("serviceWorker" in navigator) || !location.protocol.startsWith("http")) return;
  const container = navigator.serviceWorker;
  let controlled = !!container.controller, waiting = null;
  container.addEventListener("controllerchange", () => {
    // The first visit's worker taking this page is no update; any later one is.
    if (!controlled) {
      controlled = true;
      return;
    }
    if (waiting) return;
    waiting = setInterval(() => {
      if (!failed && !canRestart()) return;
      clearInterval(waiting);
      try {
        sessionStorage.setItem(UPDATED, "1");
      } catch (e) {
        // Reloaded all the same, only without the line.
      }
      location.reload();
    }, 250);
  });
  // The worker's first install fetches the whole bundle again, and even a returning page's check
  // for a new worker is work on the page's thread: neither may hold back the first frame.
  const loaded = new Promise((resolve) => window.addEventListener("load", resolve));
  Promise.all([loaded, settled]).then(() => {
    container.register("sw.js").then((registration) => {
      // A page kept open for days looks for a new version whenever it comes back to the front.
      document.addEventListener("visibilitychange", () => {
        if (!document.hidden) registration.update().catch(() => {});
      });
    }).catch((e) => console.warn("Quorila offline: " + e));
  });
})();
