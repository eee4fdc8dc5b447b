/*
 * CAIAgentTakeDecisionBehaviour: the agent's choice when an activity ends. A player close by
 * with no wall between is chased; otherwise the agent wanders. It decides at once and
 * perceives nothing meanwhile.
 */
#pragma once

#include "ai/core/AIBehaviour.h"

class CAIAgentTakeDecisionBehaviour : public CAIBehaviour
{
  public:
    // A player nearer than this (horizontally) is chased when no wall is between.
    static constexpr float CHASE_DISTANCE = 80.0f;
    // Half width of the corridor tested for walls.
    static constexpr float CLEAR_RADIUS = 5.0f;

    explicit CAIAgentTakeDecisionBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::AgentTakeDecision)
    {
    }

    void Update(float dt) override;
    const char* GetName() const override { return "AGENT TAKE DECISION"; }
    bool CanPerceive() const override { return false; }
};
