/*
 * Debris by object name. No piece recipes yet: nothing breaks off.
 */
#include "entities/Debris.h"

void SpawnDebris(DebrisSpawner*, const CKvoString&, const CVector3D&) {}
