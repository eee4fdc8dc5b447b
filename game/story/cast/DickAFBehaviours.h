/*
 * Dick after the finale: his decision (flee from a close player once provoked, else wander),
 * his wander (walk to a free tile, pause, decide again), the pause short while a provoked
 * Dick has the player near, and his flight from the player.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "ai/core/FleeBehaviour.h"

#include <cstdint>

class CAIDickAFTakeDecisionBehaviour : public CAIBehaviour
{
  public:
    static constexpr float FLEE_DISTANCE = 60.0f;
    static constexpr float HURRY_DISTANCE = 150.0f;

    explicit CAIDickAFTakeDecisionBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::TakeDecision)
    {
    }
    void Update(float dt) override;
    const char* GetName() const override { return "TAKE DECISION"; }
};

class CAIDickAFWanderBehaviour : public CAIBehaviour
{
  public:
    static constexpr float NEAR_DISTANCE = 100.0f;
    static constexpr int32_t WALKING = 0;
    static constexpr int32_t PAUSING = 1;

    explicit CAIDickAFWanderBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::Wander)
    {
    }
    void Update(float dt) override;
    void Enter() override;
    void OnArrived() override { state = PAUSING; }
    const char* GetName() const override { return "WANDER"; }
    void OnStuck() override;

    // The player is provoking Dick from close by.
    bool IsPlayerNear() const;

    float waitTimer = 4.0f;
    float waitTime = 4.0f; // the pause drawn when the walk starts
    int32_t state = WALKING;
};

class CAIDickAFFleeBehaviour : public CAIFleeBehaviourBase
{
  public:
    // Dick flees anew while the player is within this horizontal distance.
    static constexpr float RECHECK_DISTANCE = 60.0f;

    explicit CAIDickAFFleeBehaviour(CAIBase* pController = nullptr)
        : CAIFleeBehaviourBase(pController)
    {
    }
    void Update(float dt) override;
};
