#!/usr/bin/env node
// The browser build on a phone (390x844 CSS pixels, a pixel ratio of 3, touch) in Debian's headless
// chromium, with the demo player playing, once with each renderer: frames shown a second, the worst
// frame interval and the main thread's busy share over 20 s of a game with the CPU slowed 4x, the time
// from navigation to the title's first frame, the download gzipped, and the wasm heap's peak through a
// whole game. Each renderer also runs unthrottled, as the baseline of its throttled run; that run plays
// its game to the end for the heap's peak. A figure that misses its goal is printed MISSED; the exit
// code is 1 only when the bench itself fails (the page did not start, no frames were counted, the
// game did not end).
//   node bench/web/bench.js --dist DIR [--seconds N] [--rate N] [--only engine|sdl]
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { launchChromium, phone } = require("../../tests/web/browser.js");
const { serve } = require("../../tools/web/serve.js");
const probe = require("./probe.js");

const MB = 1e6, MiB = 1024 * 1024;
const LOGO_S = 3.2; // the logo stays this long before the title, whatever the machine
const GOALS = { fps: 59, worstMs: 34, busy: 0.35, titleS: LOGO_S + 1, totalGz: 8 * MB, wasmGz: 2 * MB, heap: 128 * MiB };
const RENDERERS = ["engine", "sdl"];

class BenchFailure extends Error {}

function parseArgs(argv) {
  const o = { dist: null, seconds: 20, rate: 4, only: null };
  for (let i = 2; i < argv.length; ++i) {
    const a = argv[i], v = argv[i + 1];
    if (a === "--dist" && v) o.dist = path.resolve(v);
    else if (a === "--seconds" && /^\d+$/.test(v || "") && Number(v) >= 1 && Number(v) <= 600) o.seconds = Number(v);
    else if (a === "--rate" && /^\d+(\.\d+)?$/.test(v || "") && Number(v) >= 1 && Number(v) <= 20) o.rate = Number(v);
    else if (a === "--only" && RENDERERS.includes(v)) o.only = v;
    else usage("bad option " + JSON.stringify(a) + (v === undefined ? "" : " " + JSON.stringify(v)));
    ++i;
  }
  if (!o.dist) usage("--dist DIR is needed");
  if (!fs.existsSync(path.join(o.dist, "index.html")) || !fs.existsSync(path.join(o.dist, "pippalo.wasm")))
    usage(o.dist + " holds no built page (index.html, pippalo.wasm): build it with 'make web' first");
  return o;
}

function usage(what) {
  console.error("bench.js: " + what + "\nusage: node bench/web/bench.js --dist DIR [--seconds 1..600] " +
    "[--rate 1..20, the CPU slowdown, default 4] [--only engine|sdl]");
  process.exit(2);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Waits for a console line the page's probe kept; returns [ms since navigation, line]. */
async function waitLine(page, pattern, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const { lines, failure } = await page.evaluate(probe.pageLines);
    const hit = lines.find(([, l]) => pattern.test(l));
    if (hit) return hit;
    if (failure) throw new BenchFailure(what + ": the page says: " + failure);
    if (Date.now() > end)
      throw new BenchFailure(what + ": no console line matched " + pattern + " within " + ms / 1000 + " s; the last lines:\n  " +
        lines.slice(-12).map(([, l]) => l).join("\n  "));
    await sleep(250);
  }
}

async function taskMetrics(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  const get = (n) => (metrics.find((m) => m.name === n) || { value: NaN }).value;
  return { task: get("TaskDuration"), at: get("Timestamp") };
}

/**
 * One page of the game with the demo player, the CPU slowed `rate` times: the start-up, then
 * `seconds` of its game, then (if `wholeGame`) on to the game's end. Returns its figures and the
 * paths the server was asked for.
 */
