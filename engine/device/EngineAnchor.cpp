// Anchor of the engine's static library until its first module lands.
