/*
 * CBaseEntity: the root of every object placed on a floor. So far it holds what the sound
 * groups and the menus use: its registry name, its logical position and the floor it stands on,
 * and its own immediate drawing.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CScenario;

class CBaseEntity
{
  public:
    virtual ~CBaseEntity() = default;

    // The entity's own immediate-mode geometry (lines and triangles through the device's
    // caches), queued once per frame while a menu keeps the floor on screen. Empty here.
    virtual void Draw(float dt) {}

    CKvoString name;            // unique registry name; key of its per-entity sound stamps
    CVector3D position;         // logical position; where its sounds play
    CScenario* floor = nullptr; // the floor it belongs to
};
