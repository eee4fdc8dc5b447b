/*
 * CWeaponTrail: one cross-section of the trail a swung item leaves, from the grip side to the
 * tip side, with the seconds it still shows.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CWeaponTrail
{
  public:
    CVector3D inner;
    CVector3D outer;
    float life = 0.0f;
};
