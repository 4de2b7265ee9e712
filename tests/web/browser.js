// What the browser tests and the benchmark share: Debian's chromium through playwright-core (no
// browser download), the phone profile, design points on the page, and the game's saved settings.
"use strict";
const { chromium } = require("playwright-core");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

/** The chromium on PATH, or the one CHROMIUM names. */
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (tools/web/install-deps.sh installs Debian's); CHROMIUM=PATH names one");
}

/** Headless chromium that makes no connections of its own (updates, sync, QUIC). */
function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
  });
}

/** A phone: 390 x 844 CSS pixels at a pixel ratio of 3, touch, mobile; turned on its side if asked. */
function phone(landscape) {
  return {
    viewport: landscape ? { width: 844, height: 390 } : { width: 390, height: 844 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  };
}

/** A design point (y up, 640 wide) as the page's CSS point, through the canvas's letterbox. */
function designPoint(page, [dx, dy], designHeight = 960) {
  const { width, height } = page.viewportSize();
  const s = Math.min(width / 640, height / designHeight);
  return { x: (width - 640 * s) / 2 + dx * s, y: (height - designHeight * s) / 2 + (designHeight - dy) * s };
}

/** Waits until a console line from `from` on matches, and returns it. */
async function waitForLine(log, pattern, ms, from = 0) {
  const end = Date.now() + ms;
  for (;;) {
    const line = log.lines.slice(from).find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end)
      throw new Error("no console line matched " + pattern + " within " + ms + " ms; the last lines:\n" +
        log.lines.slice(-15).join("\n"));
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** The game's saved settings as the page's file system holds them (the store and its log). */
async function readPrefs(page) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of ["prefs.sqlite", "prefs.sqlite-wal"]) {
      try {
        out[name] = Array.from(FS.readFile("/save/" + name));
      } catch (e) {
        // no log file is fine
      }
    }
    return out;
  });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pippalo-prefs-"));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
    if (!files["prefs.sqlite"]) return {};
    const out = execFileSync("sqlite3", ["-separator", "\t", path.join(dir, "prefs.sqlite"),
      "SELECT key, value FROM prefs"], { encoding: "utf8" });
    const prefs = {};
    for (const line of out.split("\n")) {
      const tab = line.indexOf("\t");
      if (tab > 0) prefs[line.slice(0, tab)] = line.slice(tab + 1);
    }
    return prefs;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { chromiumPath, launchChromium, phone, designPoint, waitForLine, readPrefs };
