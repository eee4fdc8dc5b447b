/*
 * What the game camera asks of the floor and of the player, in one place: the tile under a
 * point (lift tiles), the nearest wall that hides the subject, the sideways wall probe, the
 * security agents near a point, and the player's surveillance and cover state. Each answer is
 * "nothing" where the floor or the player cannot say.
 */
#pragma once

#include "shared/maths/Vector3D.h"

#include <vector>

class CBaseEntity;
class CRail;
class CScenario;

// The cell under a point: whether it is a lift cell and the lift that covers it.
struct STCameraCell
{
    bool liftTile = false;
    CBaseEntity* lift = nullptr;
};
STCameraCell CameraCellAt(CScenario* pFloor, const CVector3D& point);

// The storey of a floor, 0 (basement) to 7 (roof).
int CameraFloorIndex(CScenario* pFloor);

// The nearest wall between two points whose owner blocks the camera's view; false when none.
bool CameraWallBetween(CScenario* pFloor, const CVector3D& from, const CVector3D& to,
                       CVector3D* pHit);

// The sideways probe: a wall of the floor's partition leaves crosses the segment.
bool CameraSideProbeHits(CScenario* pFloor, const CVector3D& from, const CVector3D& to);

// The living security agents of the floor within `radius` of a point, nearest first.
std::vector<CBaseEntity*> CameraAgentsNear(CScenario* pFloor, const CVector3D& point, float radius);

// The player's side: the surveillance view is open; its current cover rail and the seconds
// spent in it; the surveillance camera shown (position and target), false when none.
bool CameraPlayerWatchesSurveillance(CBaseEntity* pPlayer);
CRail* CameraPlayerCover(CBaseEntity* pPlayer);
float CameraPlayerCoverTime(CBaseEntity* pPlayer);
bool CameraSurveillanceView(CBaseEntity* pPlayer, float h, CVector3D* pPosition,
                            CVector3D* pTarget);
// The rail's outward normal.
CVector3D CameraRailNormal(const CRail* pRail);
