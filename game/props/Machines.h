/*
 * The machines: soda and coffee machines, the server and the surveillance desk. Stand-ins that
 * carry their base class, kind and starting values; their behaviour comes with the props code.
 */
#pragma once

#include "entities/DynamicCollisionEntity.h"
#include "player/RepairGame.h"

class CSmartPoint;

// A drink machine may be used once the clock value is at least this far past its last use.
constexpr float MACHINE_USE_INTERVAL = 30.0f; // clock units

class CSodaMachine : public CDynamicCollisionEntity
{
  public:
    CSodaMachine();

    CSmartPoint* usePoint = nullptr; // its "sodapoint", owned
    bool broken = false;
};

class CCoffeeMachine : public CDynamicCollisionEntity
{
  public:
    CCoffeeMachine();

    CSmartPoint* usePoint = nullptr; // its "coffeepoint", owned
    bool broken = false;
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

class CTVSurveillance : public CDynamicCollisionEntity
{
};
