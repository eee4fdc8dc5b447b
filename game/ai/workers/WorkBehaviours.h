/*
 * Working at a desk. CAIGoToWorkBehaviour picks a workplace (a "workplace" point in front of
 * a desk), fetches a chair when the workplace has none, carries it there, puts it down and
 * sits; CAIWorkBehaviour then keeps the worker seated with his computer on for 40 to 70
 * seconds and stands him up as soon as anything disturbs the scene.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CAIGoToWorkBehaviour : public CAIBehaviour
{
  public:
    static constexpr float REPLAN_INTERVAL = 0.5f;
    enum EPhase : int32_t
    {
        PHASE_NONE = 0,
        PHASE_FETCH_CHAIR = 1,
        PHASE_TO_WORKPLACE = 2,
    };
    // The story's own computers: workplaces this close to them stay free.
    static constexpr float RESERVED_RADIUS = 20.0f;

    explicit CAIGoToWorkBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::GoToWork)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    void OnArrived() override;
    void OnItemPlaced(CBaseEntity* pItem) override;
    const char* GetName() const override { return "GO TO WORK"; }

    // The workplace for the owner, claimed in his name; null for none.
    CBaseEntity* FindWorkplace();
    // Claims the chair to fetch (near the entity) and plans the walk to it.
    bool FetchChair(CBaseEntity* pNear);
    void TakeSeat(CBaseEntity* pChair);

    CKvoString chairName;
    CKvoString workplaceName;
    float replanInterval = REPLAN_INTERVAL;
    float replanCountdown = REPLAN_INTERVAL;
    int32_t phase = PHASE_NONE;
    CVector3D lastPlannedTarget = CVector3D(0, 0, 0);

  private:
    void Replan();
    void ForgetChair();
    // Gives back the claim on the chosen workplace when it is still this worker's.
    void ReleaseWorkplace();
    bool seated = false; // the errand ended in a seat; its workplace claim stays
};

class CAIWorkBehaviour : public CAIBehaviour
{
  public:
    explicit CAIWorkBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::Work)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    const char* GetName() const override { return "WORK"; }

    // Stands the worker up and clears what vanished; then, unless bDecide is false, decides.
    void StopWorking(bool bDecide);

    CKvoString computerName;
    CVector3D chairStart = CVector3D(0, 0, 0);
    CVector3D workplaceStart = CVector3D(0, 0, 0);
    CVector3D ownerStart = CVector3D(0, 0, 0);
    float elapsed = 0.0f;
    float duration = 0.0f;

  protected:
    // For the zombie's fake work, which enters the desk scene the same way.
    CAIWorkBehaviour(CAIBase* pController, EBehaviourType behaviourType)
        : CAIBehaviour(pController, behaviourType)
    {
    }
};