async function runPage(browser, base, server, renderer, rate, seconds, wholeGame) {
  const context = await browser.newContext(phone(false));
  const fetched = new Set();
  const onRequest = (req) => fetched.add(new URL(req.url, "http://x").pathname);
  server.on("request", onRequest);
  const errors = [];
  try {
    await context.addInitScript(probe.pageProbe);
    const page = await context.newPage();
    page.on("pageerror", (e) => errors.push("page error: " + e.message));
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    const what = renderer + " at " + rate + "x";
    await page.goto(base + "?autoplay&renderer=" + renderer);

    const started = await waitLine(page, /^renderer: /, 120000, what + ": the page did not start");
    const title = await waitLine(page, /JNI_TRACKERSCREEN "BeginScene"/, 60000, what + ": the title never came");
    const game = await waitLine(page, /JNI_TRACKERSCREEN "mainScene"/, 120000, what + ": the demo player's game never began");

    const c0 = await page.evaluate(probe.pageCounters), m0 = await taskMetrics(cdp);
    await sleep(seconds * 1000);
    const c1 = await page.evaluate(probe.pageCounters), m1 = await taskMetrics(cdp);
    // The frame before the window starts its first interval.
    const times = await page.evaluate(probe.pageFrames, Math.max(0, c0.shown - 1));
    const inWindow = times.slice(0, c1.shown - c0.shown + (c0.shown > 0 ? 1 : 0));
    const wall = (c1.now - c0.now) / 1000;
    const shown = c1.shown - c0.shown, gameFrames = c0.game >= 0 ? c1.game - c0.game : -1;
    if (shown <= 0) throw new BenchFailure(what + ": no frames were shown in " + seconds + " s of the game");
    if (gameFrames === 0) throw new BenchFailure(what + ": the game ran no frames in " + seconds + " s (it stopped?)\n  " + errors.join("\n  "));
    let worst = 0, worstAt = 0, over = 0;
    for (let i = 1; i < inWindow.length; ++i) {
      const d = inWindow[i] - inWindow[i - 1];
      if (d > worst) [worst, worstAt] = [d, (inWindow[i] - c0.now) / 1000];
      if (d > GOALS.worstMs) ++over;
    }

    let heap = c1.heap, heapWhole = false;
    if (wholeGame) {
      const end = Date.now() + 900000;
      for (;;) {
        const c = await page.evaluate(probe.pageCounters);
        if (c.heapAtGameEnd) {
          heap = c.heapAtGameEnd;
          heapWhole = true;
          break;
        }
        if (Date.now() > end) throw new BenchFailure(what + ": the demo player's first game did not end within 15 minutes");
        await sleep(1000);
      }
    }
    const { lines } = await page.evaluate(probe.pageLines);
    const result = (lines.find(([, l]) => /^autoplay: game 1 over/.test(l)) || [0, ""])[1];
    return {
      renderer, rate, drawnBy: started[1].slice("renderer: ".length), contexts: c1.contexts,
      startS: started[0] / 1000, titleS: title[0] / 1000, gameS: game[0] / 1000,
      fps: shown / wall, gameFps: gameFrames >= 0 ? gameFrames / wall : NaN, worstMs: worst, worstAt, over,
      busy: (m1.task - m0.task) / (m1.at - m0.at), heap, heapWhole, result,
      errors, fetched: [...fetched],
    };
  } finally {
    server.off("request", onRequest);
    await context.close();
  }
}

