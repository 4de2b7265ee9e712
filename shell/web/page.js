// Starts the game in its page: checks the browser, reads the address's parameters, makes sure only one
// tab plays (the saved progress is one), shows the download's progress and any failure with a way to
// retry, and registers the service worker that lets the game start offline.
(function () {
  "use strict";
  var overlay = document.getElementById("overlay");
  var message = document.getElementById("message");
  var bar = document.getElementById("bar");
  var retry = document.getElementById("retry");
  var canvas = document.getElementById("canvas");
  var failed = false;
  var loading = true; // errors after the start are the game's own, on its console

  function say(text, canRetry) {
    overlay.hidden = false;
    message.textContent = text;
    bar.hidden = !!canRetry || canRetry === null;
    retry.hidden = !canRetry;
  }
  function fail(text) {
    if (failed) return;
    failed = true;
    say(text, true);
  }
  retry.addEventListener("click", function () {
    location.reload();
  });
  function notice(text) {
    var d = document.createElement("div");
    d.textContent = text;
    document.getElementById("notices").appendChild(d);
    setTimeout(function () {
      d.style.opacity = "0";
      setTimeout(function () {
        d.remove();
      }, 600);
    }, 8000);
    console.warn("pippalo: " + text);
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say("Pippalo needs a browser with WebAssembly: a current Chrome, Edge, Firefox or Safari.", null);
    return;
  }

  // The address's parameters, each checked: an unknown or malformed one is named, and the game plays
  // with the default.
  var options = {
    renderer: { values: ["auto", "sdl", "engine"], arg: "--renderer" },
    height: { values: ["960", "1136"], arg: "--height" },
    "sandbox-store": { flag: "--sandbox-store" },
    autoplay: { flag: "--autoplay" },
    debug: { flag: "--debug" },
  };
  var args = ["--data-dir", "/save"];
  new URLSearchParams(location.search).forEach(function (value, key) {
    var o = Object.prototype.hasOwnProperty.call(options, key) ? options[key] : null;
    if (!o) {
      notice("The address has an unknown parameter \u201c" + key.slice(0, 40) + "\u201d; it is ignored.");
    } else if (o.flag) {
      if (value === "" || value === "1" || value === "true") args.push(o.flag);
      else notice("\u201c" + key + "\u201d takes no value (or 1); it is ignored.");
    } else if (o.values.indexOf(value) >= 0) {
      args.push(o.arg, value);
    } else {
      notice("\u201c" + key + "=" + value.slice(0, 40) + "\u201d is not one of " + o.values.join(", ") +
        "; the default is used.");
    }
  });

  canvas.addEventListener("contextmenu", function (e) {
    e.preventDefault();
  });
  // A long press or a double tap must not select, zoom or scroll the page.
  document.addEventListener("gesturestart", function (e) {
    e.preventDefault();
  });
  document.addEventListener("touchmove", function (e) {
    e.preventDefault();
  }, { passive: false });

  window.addEventListener("error", function (e) {
    if (!loading) return;
    var what = e.message || (e.target && e.target.src) || "an error";
    fail("The game could not be loaded (" + what + "). Check the connection and try again.");
  }, true);
  window.addEventListener("unhandledrejection", function (e) {
    if (!loading) return;
    fail("The game could not be loaded (" + (e.reason && e.reason.message || e.reason) + "). " +
      "Check the connection and try again.");
  });

  function start() {
    say("Loading\u2026", false);
    var inner = bar.firstElementChild;
    window.Module = {
      canvas: canvas,
      arguments: args,
      print: function (line) {
        console.log(line);
      },
      printErr: function (line) {
        console.warn(line);
      },
      onAbort: function (what) {
        fail("The game stopped while loading (" + what + "). Check the connection and try again.");
      },
      onRuntimeInitialized: function () {
        loading = false;
        inner.style.width = "100%";
        overlay.hidden = true;
        if (Module.pippaloStorage === false)
          notice("This browser keeps no data for this page (a private window?): progress cannot be saved.");
        canvas.focus();
      },
      pippaloEnded: function () {
        say("The game has ended. Reload the page to play again.", true);
      },
    };
    // The packed assets are fetched here, with their progress shown, and checked whole against the
    // build's own record of their size: a download cut short is said, never played.
    fetch("build.json", { cache: "no-cache" }).then(function (r) {
      if (!r.ok) throw new Error("build.json: HTTP " + r.status);
      return r.json();
    }).then(function (build) {
      return download("pippalo.data", build.dataSize, function (done) {
        inner.style.width = Math.round(100 * done / build.dataSize) + "%";
      });
    }).then(function (data) {
      Module.getPreloadedPackage = function () {
        return data;
      };
      var script = document.createElement("script");
      script.src = "pippalo.js";
      script.onerror = function () {
        fail("The game could not be downloaded. Check the connection and try again.");
      };
      document.body.appendChild(script);
    }).catch(function (e) {
      fail("The game could not be downloaded (" + e.message + "). Check the connection and try again.");
    });
  }

  /** The whole file as an ArrayBuffer, or an error when it is not `size` bytes. */
  function download(name, size, progress) {
    return fetch(name).then(function (r) {
      if (!r.ok) throw new Error(name + ": HTTP " + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader();
      var parts = [];
      var done = 0;
      function pump() {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            var all = new Uint8Array(done);
            var at = 0;
            parts.forEach(function (p) {
              all.set(p, at);
              at += p.length;
            });
            return all.buffer;
          }
          parts.push(chunk.value);
          done += chunk.value.length;
          progress(done);
          return pump();
        });
      }
      return pump();
    }).then(function (buffer) {
      if (buffer.byteLength !== size)
        throw new Error(name + " arrived cut short, " + buffer.byteLength + " of " + size + " bytes");
      return buffer;
    });
  }

  // One tab plays at a time: two would each keep their own coins and overwrite each other's.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("pippalo-progress", { ifAvailable: true }, function (lock) {
      if (!lock) {
        say("Pippalo is already open in another tab or window. Play it there, or close it and try again.", true);
        console.log("pippalo: the game is open in another tab");
        return undefined;
      }
      start();
      return new Promise(function () {}); // held as long as this page lives
    });
  } else {
    start();
  }

  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.warn("pippalo: the game cannot be kept for offline play (" + e.message + ")");
      });
    });
  }
})();
