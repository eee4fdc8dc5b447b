// The game camera's questions to the floor and the player (see GameCameraWorld.h).
#include "player/GameCameraWorld.h"

#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "player/Player.h"
#include "world/Scenario.h"

STCameraCell CameraCellAt(CScenario* pFloor, const CVector3D& point)
{
    return STCameraCell();
}

int CameraFloorIndex(CScenario* pFloor)
{
    return -1;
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
    return false;
}

CRail* CameraPlayerCover(CBaseEntity* pPlayer)
{
    return nullptr;
}

float CameraPlayerCoverTime(CBaseEntity* pPlayer)
{
    return 0.0f;
}

bool CameraSurveillanceView(CBaseEntity* pPlayer, float h, CVector3D* pPosition, CVector3D* pTarget)
{
    return false;
}

CVector3D CameraRailNormal(const CRail* pRail)
{
    return CVector3D(0.0f, 0.0f, 1.0f);
}
