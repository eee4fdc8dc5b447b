/*
 * Blood splashed on the walls around a point: rays fanned out round it, each hit on a plain
 * stretch of wall (away from the edges of its polygon and from the openings of the lift, the
 * server room entrance and the exterior windows) getting a wall splat.
 */
#include "entities/BaseEntity.h"
#include "entities/CharacterText.h"
#include "player/GameCamera.h"
#include "shared/Random.h"
#include "shared/maths/Aabb.h"
#include "shared/maths/Polygon.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "shared/maths/MathHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ANGLE_STEP = 0.25f;
constexpr float PI = 3.14159265f;
constexpr int MAX_TURNS = 2; // half turns of the fan
// The rays start at a random height round the point, never above this.
constexpr float HEIGHT_SPREAD = 22.0f;
constexpr float HEIGHT_BELOW = 10.0f;
constexpr float MAX_START_HEIGHT = 20.0f;
constexpr float RAND_SCALE = 1.0f / 32767.0f;
// Walls seen edge-on or from behind get nothing.
constexpr float MAX_CAMERA_FACING = 0.5f;
// A polygon needs this horizontal extent, and the hit this margin from both its ends.
constexpr float MIN_EXTENT = 20.0f;
constexpr float EDGE_MARGIN = 6.0f;
// Openings kept clean: the door of an entrance or window, the lift doors.
constexpr float OPENING_CLEARANCE = 20.0f;
constexpr float LIFT_DOOR_X = 232.0f;
constexpr float LIFT_DOOR_Z = 112.0f;
constexpr float LIFT_WALL_NORMAL = 0.99f;
// Splats sit this far inside thick walls, so they show on the far face of the wall slab.
constexpr float WALL_DEPTH = 3.95f;

constexpr const char* SPLATTED_TYPES[] = {"serverentrance", "lift",        "wallbig",
                                          "wallx2_1",       "wallx2_2",    "wallx2_3",
                                          "exteriorwindow", "exteriorwall"};

bool IsSplattedType(const char* pszType)
{
    for (const char* pszName : SPLATTED_TYPES)
        if (SameText(pszType, pszName))
            return true;
    return false;
}

// Where the splat goes for a hit, or false when that part of the wall stays clean.
bool SplatPoint(const CPolygon& polygon, const CBaseEntity& wall, const CVector3D& hit,
                const CVector3D& normal, CVector3D& out)
{
    const char* pszType = TextOf(wall.typeName);
    if (!IsSplattedType(pszType))
        return false;
    const CAabb box = polygon.GetAabb();
    float low, high, along;
    if (box.maximum.x - box.minimum.x > MIN_EXTENT)
    {
        low = box.minimum.x;
        high = box.maximum.x;
        along = hit.x;
    }
    else if (box.maximum.z - box.minimum.z > MIN_EXTENT)
    {
        low = box.minimum.z;
        high = box.maximum.z;
        along = hit.z;
    }
    else
        return false;
    if (along < low + EDGE_MARGIN || along > high - EDGE_MARGIN)
        return false;
    if ((SameText(pszType, "serverentrance") || SameText(pszType, "exteriorwindow")) &&
        FlatDistance(hit, wall.position) < OPENING_CLEARANCE)
        return false;
    if (SameText(pszType, "lift"))
    {
        if (FlatDistance(hit, CVector3D(LIFT_DOOR_X, 0.0f, LIFT_DOOR_Z)) < OPENING_CLEARANCE ||
            FlatDistance(hit, CVector3D(LIFT_DOOR_X, 0.0f, -LIFT_DOOR_Z)) < OPENING_CLEARANCE)
            return false;
        // The lift's outer wall facing -x: only hits from the lift's own side.
        if (normal * CVector3D(-1.0f, 0.0f, 0.0f) > LIFT_WALL_NORMAL && wall.position.x > hit.x)
            return false;
    }
    out = SameText(pszType, "exteriorwall") ? hit : hit - normal * WALL_DEPTH;
    return true;
}
} // namespace

void CGameWorld::SplatBloodOnWalls(const CVector3D& position, float radius, int count)
{
    if (!currentScenario)
        return;
    const float end = float(std::min(count, MAX_TURNS)) * PI;
    const CVector3D camera = CGameCamera::GetInstance()->direction;
    for (float a = 0.0f; a < end; a += ANGLE_STEP)
    {
        const float h = float(KvoRand()) * RAND_SCALE * HEIGHT_SPREAD - HEIGHT_BELOW;
        CVector3D from = position + CVector3D(0.0f, h, 0.0f);
        from.y = std::min(from.y, MAX_START_HEIGHT);
        const CVector3D to = from + CVector3D(std::sin(a), 0.0f, std::cos(a)) * radius;
        CVector3D hit;
        CVector3D normal;
        CPolygon* pPolygon = currentScenario->RayCast(from, to, &hit, &normal, true,
                                                      CScenario::SURFACE_WALLS, nullptr);
        const auto* pWall = pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
        if (!pWall || normal * camera > MAX_CAMERA_FACING)
            continue;
        CVector3D splat;
        if (SplatPoint(*pPolygon, *pWall, hit, normal, splat))
            SpawnWallSplat(splat, normal);
    }
}
