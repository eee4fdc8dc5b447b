/*
 * CAIGoToLKPBehaviour: an agent that lost sight of the player walks to the last place it saw
 * him, snaps onto it and wanders from there; a place it cannot reach makes it wander at once.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/maths/Vector3D.h"
#include "entities/Gaits.h"

#include <cstdint>

class CAIGoToLKPBehaviour : public CAIBehaviour
{
  public:
    // Within this horizontal distance the place is reached.
    static constexpr float ARRIVAL_DISTANCE = 2.0f;
    static constexpr float VISION_ANGLE = 1.25f;
    static constexpr float VISION_RANGE = 250.0f;

    explicit CAIGoToLKPBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::GoToLKP)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "GOTOLKP"; }
    void OnStuck() override;
    void GetVisionCone(float& angle, float& range) const override
    {
        angle = VISION_ANGLE;
        range = VISION_RANGE;
    }

    CVector3D lastKnownPosition = CVector3D(0, 0, 0);
    int32_t movementMode = GAIT_WALK;
};
