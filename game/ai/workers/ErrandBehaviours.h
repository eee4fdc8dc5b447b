/*
 * The office worker's errands at use points between work spells: a drink at the coffee or
 * soda machine, the toilet, and an empty can or cup into a waste bin. Each claims a free point
 * or bin so that no colleague takes it, walks there, plays the use action and gives the claim
 * back, also when the errand is broken off.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CAIGoToDrinkBehaviour : public CAIBehaviour
{
  public:
    static constexpr float REPLAN_INTERVAL = 0.5f;
    // An empty-handed worker looks for knocked-over bins this often (play clock).
    static constexpr float BIN_SCAN_INTERVAL = 0.25f;

    explicit CAIGoToDrinkBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::GoToDrink)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    void OnArrived() override;
    const char* GetName() const override { return "GO TO DRINK"; }
    void OnUseActionEnd() override;

    void PlanRoute();
    CBaseEntity* PickMachinePoint();
    CBaseEntity* FindFallenWasteBin();

    CKvoString pointName;
    float replanInterval = REPLAN_INTERVAL;
    float replanTimer = REPLAN_INTERVAL;
    float binScanStamp = 0.0f;
};

class CAIGoToPeeBehaviour : public CAIBehaviour
{
  public:
    static constexpr float REPLAN_INTERVAL = 0.5f;
    // The toilets lie off the corridors: their plan may search this many nodes.
    static constexpr int TOILET_SEARCH_NODES = 128;
    // The player in a toilet area this close makes the worker give up.
    static constexpr float PLAYER_TOO_CLOSE = 50.0f;

    explicit CAIGoToPeeBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::GoToPee)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    void OnArrived() override;
    const char* GetName() const override { return "GO TO PEE"; }
    void OnUseActionEnd() override;
    void OnStuck() override;

    void PlanRoute();
    CBaseEntity* PickToiletPoint();

    CKvoString pointName;
    float replanInterval = REPLAN_INTERVAL;
    float replanTimer = REPLAN_INTERVAL;
};

class CAIGoToThrowDrinkBehaviour : public CAIBehaviour
{
  public:
    static constexpr float STEP_INTERVAL = 0.25f;
    // Without a bin for longer than this he drops the drink where he stands.
    static constexpr float GIVE_UP_AFTER = 10.0f;

    explicit CAIGoToThrowDrinkBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::GoToThrowDrink)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    void OnArrived() override;
    const char* GetName() const override { return "GO TO THROW DRINK"; }

    // One step of the bin search; false when the errand is given up.
    bool Step();
    CBaseEntity* FindWasteBin();
    void ReleaseWasteBin();

    CKvoString binName;
    CVector3D binPosition = CVector3D(0, 0, 0);
    float stepInterval = STEP_INTERVAL;
    float stepTimer = STEP_INTERVAL;
    float searchTime = 0.0f;
};
