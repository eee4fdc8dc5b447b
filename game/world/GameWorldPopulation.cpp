// The world's population services: spawn points, groups of office workers and zombies,
// corpses, first names, noise and detours (see GameWorld.h). So far only the first-name lists
// exist, and they are empty.
#include "world/GameWorld.h"

void CGameWorld::LoadFirstNames() {}
