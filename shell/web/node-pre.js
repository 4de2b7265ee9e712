// The headless game under node: the process's environment (HOME, XDG folders, PIPPALO_DATA...) is the
// program's, as it is for the desktop build.
/* global Module, ENV */
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var k in process.env) ENV[k] = process.env[k];
  // The program is this script, not node: the game finds its assets from here.
  ENV.PIPPALO_PROGRAM = require("path").resolve(process.argv[1]);
});
