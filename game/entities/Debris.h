/*
 * The debris of broken objects: the one entry by object name that breaking objects call.
 * The pieces themselves (the recipes and the specialised spawners) come with the debris code.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class DebrisSpawner;

// Throws the pieces of the named object from the position.
void SpawnDebris(DebrisSpawner* pSpawner, const CKvoString& objectName, const CVector3D& position);
