/*
 * What chairs, computers and waste bins share: the blow rule with its cooldown, the cell rule,
 * set-down, foam, the flight on their side, the settling after a push, and the early-story
 * game-over countdowns their breaking arms.
 */
#pragma once

#include "shared/maths/Vector3D.h"
#include <V7R/RenderValues.h>

class CBaseEntity;
class CTile;

// Seconds between two accepted blows.
constexpr float FURNITURE_HIT_COOLDOWN = 0.5f;
// The particle effect of foam on an object, and its scale.
constexpr float FOAM_HIT_SCALE = 1.5f;
// Use size of the light furniture.
constexpr float FURNITURE_USE_SIZE = 20.0f;
// Shadow a light prop receives.
constexpr float FURNITURE_RECEIVE_SHADOW = 0.7f;

// A blow: ignored within the cooldown of the last accepted one; otherwise it costs health,
// shakes the camera when the player struck, and breaks the object or knocks it flying.
void TakeFurnitureBlow(CBaseEntity& object, float amount, CBaseEntity* pAttacker,
                       const CVector3D& from);
// The cell exists, is open, and holds nothing or a single use point.
bool CanFurnitureOccupyTile(CTile* pCell);
// Set down: leave every cell, take the one under it.
void RetakeCurrentTile(CBaseEntity& object);
// A desk: collision furniture whose type names a desk.
bool IsDesk(const CBaseEntity* pEntity);
// Where an item put back on a cell rests: the cell's centre, raised to the top of the (last)
// desk standing on it; a desk's top is its model's box when it has one, else its own height.
CVector3D PutBackPointOnCell(const CTile* pCell);
// Foam: the foam puff at the object, then a push by the sprayer from behind the object.
void SpawnFoamHitEffect(CBaseEntity& object, const CVector3D& point);
void OnFurnitureFoamHit(CBaseEntity& object, CBaseEntity* pSprayer, const CVector3D& point,
                        const CVector3D& direction);
// The flight set-up after the base's: a little higher, no force, spinning about x and y and
// coming to rest on its side, usable with `pszUseActions` once it lies still.
void StartSideFlight(CBaseEntity& object, const char* pszUseActions);
// After a push: slides out of the floor's walls, clear of other entities, grounded.
void SettleAfterPush(CBaseEntity& object, float fRadius);
// Arms a game-over countdown while the story is in its first states.
void ArmEarlyGameOver(float& countdown);
// Rides on the first occupant of the cell under it (the desk it lies on).
void AttachToDeskUnder(CBaseEntity& object);
// A random direction in the x-z plane, normalised.
CVector3D RandomFlatDirection();
// True when the entity is the player.
bool IsPlayer(const CBaseEntity* pEntity);
