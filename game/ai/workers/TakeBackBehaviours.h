/*
 * Office workers want their things back. CAIChasePlayerForItemBehaviour follows the player
 * while he carries the worker's chair or computer and sends him back to work, or to fetch the
 * computer, once it is put down. CAIGoToFixComputerBehaviour carries a computer lying off its
 * desk back onto a free desk place, CAIGoToFixWasteBinBehaviour stands a knocked-over bin
 * against a wall. Both fixers claim the object, walk to it, pick it up, choose a place on the
 * tile grid, walk beside it and put the object down there.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CTile;

class CAIChasePlayerForItemBehaviour : public CAIBehaviour
{
  public:
    static constexpr float REPLAN_INTERVAL = 0.5f;
    static constexpr float FIRST_CHECK = 0.25f;
    static constexpr float CHECK_INTERVAL = 0.5f;
    // He waits once this close to the player, and plans anew when the player moved this far.
    static constexpr float WAIT_DISTANCE = 20.0f;

    explicit CAIChasePlayerForItemBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::ChasePlayerForItem)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void OnPlayerDroppedItem(CBaseEntity* pItem) override;
    void OnArrived() override {}
    const char* GetName() const override { return "CHASE PLAYER FOR ITEM"; }

    // The player holds a chair or computer he took from this worker.
    bool PlayerCarriesMyItem() const;

    float replanTimer = REPLAN_INTERVAL;
    float checkTimer = FIRST_CHECK;
    CVector3D aimedPoint = CVector3D(0, 0, 0);
};

// What the two fixers share: the state, the claimed object and the tiles of the put-down.
class CAIFixBehaviourBase : public CAIBehaviour
{
  public:
    enum EState : int32_t
    {
        STATE_TO_OBJECT = 0,
        STATE_CARRYING = 1,
    };
    // Reached within this distance; moved farther than the near distance, planned anew.
    static constexpr float REACH_SQUARED = 256.0f;
    static constexpr float MOVED_SQUARED = 100.0f;

    using CAIBehaviour::CAIBehaviour;

    // The step on its interval (a failed one decides anew); walking to the object, the walk
    // ends once it is within reach.
    void Update(float dt) override;
    virtual bool Step() = 0;

  protected:
    // The object this fixer goes for, by name.
    virtual CKvoString& ObjectName() = 0;
    // Takes the object the controller named and claims it; without one it decides anew.
    void ClaimNamedObject(const CKvoString& named);
    // Turns the worker from the standing tile to the placement tile and puts the item down.
    void PutDownOnPlacement();
    // Drops the worker's target and the object's claim.
    void DropClaim(CKvoString& objectName);

  public:
    int32_t state = STATE_TO_OBJECT;
    CVector3D objectPosition = CVector3D(0, 0, 0);
    CTile* standingTile = nullptr;
    CTile* placementTile = nullptr;
    float stepInterval = 0.0f;
    float stepTimer = 0.0f;
};

class CAIGoToFixComputerBehaviour : public CAIFixBehaviourBase
{
  public:
    static constexpr float STEP_INTERVAL = 0.5f;
    static constexpr int MAX_ATTEMPTS = 6;

    explicit CAIGoToFixComputerBehaviour(CAIBase* pController = nullptr);

    void Enter() override;
    void OnArrived() override;
    void OnItemPlaced(CBaseEntity* pItem) override;
    const char* GetName() const override { return "GO TO FIX COMPUTER"; }

    bool Step() override;
    void PlanPlacement();
    // The free tile in front of a desk tile where the worker stands to put the computer down.
    CTile* FindStandingTile(CTile* pDeskTile);

    CKvoString& ObjectName() override { return computerName; }
    CKvoString computerName;
    bool placing = false;
    int32_t attempts = 0;
};

class CAIGoToFixWasteBinBehaviour : public CAIFixBehaviourBase
{
  public:
    static constexpr float STEP_INTERVAL = 0.25f;
    static constexpr float PICK_UP_SQUARED = 1024.0f; // 32 units

    explicit CAIGoToFixWasteBinBehaviour(CAIBase* pController = nullptr);

    void Enter() override;
    void OnArrived() override;
    void OnItemPlaced(CBaseEntity* pItem) override;
    const char* GetName() const override { return "GO TO FIX WASTEBIN"; }

    bool Step() override;
    // A free tile against a wall on rings around the worker, with a tile beside it to stand.
    void PlanPlacement();
    CTile* FindStandingTile(CTile* pTile);

    CKvoString& ObjectName() override { return binName; }
    CKvoString binName;
};
