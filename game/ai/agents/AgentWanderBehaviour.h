/*
 * CAIAgentWanderBehaviour: an agent with nothing to do walks to a free spot 100 to 1000 units
 * away, stands a moment and decides again.
 */
#pragma once

#include "ai/core/AIBehaviour.h"

class CAIAgentWanderBehaviour : public CAIBehaviour
{
  public:
    static constexpr float FIRST_WAIT = 4.0f;
    static constexpr float WALK_MINIMUM = 100.0f;
    static constexpr float WALK_MAXIMUM = 1000.0f;
    // Seconds standing at the spot.
    static constexpr float WAIT_MINIMUM = 1.0f;
    static constexpr float WAIT_MAXIMUM = 3.0f;
    static constexpr float VISION_ANGLE = 1.5f;
    static constexpr float VISION_RANGE = 200.0f;

    explicit CAIAgentWanderBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::AgentWander)
    {
    }

    void Update(float dt) override;
    // A new spot; when none can be reached the agent stands its wait where it is.
    void Enter() override;
    void OnArrived() override { arrived = 1; }
    const char* GetName() const override { return "AGENT_WANDER"; }
    void OnStuck() override;
    void GetVisionCone(float& angle, float& range) const override
    {
        angle = VISION_ANGLE;
        range = VISION_RANGE;
    }

    float waitTime = FIRST_WAIT;
    int32_t arrived = 0;
};
