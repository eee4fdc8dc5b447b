// The game camera's questions to the floor and the player (see GameCameraWorld.h).
#include "player/GameCameraWorld.h"

#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "player/Player.h"
#include "props/Building.h"
#include "world/Scenario.h"
#include "world/Tile.h"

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

int CameraFloorIndex(CScenario* pFloor)
{
    return pFloor ? pFloor->floorIndex : -1;
}

bool CameraWallBetween(CScenario* pFloor, const CVector3D& from, const CVector3D& to,
                       CVector3D* pHit)
{
    return false;
}

bool CameraSideProbeHits(CScenario* pFloor, const CVector3D& from, const CVector3D& to)
{
    return false;
}

std::vector<CBaseEntity*> CameraAgentsNear(CScenario* pFloor, const CVector3D& point, float radius)
{
    return {};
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
    return false;
}

CVector3D CameraRailNormal(const CRail* pRail)
{
    return CVector3D(0.0f, 0.0f, 1.0f);
}
