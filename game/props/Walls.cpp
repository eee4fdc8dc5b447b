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

void CWall::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    exteriorPiece = pszTypeName && std::strstr(pszTypeName, "exterior") != nullptr;
}

CRoofWall::CRoofWall()
{
    SetWallStart(*this);
}

CCrystalWall::CCrystalWall()
{
    kind = EEntityKind::Wall;
}

CClosableWall::~CClosableWall()
{
    delete firstLeaf;
    delete secondLeaf;
}

void CClosableWall::Init(const char* pszTypeName)
{
    CWall::Init(pszTypeName);
    CGameWorld* pWorld = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    if (!pWorld || !firstLeafType || !secondLeafType || firstLeaf || secondLeaf)
        return;
    CVector3D at = WallPoint(-leafCreationOffset);
    firstLeaf = pWorld->CreateEntity(firstLeafType, &at, &rotation, floor);
    at = WallPoint(leafCreationOffset);
    secondLeaf = pWorld->CreateEntity(secondLeafType, &at, &rotation, floor);
}

CVector3D CClosableWall::WallPoint(float along)
{
    // Turned as the wall's model is turned, then moved to the wall.
    CMatrix4x4 turn;
    turn.Rota(rotation.x, rotation.y, rotation.z);
    return CVector3D(along, 0.0f, 0.0f) * turn + position;
}

void CClosableWall::PlaceLeaf(CBaseEntity* pLeaf, float side, float offset)
{
    if (!pLeaf)
        return;
    pLeaf->SetPositionNow(offset != 0.0f ? WallPoint(side * offset) : position);
    pLeaf->SetRotationNow(rotation);
}

void CClosableWall::SetClosed()
{
    PlaceLeaf(firstLeaf, -1.0f, 0.0f);
    PlaceLeaf(secondLeaf, 1.0f, 0.0f);
}

void CClosableWall::SetOpen()
{
    PlaceLeaf(firstLeaf, -1.0f, LEAF_OPEN_OFFSET);
    PlaceLeaf(secondLeaf, 1.0f, LEAF_OPEN_OFFSET);
}

CExteriorWindow::CExteriorWindow()
{
    health = 20.0f;
    firstLeafType = "lockdownwindow1";
    secondLeafType = "lockdownwindow2";
}

CExteriorBlockableWindow::CExteriorBlockableWindow()
{
    firstLeafType = "lockdownwindow1";
    secondLeafType = "lockdownwindow2";
}

CExteriorDoor::CExteriorDoor()
{
    firstLeafType = "exteriordoordoor1";
    secondLeafType = "exteriordoordoor2";
    leafCreationOffset = 100.0f;
}

CServerEntrance::CServerEntrance()
{
    firstLeafType = "serverentrancedoor1";
    secondLeafType = "serverentrancedoor2";
}

bool CExteriorWindow::ShatterGlass(const CVector3D& direction)
{
    return false;
}

void CExteriorBlockableWindow::PlaceBlockingLeg(const char* pszLegMeshName) {}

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
