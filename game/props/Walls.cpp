/*
 * Starting values of the walls and the building's shell, and the stand-in bodies of their
 * operations.
 */
#include "props/Walls.h"

#include "entities/EntityKind.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"

#include <cstring>

namespace
{

// Walls block the game camera and cast only the static shadow.
void SetWallStart(CDynamicCollisionEntity& wall)
{
    wall.kind = EEntityKind::Wall;
    wall.cameraObstacle = true;
    wall.castsShadow = false;
    wall.castsStaticShadow = true;
}

} // namespace

CWall::CWall()
{
    SetWallStart(*this);
}

CRoofWall::CRoofWall() {}

CCrystalWall::CCrystalWall()
{
    kind = EEntityKind::Wall;
    health = maxHealth = FULL_HEALTH;
    meleeTarget = true;
}

CExteriorBlockableWindow::CExteriorBlockableWindow()
{
    exteriorPiece = true;
}

CExteriorDoor::CExteriorDoor()
{
    firstLeafType = "exteriordoordoor1";
    secondLeafType = "exteriordoordoor2";
    leafCreationOffset = 100.0f;
    collisionThreshold = 0.5f;
}

CServerEntrance::CServerEntrance()
{
    firstLeafType = "serverentrancedoor1";
    secondLeafType = "serverentrancedoor2";
    movementDuration = 1.5f;
    collisionThreshold = 0.5f;
    hideLeavesWhenOpen = false;
}

CExteriorWallCorner::CExteriorWallCorner()
{
    castsShadow = false;
    castsStaticShadow = true;
}

CExterior::CExterior()
{
    kind = EEntityKind::ExteriorPiece;
}

CRoofAAC::CRoofAAC()
{
    SetWallStart(*this);
}

CHalvornBanner::CHalvornBanner()
{
    castsShadow = false;
    castsStaticShadow = false;
}
