/*
 * Starting values of the walls and the building's shell, and the stand-in bodies of their
 * operations.
 */
#include "props/Walls.h"

#include "entities/EntityKind.h"

#include <cstring>

namespace
{

// Walls block the game camera and cast only the static shadow.
void SetWallStart(CCollisionProp& wall)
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
    CCollisionProp::Init(pszTypeName);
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

void CClosableWall::SetClosed() {}

void CClosableWall::SetOpen() {}

CExteriorWindow::CExteriorWindow()
{
    health = 20.0f;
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
