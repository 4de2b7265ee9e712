// Fills display's registry of scene names: one entry per scene class, named by its path in the tree.
#pragma once

/// Registers every scene of the game with display (idempotent).
void registerScenes();
