// The browser build's tests: the page in Debian's chromium as a phone (touch, portrait and landscape)
// against a loopback static server, and the headless game under node against the desktop build.
//   node tests/web/run.js --dist DIR --node NODE_JS --native PIPPALO
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { phone, launchChromium, designPoint, waitForLine, readPrefs } = require("./browser.js");
const { serve } = require("../../tools/web/serve.js");

function option(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || !process.argv[i + 1]) throw new Error("run.js needs " + name);
  return path.resolve(process.argv[i + 1]);
}
const dist = option("--dist");
const nodeGame = option("--node");
const nativeGame = option("--native");

let server, browser, base;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "pippalo-web-"));

// Where the controls the tests tap are, in design units, as the game itself reports them.
let where = {};
before(async () => {
  server = await serve(dist, 0);
  base = "http://127.0.0.1:" + server.address().port + "/";
  browser = await launchChromium();
  const script = path.join(tmp, "where.script");
  fs.writeFileSync(script, [
    "wait 5", "where btn_ok", "tap btn_ok", "wait 1", "where btn_install", "where btn_play", "tap btn_install",
    "wait 1", "where btn_en", "where btn_jp", "where btn_close", "tap btn_close", "wait 1", "tap btn_play", "wait 2",
    "where btn_play", "enter mainScene", "wait 100", "where btn_ok", "",
  ].join("\n"));
  const out = execFileSync("node", ["--no-experimental-fetch", nodeGame, "--script", script, "--data-dir",
    path.join(tmp, "where")], { encoding: "utf8", env: gameEnv() });
  const seen = {};
  for (const line of out.split("\n")) {
    const m = /^(btn_\w+) (-?[\d.]+) (-?[\d.]+)$/.exec(line);
    if (!m) continue;
    // The second btn_play is the prop selection's START, the second btn_ok the result's OK.
    const key = seen[m[1]] ? m[1] + "#2" : m[1];
    seen[m[1]] = true;
    where[key] = [Number(m[2]), Number(m[3])];
  }
  assert.ok(where.btn_ok && where.btn_en && where["btn_play#2"] && where["btn_ok#2"],
    "the game reported its controls:\n" + out);
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

/** The environment of a game started by a test: its own HOME, no display, silent. */
function gameEnv() {
  const home = path.join(tmp, "home");
  fs.mkdirSync(home, { recursive: true });
  return { ...process.env, HOME: home, XDG_DATA_HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home,
    XDG_STATE_HOME: home, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" };
}

/** A page of the game in a fresh phone, with its console lines, errors and failed requests. */
async function open(options = {}) {
  const context = options.context || await browser.newContext(phone(options.landscape));
  const page = await context.newPage();
  if (options.init) await page.addInitScript(options.init);
  if (options.route) await page.route(options.route.pattern, options.route.handler);
  const log = { lines: [], errors: [], failed: [] };
  page.on("console", (m) => {
    log.lines.push(m.text());
    if (m.type() === "error") log.errors.push(m.text());
  });
  page.on("pageerror", (e) => log.errors.push(e.message));
  page.on("requestfailed", (r) => log.failed.push(r.url() + " " + (r.failure() || {}).errorText));
  await page.goto(base + (options.query || ""));
  return { context, page, log };
}

async function tap(page, name) {
  assert.ok(where[name], "no position for " + name);
  const p = designPoint(page, where[name]);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(700);
}

test("the page loads with no console error and no failed request, its manifest parses, and a first launch reaches the terms",
  async () => {
    const { context, page, log } = await open();
    await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
    await page.waitForTimeout(1500);
    assert.deepStrictEqual(log.errors, []);
    assert.deepStrictEqual(log.failed, []);
    assert.ok(log.lines.some((l) => l.startsWith("renderer: ")), log.lines.join("\n"));
    assert.strictEqual(await page.isHidden("#overlay"), true);
    // The web app manifest parses without errors, so the page can be installed.
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepStrictEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    assert.match(manifest.data, /"display": "standalone"/);
    await context.close();
  });

for (const landscape of [false, true]) {
  test("AGREE and the options answer taps, and English stays chosen after a reload (" +
    (landscape ? "landscape" : "portrait") + ")", async () => {
    const { context, page, log } = await open({ landscape });
    await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
    await page.waitForTimeout(1500);
    await tap(page, "btn_ok");
    await tap(page, "btn_install");
    await tap(page, "btn_en");
    await tap(page, "btn_close");
    await page.waitForTimeout(1000);
    assert.strictEqual((await readPrefs(page)).PLAY_LANGUAGE, "en");
    const before = log.lines.length;
    await page.reload();
    await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000, before);
    const prefs = await readPrefs(page);
    assert.strictEqual(prefs.PLAY_LANGUAGE, "en", "after the reload: " + JSON.stringify(prefs));
    await context.close();
  });
}

test("a game played with touch swipes ends with a score above 0", async () => {
  const { context, page, log } = await open();
  await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
  await page.waitForTimeout(1500);
  await tap(page, "btn_ok");
  await tap(page, "btn_play");
  await waitForLine(log, /JNI_TRACKERSCREEN "PropScene"/, 10000);
  await page.waitForTimeout(1000);
  await tap(page, "btn_play#2");
  await waitForLine(log, /JNI_TRACKERSCREEN "mainScene"/, 10000);
  // Swipes from above the cannons up towards the whirlpools, across the field, for the first 25 s;
  // then the game runs to its end (fever times stop its clock, so a good start lasts a while).
  const cdp = await context.newCDPSession(page);
  const swipesEnd = Date.now() + 25000;
  let n = 0;
  while (!log.lines.some((l) => /ranking: score \d+/.test(l)) && Date.now() < swipesEnd) {
    const x0 = 80 + ((n * 97) % 480), x1 = n % 2 ? 160 : 480;
    const from = designPoint(page, [x0, 220]), to = designPoint(page, [x1, 560]);
    const steps = 8;
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: from.x, y: from.y }] });
    for (let i = 1; i <= steps; ++i) {
      const x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y }] });
      await page.waitForTimeout(16);
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForTimeout(60);
    ++n;
  }
  // The score is recorded when the result is confirmed: OK is tapped until then (in the field it
  // only touches the field).
  const end = Date.now() + 240000;
  while (!log.lines.some((l) => /ranking: score \d+/.test(l)) && Date.now() < end) await tap(page, "btn_ok#2");
  const line = await waitForLine(log, /ranking: score \d+/, 1000);
  assert.ok(Number(/score (\d+)/.exec(line)[1]) > 0, line);
  assert.deepStrictEqual(log.errors, []);
  await context.close();
});

