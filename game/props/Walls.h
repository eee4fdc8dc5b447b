/*
 * Walls and the building's shell: plain and roof walls, glass walls, the closable walls
 * (exterior windows and doors, the blockable window, the server entrance) with their moving
 * leaves, the exterior corner and pieces, the roof air-conditioning units and the company
 * banner. Their base class, kind and starting values, and the closable walls' leaves; the
 * walls' own behaviour comes with the props code.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "shared/KvoList.h"

class CPolygon;

class CWall : public CDynamicCollisionEntity
{
  public:
    CWall();

    // The base set-up; a type name containing "exterior" marks an exterior piece.
    void Init(const char* pszTypeName) override;

    bool exteriorPiece = false;
};

class CRoofWall : public CDynamicCollisionEntity
{
  public:
    CRoofWall();
};

class CCrystalWall : public CDynamicCollisionEntity
{
  public:
    CCrystalWall();
};

// A wall with two moving leaves, which it asks the factory for by type name and keeps.
class CClosableWall : public CWall
{
  public:
    // Deletes its leaves: the world does not know them.
    ~CClosableWall() override;

    // The wall's set-up, then its two leaves beside it.
    void Init(const char* pszTypeName) override;
    // Both leaves at the wall's position, at once.
    virtual void SetClosed();
    // The leaves LEAF_OPEN_OFFSET to either side, at once.
    virtual void SetOpen();

    static constexpr float LEAF_OPEN_OFFSET = 19.0f;
    static constexpr float DEFAULT_LEAF_OFFSET = 20.0f;

    CBaseEntity* firstLeaf = nullptr; // owned; not registered with the world
    CBaseEntity* secondLeaf = nullptr;

  protected:
    // What each kind of closable wall sets in its constructor: the leaves' type names and how
    // far to either side they are made.
    const char* firstLeafType = nullptr;
    const char* secondLeafType = nullptr;
    float leafCreationOffset = DEFAULT_LEAF_OFFSET;

  private:
    // The world point `along` units on the wall's own x axis from its origin.
    CVector3D WallPoint(float along);
    // The leaf at the local point (side x offset, 0, 0), with the wall's rotation.
    void PlaceLeaf(CBaseEntity* pLeaf, float side, float offset);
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
  public:
    CExteriorDoor();
};

class CExteriorBlockableWindow : public CClosableWall
{
  public:
    CExteriorBlockableWindow();

    // Shows the leg mesh and the window becomes blocked.
    virtual void PlaceBlockingLeg(const char* pszLegMeshName);
};

class CServerEntrance : public CClosableWall
{
  public:
    CServerEntrance();
};

class CExteriorWallCorner : public CBaseEntity
{
  public:
    CExteriorWallCorner();
};

class CExterior : public CDynamicCollisionEntity
{
  public:
    CExterior();
};

// A roof air-conditioning unit: animated, four rails around it and its corner cells closed
// (RoofUnits.cpp).
class CRoofAAC : public CDynamicCollisionEntity
{
  public:
    CRoofAAC();

    void Init(const char* pszTypeName) override;
    void OccupyCurrentTile() override;
    // Adds the rails the first time only.
    void Activate() override;
};

// The company banner, with one rail along its side (RoofUnits.cpp).
class CHalvornBanner : public CDynamicCollisionEntity
{
  public:
    CHalvornBanner();

    void Init(const char* pszTypeName) override;
    void Activate() override;
};
