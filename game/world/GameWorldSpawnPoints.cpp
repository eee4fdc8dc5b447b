/*
 * CGameWorld's random spawn points (see GameWorld.h) and the two lift areas. One attempt draws
 * one point and either passes every test or fails at the first: callers retry.
 */
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <cmath>

namespace
{
// Without an area the whole 42 x 42 grid.
constexpr float GRID_HALF = 336.0f;
// New characters appear no closer than 40 units to the player.
constexpr float PLAYER_CLEARANCE_SQ = 1600.0f;
// The lift shaft and its landing stay free.
constexpr float SHAFT_MIN_X = 195.0f;
constexpr float SHAFT_MAX_X = 330.0f;
constexpr float SHAFT_HALF_Z = 160.0f;
// Added to a flagged entity's radius squared.
constexpr float FLAGGED_CLEARANCE_SQ = 64.0f;
// The floor is looked for this far above and below the point.
constexpr float FLOOR_PROBE = 50.0f;
// No wall within 8 units, probed every 0.2 radians round the point.
constexpr float WALL_PROBE = 8.0f;
constexpr float WALL_PROBE_STEP = 0.2f;
constexpr float FULL_TURN = 6.2831855f;
// New characters of one call keep 16 units apart.
constexpr float KEEP_AWAY_SQ = 256.0f;

// The lift areas.
constexpr float LIFT_MIN_X = 228.0f;
constexpr float LIFT_MAX_X = 316.0f;
constexpr float LIFT_A_MIN_Z = 68.0f;
constexpr float LIFT_A_MAX_Z = 156.0f;

float Rand01()
{
    return static_cast<float>(KvoRand() & 0x7fff) * (1.0f / static_cast<float>(KVO_RAND_MAX));
}

float HorizontalDistanceSq(const CVector3D& a, const CVector3D& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool IsClearOfFlaggedEntities(CScenario* pFloor, const CVector3D& point)
{
    for (auto* pEntry = pFloor->flaggedByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (pEntity->hidden || !pEntity->IsAlive() || pEntity->IgnoresCollisionWith(nullptr))
            continue;
        const CVector3D d = pEntity->position - point;
        if (d.x * d.x + d.y * d.y + d.z * d.z <
            pEntity->radius * pEntity->radius + FLAGGED_CLEARANCE_SQ)
            return false;
    }
    return true;
}

bool IsClearOfWalls(CScenario* pFloor, const CVector3D& point)
{
    for (float a = 0.0f; a < FULL_TURN; a += WALL_PROBE_STEP)
    {
        const CVector3D to = point + CVector3D(std::sin(a), 0.0f, std::cos(a)) * WALL_PROBE;
        if (pFloor->RayCast(point, to, nullptr, nullptr, false, CScenario::SURFACE_WALLS, nullptr))
            return false;
    }
    return true;
}

bool IsInRect(const STSpawnRect& rect, float x, float z)
{
    return rect.minX < x && x < rect.maxX && rect.minZ < z && z < rect.maxZ;
}

bool IsInLiftArea(CBaseEntity* pEntity, float minZ, float maxZ)
{
    if (!pEntity)
        return false;
    const CVector3D& p = pEntity->position;
    return p.x >= LIFT_MIN_X && p.x <= LIFT_MAX_X && p.z >= minZ && p.z <= maxZ;
}
} // namespace

bool CGameWorld::FindRandomSpawnPoint(const STSpawnRect* pArea, CVector3D& out,
                                      const CKvoList<CBaseEntity*>& keepAway, CScenario* pFloor,
                                      const CKvoList<STSpawnRect>* pExclusions)
{
    if (!pFloor)
        pFloor = currentScenario;
    if (!pFloor)
        return false;
    // z is drawn first.
    float x = 0.0f, z = 0.0f;
    if (pArea)
    {
        z = pArea->minZ + Rand01() * (pArea->maxZ - pArea->minZ);
        x = pArea->minX + Rand01() * (pArea->maxX - pArea->minX);
    }
    else
    {
        z = Rand01() * (2.0f * GRID_HALF) - GRID_HALF;
        x = Rand01() * (2.0f * GRID_HALF) - GRID_HALF;
    }

    const CTile* pTile = pFloor->GetTileAt(CVector3D(x, 0.0f, z));
    if (!pTile || pTile->blockerMask != 0 || pTile->occupants.GetHead())
        return false;
    const CVector3D point(pTile->centre.x, 0.0f, pTile->centre.z);

    if (player && HorizontalDistanceSq(player->position, point) < PLAYER_CLEARANCE_SQ)
        return false;
    if (point.x >= SHAFT_MIN_X && point.x <= SHAFT_MAX_X && point.z >= -SHAFT_HALF_Z &&
        point.z <= SHAFT_HALF_Z)
        return false;
    if (!IsClearOfFlaggedEntities(pFloor, point))
        return false;
    const CVector3D above = point + CVector3D(0.0f, FLOOR_PROBE, 0.0f);
    const CVector3D below = point - CVector3D(0.0f, FLOOR_PROBE, 0.0f);
    if (!pFloor->RayCast(above, below, nullptr, nullptr, false, CScenario::SURFACE_FLOORS, nullptr))
        return false;
    if (!IsClearOfWalls(pFloor, point))
        return false;
    for (auto* pNode = keepAway.GetHead(); pNode; pNode = pNode->next)
        if (HorizontalDistanceSq(pNode->value->position, point) < KEEP_AWAY_SQ)
            return false;
    if (pExclusions)
        for (auto* pNode = pExclusions->GetHead(); pNode; pNode = pNode->next)
            if (IsInRect(pNode->value, point.x, point.z))
                return false;
    out = point;
    return true;
}

bool IsInLiftAreaA(CBaseEntity* pEntity)
{
    return IsInLiftArea(pEntity, LIFT_A_MIN_Z, LIFT_A_MAX_Z);
}

bool IsInLiftAreaB(CBaseEntity* pEntity)
{
    return IsInLiftArea(pEntity, -LIFT_A_MAX_Z, -LIFT_A_MIN_Z);
}