test("a hidden page pauses the game, and it runs on when shown again", async () => {
  const { context, page, log } = await open();
  await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
  await page.waitForTimeout(1500);
  assert.strictEqual(await page.evaluate(() => Module.pippaloPaused()), false);
  // Headless chromium shows every tab, so the page is told it is hidden as a browser tells it.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  assert.strictEqual(await page.evaluate(() => Module.pippaloPaused()), true);
  await page.waitForTimeout(500); // frames that still run keep it paused
  assert.strictEqual(await page.evaluate(() => Module.pippaloPaused()), true);
  await setHidden(false);
  await page.waitForTimeout(500);
  assert.strictEqual(await page.evaluate(() => Module.pippaloPaused()), false);
  await context.close();
});

test("a second tab of the game says it is open elsewhere and does not start", async () => {
  const first = await open();
  await waitForLine(first.log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
  const second = await open({ context: first.context });
  await second.page.waitForTimeout(2000);
  assert.match(await second.page.textContent("#message"), /already open in another tab/);
  assert.ok(!second.log.lines.some((l) => l.startsWith("renderer: ")), "the second tab started the game");
  await first.context.close();
});

test("after one visit the game starts offline from the service worker", async () => {
  const { context, page, log } = await open();
  await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  // The worker has stored the build once it is active and controls the page's next load.
  await context.setOffline(true);
  const before = log.lines.length;
  await page.reload();
  await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000, before);
  assert.strictEqual(await page.evaluate(() => !!navigator.serviceWorker.controller), true);
  await context.close();
});

