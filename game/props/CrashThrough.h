/*
 * What windows, roof walls and glass walls share when a knocked character crashes through
 * them: the head-on test and the flight path over or through the object. Each class adds its
 * own condition, hit check, end point, lift cap and smash fraction.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CBaseEntity;
class CCharacterEntity;
class CDynamicCollisionEntity;
struct STKnockBack;

namespace CrashThrough
{
// A character comes roughly head-on when |forward . direction| is above this.
constexpr float HEAD_ON = 0.75f;
// How far ahead of the character the object is looked for.
constexpr float RAY_LENGTH = 100.0f;
// The middle of the path rises by this share of its length, up to the class's cap.
constexpr float LIFT_SHARE = 0.75f;

// The object's forward axis: the world direction of its local +z.
CVector3D ForwardAxis(CBaseEntity& object);
// True when the direction meets the forward axis roughly head-on, from either side.
bool IsHeadOn(CBaseEntity& object, const CVector3D& direction);
// Where the flight starts (the character, or the place its synced action holds it) and where
// a ray along the direction meets the object's walls. False without a character or floor, or
// when the nearest wall hit belongs to something else.
bool FindHit(CDynamicCollisionEntity& object, CCharacterEntity* pCharacter,
             const CVector3D& direction, CVector3D& start, CVector3D& hit);
// The path from the start raised by the character's height offset to the end, its middle
// lifted by min(LIFT_SHARE x length, liftCap).
void WritePath(STKnockBack& path, const CVector3D& start, float heightOffset, const CVector3D& end,
               float liftCap);
} // namespace CrashThrough