/** gzip -9 of each file the page fetched from the build, once each ("./" is index.html). */
function transfer(dist, fetched) {
  const files = [];
  const names = new Set(fetched.map((p) => (p.endsWith("/") ? p + "index.html" : p)));
  for (const name of names) {
    const file = path.join(dist, path.normalize(name));
    if (!file.startsWith(dist + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    files.push({ name: name.slice(1), raw: bytes.length, gz: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  files.sort((a, b) => b.gz - a.gz);
  return files;
}

// Printing: each figure with its goal, ok or MISSED, and its ratio against the unthrottled run.
const fmt = {
  fps: (v) => v.toFixed(1),
  ms: (v) => v.toFixed(1) + " ms",
  pct: (v) => (100 * v).toFixed(1) + " %",
  s: (v) => v.toFixed(2) + " s",
  mib: (v) => (v / MiB).toFixed(1) + " MiB",
  mb: (v) => (v / MB).toFixed(2) + " MB",
};
const verdict = (met) => (met ? "ok" : "MISSED");
const ratio = (a, b) => (b > 0 && isFinite(a / b) ? "  x" + (a / b).toFixed(2) : "");

function printTable(rows, columns) {
  const widths = [0, 0, ...columns.map(() => 0)];
  for (const r of rows) r.forEach((c, i) => (widths[i] = Math.max(widths[i], String(c).length)));
  for (const r of rows) console.log(r.map((c, i) => String(c).padEnd(widths[i])).join("   ").trimEnd());
}

async function main() {
  const o = parseArgs(process.argv);
  const renderers = o.only ? [o.only] : RENDERERS;
  const server = await serve(o.dist, 0);
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const browser = await launchChromium();
  const runs = {};
  try {
    const blank = await browser.newContext(phone(false));
    const page = await blank.newPage();
    await page.goto(base + "manifest.webmanifest");
    const gl = await page.evaluate(probe.pageWebGl);
    await blank.close();
    console.log("bench_web: the page in chromium " + browser.version() + " (headless, --disable-gpu), as a phone: " +
      "390x844 CSS pixels, pixel ratio 3, touch; the CPU slowed " + o.rate + "x through CDP");
    console.log("WebGL in a page here: webgl2 " + (gl.webgl2 || "missing") + "; webgl " + (gl.webgl || "missing"));
    console.log("Frames: counted by a requestAnimationFrame loop of the bench's own (the frames the browser shows), " +
      "and the game's own count (emscripten's main loop) beside them; busy: CDP TaskDuration over wall time.\n");

    for (const r of renderers) {
      for (const rate of [1, o.rate]) {
        process.stderr.write("bench_web: " + r + " at " + rate + "x CPU" + (rate === 1 ? ", then to the end of its game" : "") + "...\n");
        runs[r + "@" + rate] = await runPage(browser, base, server, r, rate, o.seconds, rate === 1);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }

  const at = (r, rate) => runs[r + "@" + rate];
  const cols = renderers;
  const row = (label, goal, cell) => [label, goal, ...cols.map(cell)];
  const rows = [["", "goal", ...cols.map((r) => "?renderer=" + r)]];
  rows.push(row("drawn by", "", (r) => at(r, 1).drawnBy.replace(/ \(.*/, "") + ", canvas " + (at(r, 1).contexts.join(", ") || "none")));
  rows.push(["", "", "", ""].slice(0, 2 + cols.length));
  rows.push(row(o.rate + "x CPU, " + o.seconds + " s of a game", "", () => ""));
  const throttled = (label, goal, key, f, met) => rows.push(row("  " + label, goal, (r) => {
    const t = at(r, o.rate), b = at(r, 1);
    return f(t[key]) + " " + (met ? verdict(met(t[key])) : "") + (o.rate !== 1 ? ratio(t[key], b[key]) : "");
  }));
  throttled("frames shown a second", "60 (at least " + GOALS.fps + ")", "fps", fmt.fps, (v) => v >= GOALS.fps);
  throttled("the game's frames a second", "", "gameFps", fmt.fps);
  throttled("worst frame interval", "at most " + GOALS.worstMs + " ms", "worstMs", fmt.ms, (v) => v <= GOALS.worstMs);
  rows.push(row("    when it ended, into the window", "", (r) => fmt.s(Math.max(0, at(r, o.rate).worstAt))));
  throttled("intervals over " + GOALS.worstMs + " ms", "none", "over", String, (v) => v === 0);
  throttled("main thread busy", "at most " + GOALS.busy * 100 + " %", "busy", fmt.pct, (v) => v <= GOALS.busy);
  throttled("title's first frame", "at most " + GOALS.titleS.toFixed(1) + " s", "titleS", fmt.s, (v) => v <= GOALS.titleS);
  throttled("  of it, to the game's start", "", "startS", fmt.s);
  rows.push(["", "", "", ""].slice(0, 2 + cols.length));
  rows.push(row("unthrottled (the baseline)", "", () => ""));
  const base1 = (label, key, f) => rows.push(row("  " + label, "", (r) => f(at(r, 1)[key])));
  base1("frames shown a second", "fps", fmt.fps);
  base1("worst frame interval", "worstMs", fmt.ms);
  base1("main thread busy", "busy", fmt.pct);
  base1("title's first frame", "titleS", fmt.s);
  rows.push(row("  heap peak, a whole game", "at most 128 MiB", (r) => {
    const b = at(r, 1);
    return fmt.mib(b.heap) + " " + verdict(b.heap <= GOALS.heap);
  }));
  rows.push(row("  the game's result", "", (r) => at(r, 1).result.replace(/^autoplay: game 1 over: /, "").replace(/, coins.*/, "")));
  printTable(rows, cols);

  const files = transfer(o.dist, at(renderers[0], 1).fetched);
  const total = files.reduce((s, f) => s + f.gz, 0), raw = files.reduce((s, f) => s + f.raw, 0);
  const wasm = files.find((f) => f.name.endsWith(".wasm"));
  console.log("\nTransfer, gzip -9 of each file the first visit fetched (the service worker's copy included once):");
  for (const f of files) console.log("  " + f.name.padEnd(24) + fmt.mb(f.raw).padStart(10) + fmt.mb(f.gz).padStart(10) + " gzipped");
  console.log("  " + "in all".padEnd(24) + fmt.mb(raw).padStart(10) + fmt.mb(total).padStart(10) + " gzipped   goal at most " +
    fmt.mb(GOALS.totalGz) + "   " + verdict(total <= GOALS.totalGz));
  if (!wasm) throw new BenchFailure("the page never fetched its wasm");
  console.log("  " + "the wasm".padEnd(24) + fmt.mb(wasm.raw).padStart(10) + fmt.mb(wasm.gz).padStart(10) + " gzipped   goal at most " +
    fmt.mb(GOALS.wasmGz) + "   " + verdict(wasm.gz <= GOALS.wasmGz));

  console.log("\nWhat drew each page (the game's own line):");
  for (const r of renderers) {
    const contexts = at(r, 1).contexts;
    console.log("  " + r + ": " + at(r, 1).drawnBy + "; the canvas's contexts: " + (contexts.join(", ") || "none"));
    if (r === "sdl" && !contexts.some((c) => /^webgl/.test(c)))
      console.log("    no WebGL context was asked for: SDL drew with its software renderer into a 2d canvas");
  }
  for (const [k, run] of Object.entries(runs)) {
    if (run.errors.length) console.log("Console errors in the " + k.replace("@", " run at ") + "x: " + run.errors.slice(0, 5).join(" | "));
    if (!run.heapWhole && run.rate === 1) console.log("The " + k + " run's heap was read before its game ended.");
  }
}

main().catch((e) => {
  console.error("bench_web: " + (e instanceof BenchFailure ? "" : "failed: ") + (e.stack && !(e instanceof BenchFailure) ? e.stack : e.message));
  process.exit(1);
});
