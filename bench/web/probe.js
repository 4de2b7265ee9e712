// What the benchmark puts into the page before its own scripts run: the time of each console line the
// game prints (from navigation, on the page's own clock), the heap's size when the first game ends,
// the start of every frame the browser shows (a requestAnimationFrame loop of its own), and which
// drawing contexts the game asked of its canvas (a 2d one is a CPU picture copied in; webgl draws).
"use strict";

/** Runs in the page (serialised by playwright): keeps its findings in `window.pippaloBench`. */
function pageProbe() {
  const bench = { lines: [], frames: [], heapAtGameEnd: 0, contexts: [] };
  window.pippaloBench = bench;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = getContext.call(this, kind, ...rest);
    const what = kind + (context ? "" : " (refused)");
    if (this.id === "canvas" && !bench.contexts.includes(what)) bench.contexts.push(what);
    return context;
  };
  const heap = () => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0);
  const log = console.log;
  console.log = function (...args) {
    const line = args.join(" ");
    const t = performance.now();
    // The heap only grows, so its length when the first game is over is its peak through that game.
    if (!bench.heapAtGameEnd && /^autoplay: (game 1 over|the run ended during game 1)/.test(line))
      bench.heapAtGameEnd = heap();
    if (bench.lines.length < 2000) bench.lines.push([t, line]);
    return log.apply(this, args);
  };
  const tick = (t) => {
    bench.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

/** The page's counters now: frames shown so far, the game's own frame count, the heap's size. */
function pageCounters() {
  const b = window.pippaloBench;
  return {
    now: performance.now(),
    shown: b.frames.length,
    // The emscripten main loop's count of the game's frames (a global of the runtime's script).
    game: typeof Browser === "object" && Browser.mainLoop ? Browser.mainLoop.currentFrameNumber : -1,
    heap: window.Module && Module.HEAP8 ? Module.HEAP8.length : 0,
    heapAtGameEnd: b.heapAtGameEnd,
    contexts: b.contexts,
  };
}

/** The start times of the frames shown from index `from` on. */
function pageFrames(from) {
  return window.pippaloBench.frames.slice(from);
}

/** The console lines the probe kept, with their times, and what the page says if it gave up. */
function pageLines() {
  const retry = document.getElementById("retry"), message = document.getElementById("message");
  const failure = retry && !retry.hidden && message ? message.textContent : null;
  return { lines: window.pippaloBench.lines, failure };
}

/** What WebGL this browser gives a page: its version and the renderer behind it, or null. */
function pageWebGl() {
  const out = {};
  for (const kind of ["webgl2", "webgl"]) {
    const gl = document.createElement("canvas").getContext(kind);
    if (!gl) {
      out[kind] = null;
      continue;
    }
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    out[kind] = gl.getParameter(gl.VERSION) + " on " +
      (info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
  }
  return out;
}

module.exports = { pageProbe, pageCounters, pageFrames, pageLines, pageWebGl };
