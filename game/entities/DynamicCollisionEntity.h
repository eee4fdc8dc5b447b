/*
 * CDynamicCollisionEntity: the base of every floor object with collision geometry of its own
 * (walls, door frames, floor pieces, exterior pieces, furniture, machines, doors, the lift, the
 * stairs, plants, the "blocker" objects). Two meshes come from the model's folder: the
 * collision mesh "<name>_col.obj", whose triangles join the floor's collision polygons and are
 * what rays, sweeps and the camera hit, and the footprint mesh "<name>_srr.obj", which only
 * marks the tile cells under the object. Both lists live in floor coordinates and follow every
 * change of position, rotation or facing: the previous transform is undone, the new applied.
 * Entities standing on the object (attached by name) ride along when it moves.
 *
 * Two yaw conventions meet here: the base turns the model by atan2(x, z) of a facing
 * direction, while this class turns its polygons by atan2(z, x) whenever the facing changes.
 * The floor reader places an object with SetPositionNow, SetDirection and then SetRotation, so
 * a loaded object ends at its stored rotation either way.
 *
 * The operations live in two files: DynamicCollisionEntity.cpp (meshes, moves, attachment,
 * kill and restore) and DynamicCollisionFootprint.cpp (tile cells and rails).
 */
#pragma once

#include "entities/BaseEntity.h"
#include "shared/KvoDList.h"
#include "shared/KvoList.h"

class CCharacterEntity;
class CRail;
struct STKnockBack;

class CDynamicCollisionEntity : public CBaseEntity
{
  public:
    // The radius and health every collision object starts with.
    static constexpr float COLLISION_RADIUS = 0.001f;
    static constexpr float COLLISION_HEALTH = 100.0f;

    CDynamicCollisionEntity();
    // Takes its polygons out of the floor, frees both meshes, its rails and its names.
    ~CDynamicCollisionEntity() override;

    // --- Overrides, in the base's order ---------------------------------------------------
    // A collision object is never put on the floor.
    void AdjustToFloor(const CVector3D& in, CVector3D& out) override;
    // The base's Init, the model's shadow and outline settings, then both meshes.
    void Init(const char* pszTypeName) override;
    void Kill() override;
    // Debris, and the destroyed-assets countdown early in the story.
    void BreakIntoPieces() override;
    void SetDirection(const CVector3D& value) override;
    void FaceDirection(const CVector3D& value) override;
    void SetPosition(const CVector3D& value) override;
    void SetPositionNow(const CVector3D& value) override;
    void SetRotation(const CVector3D& value) override;
    void SetRotationNow(const CVector3D& value) override;
    // Plays the hit sound only; health does not change.
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool CanOccupyTile(CTile* pCell) override;
    bool CanOccupyCurrentTile() override;
    void OccupyCurrentTile() override;
    // The attached entities on the same floor occupy their cells; no weapon definition.
    void ApplyWeaponDefinition() override;
    // The attached entities leave their cells.
    void ReleaseLinks() override;
    void LeaveTiles() override;
    bool CheckCurrentTile() override;
    void DrawDebugTiles(bool blocked) override;
    // Gives the polygons back to a hidden object's floor, then the base's restore.
    void RestoreSpawnState() override;

    // --- New virtual operations -----------------------------------------------------------
    // May the box (mesh-local corners) stand where the object is: every 16-unit sample on
    // the grid and accepted by the strict or the normal cell test.
    virtual bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict);
    // Takes the box's cells: as occupant, or in footprint mode only marking them covered.
    virtual void OccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool footprint);
    // The cell exists and is neither closed, covered nor blocked; occupants do not matter.
    virtual bool CanOccupyTileStrict(CTile* pCell);
    virtual bool IsMeleeTarget();
    // Crash-through: may a knocked character fly over this object, along which path.
    virtual bool CanVaultOver(CCharacterEntity* pCharacter, const CVector3D& direction);
    virtual bool GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction,
                              STKnockBack& path, float& eventTime);
    virtual void Smash();

    // --- Plain operations -----------------------------------------------------------------
    void LoadCollisionMesh();
    void LoadFootprintMesh();
    // Sets each polygon again from its first three points moved by position - previous.
    void TranslatePolygons(CKvoDList<CPolygon*>& list);
    // Sets each polygon again from its first three points turned back by the previous
    // rotation and then by the current one, about the position.
    void RotatePolygons(CKvoDList<CPolygon*>& list);
    // Moves every attached entity that still exists by the offset (SetPositionNow) and drops
    // the names of those that do not.
    void MoveAttachedEntities(const CVector3D& offset);
    void AttachEntity(const CKvoString& entityName);
    void DetachEntity(const CKvoString& entityName);
    // Switches the floor's ray and sweep tests on or off for every collision polygon.
    void SetCollisionEnabled(bool on);
    void ClearRails();
    // The rail nearest to the point in the x-z plane closer than maxDistance, with its
    // closest point at the point's height; null when the nearest one has no cover entry and
    // includeAll is false.
    CRail* FindNearestRail(const CVector3D& point, CVector3D& closest, bool includeAll,
                           float maxDistance);

    // --- Fields, in their fixed order -----------------------------------------------------
    CKvoDList<CPolygon*> collisionPolygons; // floor coordinates; owned; registered with the floor
    CKvoDList<CPolygon*> footprintPolygons; // floor coordinates; owned; never registered
    CKvoList<CKvoString> attachedNames;
    CKvoList<CRail*> rails; // owned
    CVector3D previousPosition;
    CVector3D previousRotation;
    CVector3D previousDirection;
    CVector3D collisionBoxMinimum; // mesh-local
    CVector3D collisionBoxMaximum;
    CVector3D footprintBoxMinimum; // mesh-local, grown from (0, 0, 0)
    CVector3D footprintBoxMaximum;
    bool meleeTarget = false;
    bool cameraObstacle = false; // the camera's wall check counts only such owners' polygons

  private:
    // The attached entity of that name as the world finds it (not hidden), else null.
    CBaseEntity* FindAttached(const CKvoString& entityName) const;
    void LoadMesh(const char* suffix, CKvoDList<CPolygon*>& list, CVector3D& minimum,
                  CVector3D& maximum, bool owned);
};
