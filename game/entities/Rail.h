/*
 * CRail: a straight cover edge of a collision entity, created by the props along their sides
 * and followed by the player's wall and furniture cover. Owned by the rail list of its
 * CDynamicCollisionEntity.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CBaseEntity;

class CRail
{
  public:
    // Copies both ends and the owner; the direction is B - A made horizontal and normalised,
    // the normal that direction turned a quarter in the x-z plane: (-dz, 0, dx).
    CRail(const CVector3D& start, const CVector3D& end, CBaseEntity* owner);

    CVector3D start; // A, floor coordinates
    CVector3D end;   // B
    CVector3D direction;
    CVector3D normal;
    CBaseEntity* owner;
    // Tables and sofas: the player crouches ("lowstealth") instead of standing flat.
    bool lowCover = false;
    // Cleared on one rail each of the soda and coffee machines: such a rail is found only by
    // searches that include every rail.
    bool coverEntry = true;
};
