/*
 * Walls and the building's shell: plain and roof walls, glass walls, the closable walls
 * (exterior windows and doors, the blockable window, the server entrance) with their moving
 * leaves, the exterior corner and pieces, the roof air-conditioning units and the company
 * banner. Stand-ins that carry their base class, kind and starting values.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "props/CollisionProp.h"
#include "shared/KvoList.h"

class CPolygon;

class CWall : public CCollisionProp
{
  public:
    CWall();

    // The base set-up; a type name containing "exterior" marks an exterior piece.
    void Init(const char* pszTypeName) override;

    bool exteriorPiece = false;
};

class CRoofWall : public CCollisionProp
{
  public:
    CRoofWall();
};

class CCrystalWall : public CCollisionProp
{
  public:
    CCrystalWall();
};

// A wall with two moving leaves, which it asks the factory for by type name and keeps.
class CClosableWall : public CWall
{
  public:
    // Both leaves at the wall's position, at once.
    virtual void SetClosed();
    // The leaves LEAF_OPEN_OFFSET to either side, at once.
    virtual void SetOpen();

    static constexpr float LEAF_OPEN_OFFSET = 19.0f;

    CBaseEntity* firstLeaf = nullptr; // owned; not registered with the world
    CBaseEntity* secondLeaf = nullptr;
};

class CExteriorWindow : public CClosableWall
{
  public:
    CExteriorWindow();

    // True when the glass shattered.
    virtual bool ShatterGlass(const CVector3D& direction);

    bool glassIntact = true;
    CKvoList<CPolygon*> glassPolygons;
};

class CExteriorDoor : public CClosableWall
{
};

class CExteriorBlockableWindow : public CClosableWall
{
  public:
    // Shows the leg mesh and the window becomes blocked.
    virtual void PlaceBlockingLeg(const char* pszLegMeshName);
};

class CServerEntrance : public CClosableWall
{
};

class CExteriorWallCorner : public CBaseEntity
{
  public:
    CExteriorWallCorner();
};

class CExterior : public CCollisionProp
{
  public:
    CExterior();
};

class CRoofAAC : public CCollisionProp
{
  public:
    CRoofAAC();
};

class CHalvornBanner : public CCollisionProp
{
  public:
    CHalvornBanner();
};
