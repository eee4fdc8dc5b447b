// The level editor's place in the world's frame: its update and drawing while it is switched
// on (see GameWorld.h). The game never switches it on; so far it does nothing.
#include "world/GameWorld.h"

void CGameWorld::UpdateEditor(float dt) {}

void CGameWorld::RenderEditor() {}
