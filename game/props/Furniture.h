/*
 * The office furniture: chairs, waste bins, computers, desks and tables, the whisky table,
 * sofas, plants, the cupboard, the toilet block and drinks. Each class's body lives in a file
 * of its own (named beside the class); the heavy furniture's starting values are in
 * Furniture.cpp.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"

#include <cstdint>

class CCharacterEntity;
class CPolygon;
class CSmartPoint;
class CTile;
class CTrigger;
struct STKnockBack;

// Office chairs: sat on, pushed, carried, thrown, knocked over and broken (Chair.cpp).
class CChair : public CBaseEntity
{
  public:
    CChair();

    void UpdateMovement() override;
    void OnPushedBy(CBaseEntity* pPusher) override;
    bool Push(CBaseEntity* pPusher, const CVector3D& pusherPosition) override;
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    bool IgnoresCollisionWith(CBaseEntity* pEntity) override;
    void SetPhysicsEnabled(bool on) override;
    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool CanOccupyTile(CTile* pCell) override;
    void ApplyWeaponDefinition() override;
    void AlignToTile() override;
    void OnDropped(CBaseEntity* pHolder) override;
    void RestoreSpawnState() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;

    // Turns toward a blocked neighbour (a desk) of the cell; null: the cell under it.
    void AlignToCell(CTile* pCell);

    bool pushed = false; // something moved it; the next movement step settles it
};

// Waste bins: pushed over, catching thrown drinks (WasteBin.cpp).
class CWasteBin : public CBaseEntity
{
  public:
    // Tip pressure above this knocks a standing bin over.
    static constexpr float TIP_PRESSURE = 0.5f;

    CWasteBin();

    void UpdateMovement() override;
    void OnPushedBy(CBaseEntity* pPusher) override;
    bool Push(CBaseEntity* pPusher, const CVector3D& pusherPosition) override;
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    void SetPhysicsEnabled(bool on) override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool CanOccupyTile(CTile* pCell) override;
    void OnDropped(CBaseEntity* pHolder) override;
    void RestoreSpawnState() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;

    float tipPressure = 0.0f;
    bool upright = true;
    bool pushed = false;
};

// The computer on a desk, with the work place in front of it (Computer.cpp).
class CComputer : public CBaseEntity
{
  public:
    // Seconds between two screen pictures while someone works at it.
    static constexpr float SCREEN_INTERVAL = 0.25f;
    // The work place lies this far ahead of the computer.
    static constexpr float WORKPLACE_DISTANCE = 16.0f;

    CComputer();

    void UpdateTimers() override;
    void UpdateMovement() override;
    void OnPushedBy(CBaseEntity* pPusher) override;
    bool OnHitPolygon(CPolygon* pPolygon, const CVector3D& hit, const CVector3D& normal) override;
    void OnHitEntity(CBaseEntity* pEntity) override;
    void Init(const char* pszTypeName) override;
    void Kill() override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    bool IgnoresCollisionWith(CBaseEntity* pEntity) override;
    void SetPhysicsEnabled(bool on) override;
    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool CanOccupyTile(CTile* pCell) override;
    void OccupyCurrentTile() override;
    void ApplyWeaponDefinition() override;
    void ReleaseLinks() override;
    void LeaveTiles() override;
    void AlignToTile() override;
    void OnDropped(CBaseEntity* pHolder) override;
    void RestoreSpawnState() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;

    // True when the computer stands on a desk cell (two occupants, the desk first); with
    // `pDesk`, on that desk.
    virtual bool IsOnDesk(CBaseEntity* pDesk = nullptr);
    // Turns a computer that stands alone on a desk tile to a free side.
    static void FaceFreeSide(CTile* pTile, CComputer* pComputer);
    // The cell ahead is free to sit at; never on a diagonal.
    bool IsFrontFree();
    void CreateWorkplace();
    void KillWorkplace();
    // Shows the screen of the index while on, none while off.
    void UpdateScreens();
    // The chair at its work place, whose sitter owns the computer; null without one.
    CBaseEntity* GetChair();

    CSmartPoint* workplace = nullptr; // its "workplace", owned
    bool on = false;                  // someone works at it
    int screenIndex = 0;
    float screenTimer = SCREEN_INTERVAL;
    bool pushed = false;
};

// Desks and the coffee table: low cover, vaulted over by knocked characters, damaged and
// broken by blows (Table.cpp).
class CTable : public CDynamicCollisionEntity
{
  public:
    CTable();

    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    void Draw(float dt) override;
    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override;
    void RestoreSpawnState() override;
    bool CanVaultOver(CCharacterEntity* pCharacter, const CVector3D& direction) override;
    bool GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction, STKnockBack& path,
                      float& eventTime) override;
    void Smash() override;

    // Shows the "<model>_broken" mesh instead of the whole one.
    virtual void SetBroken(bool value);

    bool broken = false;      // the "<model>_broken" mesh is shown
    bool coffeeTable = false; // the model is the "coffeetable"
};

// The whisky table with its four bottles: any blow breaks it, and during a sequence its
// bottles fly off (WhiskyTable.cpp).
class CWhiskyTable : public CDynamicCollisionEntity
{
  public:
    CWhiskyTable();

    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    void Draw(float dt) override;
    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool CanBeUsedBy(CBaseEntity* pUser, const char* pszFilter) override;
    bool CanVaultOver(CCharacterEntity* pCharacter, const CVector3D& direction) override;
    bool GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction, STKnockBack& path,
                      float& eventTime) override;
    void Smash() override;

    // Shows at most four bottles.
    virtual void SetBottleCount(int nCount);

    int bottles = 4; // bottles left on it, 0 to 4
};

// Sofas: low cover, damaged and broken by blows (Sofa.cpp).
class CSofa : public CDynamicCollisionEntity
{
  public:
    CSofa();

    void Init(const char* pszTypeName) override;
    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override;
    void RestoreSpawnState() override;

    // Shows the broken mesh or the whole one, by the broken byte.
    void ShowBrokenMesh();

    bool broken = false;
};

// Potted plants: every blow shakes leaves off, enough of them break the pot (Plant.cpp).
class CPlant : public CDynamicCollisionEntity
{
  public:
    CPlant();

    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;
};

// The cupboard the player takes the dynamite from early in the story (Cupboard.cpp).
class CCupboard : public CDynamicCollisionEntity
{
  public:
    // Offered within this distance of its front (squared, x-z).
    static constexpr float REACH_SQUARED = 144.0f;

    CCupboard();

    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool CanInteract() override;
    void BeginInteract() override;
    void Interact() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void Activate() override;
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;

    CVector3D useSpot;   // the model origin in the world, taken when its floor becomes current
    CVector3D useFacing; // from the cupboard toward its front
};

// The toilet block: walls off its cabins, marks its room, offers two points (Toilet.cpp).
class CToilet : public CDynamicCollisionEntity
{
  public:
    CToilet();
    ~CToilet() override;

    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool CanOccupyCurrentTile() override;
    void OccupyCurrentTile() override;
    void LeaveTiles() override;
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;
    void OccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool footprint) override;

    void CreatePoints();
    void RemovePoints();
    // What entering a trigger box does: nothing of its own.
    void OnTriggerEntered(CBaseEntity* pEntity);

    CTrigger* firstTrigger = nullptr; // owned, not registered with the world
    CTrigger* secondTrigger = nullptr;
    CSmartPoint* firstPoint = nullptr; // its "toiletpoint" points
    CSmartPoint* secondPoint = nullptr;
};

// A can or a cup as an entity; one that lands in a standing bin is gone (Drink.cpp).
class CDrink : public CBaseEntity
{
  public:
    void OnHitEntity(CBaseEntity* pEntity) override;
};
