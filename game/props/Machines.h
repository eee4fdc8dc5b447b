/*
 * The machines: soda and coffee machines, the server and the surveillance desk. Stand-ins that
 * carry their base class, kind and starting values; their behaviour comes with the props code.
 */
#pragma once

#include "entities/DynamicCollisionEntity.h"
#include "player/RepairGame.h"

class CSmartPoint;

// The local point of the drink machines' debris burst.
const CVector3D MACHINE_DEBRIS_POINT(0.0f, 32.0f, 16.0f);

// A drink machine may be used once the play clock is at least this far past its last use.
constexpr float MACHINE_USE_INTERVAL = 30.0f; // clock units

// What tells the two drink machines apart (VendingMachines.cpp).
struct STDrinkMachineRules;

// A drink machine: its use point, the player's use of it, blows and breaking, and the cover rails
// along its sides and front. The soda and coffee machines differ only by their rules row.
class CDrinkMachine : public CDynamicCollisionEntity
{
  public:
    explicit CDrinkMachine(const STDrinkMachineRules& machineRules);

    void Init(const char* pszTypeName) override;
    void Kill() override;
    void Update(float dt) override;
    bool CanInteract() override;
    void Interact() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void BreakIntoPieces() override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void OccupyCurrentTile() override;
    void LeaveTiles() override;
    void Activate() override;
    void RestoreSpawnState() override;
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;

    void CreateUsePoint();
    // Shows the broken mesh or the whole one, by the broken byte.
    void ShowBrokenMesh();

    CSmartPoint* usePoint = nullptr; // its "sodapoint" or "coffeepoint", owned
    bool broken = false;

  private:
    const STDrinkMachineRules& rules;
};

class CSodaMachine : public CDrinkMachine
{
  public:
    CSodaMachine();
};

class CCoffeeMachine : public CDrinkMachine
{
  public:
    CCoffeeMachine();
};

// A server rack: it idles with "relax", and in one story state the player repairs it through
// the repair mini-game, after which the story moves on whatever the result.
class CServer : public CDynamicCollisionEntity
{
  public:
    CServer();

    // Meshes, then its own action controller idling with "relax".
    void Init(const char* pszTypeName) override;
    // The base frame, then the use hint.
    void Update(float dt) override;
    // Story state 16, no sequence, the player close and not already repairing.
    bool CanInteract() override;
    // Starts the repair mini-game at the repair point.
    void BeginInteract() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void Activate() override;

    // The mini-game's callback: any result starts the next sequence.
    void OnRepairResult(ERepairMiniGameResult result);

    CVector3D repairPoint;
    CVector3D repairFacing;
};

// The surveillance desk: using it starts the camera view (TVSurveillance.cpp).
class CTVSurveillance : public CDynamicCollisionEntity
{
  public:
    CTVSurveillance();

    // Meshes, then its own action controller idling with "relax".
    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool CanInteract() override;
    void BeginInteract() override;
    // Fades to black and starts watching; the player's view code shows the camera after.
    void Interact() override;
    // The screens switch every 30 frames of "relax", the lights flicker every 4.
    void OnActionFrame(const char* pszAction, int frame) override;
    void Activate() override;
    bool CanOccupyArea(const CVector3D& minimum, const CVector3D& maximum, bool strict) override;

    CVector3D useSpot;
    CVector3D useFacing;
    int screenToggle = 0;
};
