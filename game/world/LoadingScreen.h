/*
 * The loading screen of the start-up: while the intro mode is current, the long loading loops
 * (tiles, floor files, collision trees) let it draw a frame between items; it limits itself
 * to 60 frames per second.
 */
#pragma once

class CIntroTitle;

// The intro mode while it is the world's current mode; null otherwise (and without a world).
CIntroTitle* GetLoadingScreen();
// One loading frame when pScreen is not null.
void DrawLoadingFrame(CIntroTitle* pScreen);