test("an unknown or malformed address parameter is named and the game plays with the default", async () => {
  const { context, page, log } = await open({ query: "?renderer=vulkan&colour=red" });
  await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
  const notices = await page.textContent("#notices");
  assert.match(notices, /renderer=vulkan/);
  assert.match(notices, /colour/);
  assert.ok(log.lines.some((l) => l.startsWith("renderer: engine")), log.lines.join("\n"));
  await context.close();
});

// What the page says when it cannot do its part: it never stays blank.
const troubles = [
  ["a browser without WebAssembly is told what is needed", { init: () => { delete window.WebAssembly; } },
    /needs a browser with WebAssembly/, false],
  ["a failed download of the game says so and offers to try again",
    { route: { pattern: "**/pippalo.wasm", handler: (r) => r.abort("failed") } },
    /could not be (loaded|downloaded)|stopped while loading/, true],
  ["a download cut short says so and offers to try again",
    { route: { pattern: "**/pippalo.data", handler: async (r) => {
      const res = await r.fetch();
      const body = await res.body();
      await r.fulfill({ response: res, body: body.subarray(0, body.length >> 1) });
    } } }, /could not be (loaded|downloaded)|stopped while loading/, true],
];
for (const [name, options, says, canRetry] of troubles) {
  test(name, async () => {
    const { context, page } = await open(options);
    await page.waitForFunction((re) => new RegExp(re).test(document.getElementById("message").textContent),
      says.source, { timeout: 20000 });
    assert.strictEqual(await page.isVisible("#overlay"), true);
    assert.strictEqual(await page.isVisible("#retry"), canRetry);
    await context.close();
  });
}

test("without IndexedDB (some private windows) the page says progress cannot be saved and plays on", async () => {
  const { context, page, log } = await open({ init: () => {
    Object.defineProperty(window, "indexedDB", { configurable: true, value: undefined });
  } });
  await waitForLine(log, /JNI_TRACKERSCREEN "BeginScene"/, 20000);
  assert.match(await page.textContent("#notices"), /progress cannot be saved/);
  assert.strictEqual(await page.evaluate(() => Module.pippaloStorage), false);
  await context.close();
});

// The same game everywhere: the node build against the desktop build, on the README's command.
test("the node build plays the desktop's game: the same result, scene tree and picture", () => {
  const run = (game, dir) => {
    fs.mkdirSync(dir);
    const args = ["--headless", "--autoplay", "--games", "1", "--seconds", "600", "--clock", "1700000000",
      "--data-dir", dir, "--screenshot", path.join(dir, "shot.png"), "--dump", path.join(dir, "tree.txt"),
      "--record", path.join(dir, "run.rec")];
    const cmd = game.endsWith(".js") ? ["node", ["--no-experimental-fetch", game, ...args]] : [game, args];
    const out = execFileSync(cmd[0], cmd[1], { encoding: "utf8", env: gameEnv() });
    return out.split("\n").filter((l) => l.startsWith("autoplay: game"));
  };
  const a = path.join(tmp, "native"), b = path.join(tmp, "node");
  const native = run(nativeGame, a), wasm = run(nodeGame, b);
  assert.ok(native.length === 1, "the desktop build printed no result");
  assert.deepStrictEqual(wasm, native);
  for (const f of ["tree.txt", "shot.png", "run.rec"])
    assert.ok(fs.readFileSync(path.join(a, f)).equals(fs.readFileSync(path.join(b, f))), f + " differs");
  // A recording of either build replays in the other.
  const replay = (game, rec) => {
    const cmd = game.endsWith(".js") ? ["node", ["--no-experimental-fetch", game, "--headless", "--replay", rec]]
      : [game, ["--headless", "--replay", rec]];
    return execFileSync(cmd[0], cmd[1], { encoding: "utf8", env: gameEnv() });
  };
  assert.match(replay(nodeGame, path.join(a, "run.rec")), /as recorded/);
  assert.match(replay(nativeGame, path.join(b, "run.rec")), /as recorded/);
});
