/*
 * CCollisionProp: the base the collision props stand on until the collision entity is in the
 * tree. It carries the two flags the factory's creators set; the props move onto
 * CCollisionProp when it lands, and this file goes.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/EntityKind.h"

class CCollisionProp : public CBaseEntity
{
  public:
    CCollisionProp()
    {
        kind = EEntityKind::DynamicCollision;
        health = 100.0f;
        maxHealth = 100.0f;
    }

    bool meleeTarget = false;    // melee blows can hit it
    bool cameraObstacle = false; // the game camera's wall check counts its polygons
};
