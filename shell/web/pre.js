// The game's side of its page, run inside the emscripten runtime before main: the saved folder in
// IndexedDB, saving it after each change, the page's visibility, and sharing a screenshot.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.PIPPALO_DATA = "/pippalo";
  var dir = Module.pippaloSaveDir || "/save";
  FS.mkdir(dir);
  Module.pippaloStorage = false;
  try {
    if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn("pippalo: progress cannot be saved in this browser (" + e.message + ")");
    return;
  }
  addRunDependency("pippalo-save");
  FS.syncfs(true, function (err) {
    if (err) console.warn("pippalo: progress cannot be saved in this browser (" + (err.message || err) + ")");
    else Module.pippaloStorage = true;
    removeRunDependency("pippalo-save");
  });
});

(function () {
  var saving = false;
  var again = false;
  // At most one copy into IndexedDB runs, and one more waits for it: every change is saved soon,
  // and none twice at once.
  Module.pippaloSave = function () {
    if (!Module.pippaloStorage) return;
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn("pippalo: saving progress failed: " + (err.message || err));
      if (again) {
        again = false;
        Module.pippaloSave();
      }
    });
  };

  // Whether the game stands still because its page is hidden.
  Module.pippaloPaused = function () {
    return !!(Module._pippalo_page_paused && Module._pippalo_page_paused());
  };

  function visibility() {
    var visible = document.visibilityState !== "hidden";
    if (Module._pippalo_page_visible) Module._pippalo_page_visible(visible ? 1 : 0);
    if (!visible) Module.pippaloSave();
  }
  if (typeof document !== "undefined") {
    document.addEventListener("visibilitychange", visibility);
    window.addEventListener("pagehide", function () {
      Module.pippaloSave();
    });
  }

  // SHARE: the browser's share sheet with the picture and the text where it has one, else the picture
  // downloaded and the text on the clipboard; the game hears which (share number `id`) and tells the
  // player.
  Module.pippaloShare = function (id, png, text) {
    function done(file, copied, sheet) {
      Module.ccall("pippalo_share_done", null, ["number", "string", "number", "number"],
        [id, file, copied ? 1 : 0, sheet ? 1 : 0]);
    }
    var name = "pippalo-" + new Date().toISOString().replace(/[-:]/g, "").replace(/\..*/, "") + ".png";
    var blob = png.length ? new Blob([png], { type: "image/png" }) : null;
    var file = blob && typeof File === "function" ? new File([blob], name, { type: "image/png" }) : null;
    var data = file ? { files: [file], text: text } : { text: text };
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      done("", false, true);
      navigator.share(data).then(
        function () {
          Module.print("[native] shared through the browser's share sheet");
        },
        function (e) {
          Module.print("[native] sharing was cancelled or refused (" + e.name + ")");
        }
      );
      return;
    }
    var saved = "";
    if (blob) {
      var a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      setTimeout(function () {
        URL.revokeObjectURL(a.href);
        a.remove();
      }, 1000);
      saved = name;
      Module.print("[native] screenshot downloaded as " + name);
    }
    if (!(navigator.clipboard && navigator.clipboard.writeText)) {
      done(saved, false, false);
      return;
    }
    navigator.clipboard.writeText(text).then(
      function () {
        Module.print("[native] share text copied to the clipboard");
        done(saved, true, false);
      },
      function () {
        Module.print("[native] the share text could not be copied to the clipboard");
        done(saved, false, false);
      }
    );
  };
})();
