// The game's answers to the framework's questions (GameServices): panels and random numbers from
// `Command`, texts from `Language`, style sets from the style sheet, notices to the connection manager.
#pragma once

/// Installs the game's services into the framework; gameInit does it first. Each answer reads the
/// game's globals when asked, so a `Command` set or reset later is what the framework sees.
void installGameServices();
