// Anchor of the game library; the game's subsystems live in the folders beside this one.
