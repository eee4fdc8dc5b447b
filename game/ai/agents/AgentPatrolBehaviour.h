/*
 * CAIAgentPatrolBehaviour: the security agent walks a route of points and stands looking
 * around at each. Spotting the player makes it shout; a spotted callback given with the route
 * then decides what happens, otherwise the agent gives chase.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/KvoVector.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class IFunctor;

class CAIAgentPatrolBehaviour : public CAIBehaviour
{
  public:
    static constexpr int32_t WALKING = 0;
    static constexpr int32_t WAITING = 1;
    static constexpr float FIRST_WAIT = 4.0f;
    // Seconds standing at a reached point.
    static constexpr float WAIT_MINIMUM = 2.0f;
    static constexpr float WAIT_MAXIMUM = 5.0f;
    // The cone narrows in the last chapters, so patrols are easier to sneak past.
    static constexpr float VISION_ANGLE = 2.0f;
    static constexpr float LATE_VISION_ANGLE = 1.25f;
    static constexpr float VISION_RANGE = 350.0f;

    explicit CAIAgentPatrolBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::AgentPatrol)
    {
    }
    ~CAIAgentPatrolBehaviour() override;

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    void OnArrived() override;
    const char* GetName() const override { return "AGENT_PATROL"; }
    void OnStuck() override;
    void OnEnemySeen(CBaseEntity* pEntity) override;
    void GetVisionCone(float& angle, float& range) const override;

    // Plans to the following points in route order until one can be reached. A route of one
    // point plans to it once; an empty route has nowhere to go.
    bool NextWaypoint();
    // Copies the route in and takes the callback over (the one held before is deleted).
    void SetRoute(const CKvoVector<CVector3D>& points, IFunctor* pOnSpotted);

    CKvoVector<CVector3D> route;
    float waitTime = FIRST_WAIT;
    int32_t state = WAITING;
    int32_t routeIndex = -1;
    IFunctor* spottedCallback = nullptr; // owned

  private:
    // Deletes the callback, or, while it runs, once it has returned: it may well leave the
    // patrol itself (sending every agent after the player, this one too).
    void DropCallback();
    IFunctor* m_pInvoking = nullptr; // the callback running now
    bool m_bDropAfterInvoke = false;
};
