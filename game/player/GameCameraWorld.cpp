// The game camera's questions to the floor and the player (see GameCameraWorld.h).
#include "player/GameCameraWorld.h"

#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/Rail.h"
#include "shared/KvoDList.h"
#include "shared/maths/Polygon.h"
#include "player/Player.h"
#include "props/Building.h"
#include "props/TVCamera.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

// Reads the floor and the player on the camera's behalf, so that the camera code itself needs none
// of their classes. The functions stand alone: they share no state and may be called in any order.
// Floor questions go through the tiles, the ray casts or the entity search of CScenario; player
// questions cast the entity to CPlayer without a check, so the caller must pass the player or
// null. A null floor or player gives a neutral answer, such as the default cell here.
STCameraCell CameraCellAt(CScenario* pFloor, const CVector3D& point)
{
    STCameraCell cell;
    if (const CTile* pTile = pFloor ? pFloor->GetTileAt(point) : nullptr)
    {
        cell.liftTile = pTile->liftTile;
        cell.lift = pTile->lift;
    }
    return cell;
}

// The -1 for a null floor lies outside the storeys 0 to 7, so it cannot be mistaken for the
// basement.
int CameraFloorIndex(CScenario* pFloor)
{
    return pFloor ? pFloor->floorIndex : -1;
}

bool CameraWallBetween(CScenario* pFloor, const CVector3D& from, const CVector3D& to,
                       CVector3D* pHit)
{
    if (!pFloor)
        return false;
    // Just the one polygon the ray cast returns is judged. If its owner is no obstacle the answer
    // is false, and no second cast looks behind it. Use pHit only after a true result.
    CPolygon* pWall =
        pFloor->RayCast(from, to, pHit, nullptr, true, CScenario::SURFACE_WALLS, nullptr);
    auto* pOwner = pWall ? static_cast<CBaseEntity*>(pWall->GetOwner()) : nullptr;
    // The dynamic_cast gives null both for a missing owner and for another kind of entity, so one
    // test covers both.
    auto* pObstacle = dynamic_cast<CDynamicCollisionEntity*>(pOwner);
    return pObstacle && pObstacle->cameraObstacle;
}

bool CameraSideProbeHits(CScenario* pFloor, const CVector3D& from, const CVector3D& to)
{
    if (!pFloor)
        return false;
    // Only the first leaf the segment crosses with a wall in it is asked; the camera wants a
    // yes or no, not the nearest wall.
    for (auto* pNode = pFloor->quadLeaves.GetHead(); pNode; pNode = pNode->next)
    {
        const CQuad* pLeaf = pNode->value;
        if (pLeaf->IntersectsSegment(from, to) &&
            CScenario::RayCastPolygonList(pLeaf->polygons, from, to, nullptr, false,
                                          CScenario::SURFACE_WALLS, nullptr))
            return true;
    }
    return false;
}

std::vector<CBaseEntity*> CameraAgentsNear(CScenario* pFloor, const CVector3D& point, float radius)
{
    std::vector<CBaseEntity*> agents;
    if (!pFloor)
        return agents;
    CKvoDList<CBaseEntity*> found;
    pFloor->CollectEntitiesInRadius(point, radius, CScenario::FILTER_AGENTS, found, true, nullptr,
                                    true);
    // Killed agents are dropped here while the order of the search is kept. The vector holds
    // borrowed pointers.
    for (auto* pNode = found.GetHead(); pNode; pNode = pNode->next)
        if (!pNode->value->killed)
            agents.push_back(pNode->value);
    return agents;
}

bool CameraPlayerWatchesSurveillance(CBaseEntity* pPlayer)
{
    return pPlayer && static_cast<CPlayer*>(pPlayer)->watchingCameras;
}

CRail* CameraPlayerCover(CBaseEntity* pPlayer)
{
    return pPlayer ? static_cast<CPlayer*>(pPlayer)->cover : nullptr;
}

float CameraPlayerCoverTime(CBaseEntity* pPlayer)
{
    return pPlayer ? static_cast<CPlayer*>(pPlayer)->coverTime : 0.0f;
}

bool CameraSurveillanceView(CBaseEntity* pPlayer, float h, CVector3D* pPosition, CVector3D* pTarget)
{
    auto* pWatcher = static_cast<CPlayer*>(pPlayer);
    // The negative test comes before the cast to unsigned. With seven cameras, 0 to 6 pass and 7
    // fails. The outputs are untouched on every false return.
    if (!pWatcher || pWatcher->tvCameraIndex < 0 ||
        static_cast<unsigned>(pWatcher->tvCameraIndex) >= pWatcher->tvCameras.GetCount())
        return false;
    CTVCamera* pCamera = pWatcher->tvCameras.At(pWatcher->tvCameraIndex);
    if (!pCamera)
        return false;
    pCamera->UpdateView(h);
    *pPosition = pCamera->position;
    *pTarget = pCamera->lookAt;
    return true;
}

CVector3D CameraRailNormal(const CRail* pRail)
{
    // The fallback is a unit vector along +z, so callers still get a usable direction without a
    // rail.
    return pRail ? pRail->normal : CVector3D(0.0f, 0.0f, 1.0f);
}
