/*
 * CAIAgentGetAlertedBehaviour: an agent heard a noise. It turns toward it, looks toward whoever
 * made it, walks to the noise and then to where its maker stood, and wanders off when nothing
 * turned up. Seeing someone on the way starts the chase (the default sighting).
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CAIAgentGetAlertedBehaviour : public CAIBehaviour
{
  public:
    static constexpr int32_t TURNING = 0;
    static constexpr int32_t LOOKING = 1;
    static constexpr int32_t TO_NOISE = 2;
    static constexpr int32_t TO_SOURCE = 3;
    // Seconds each state lasts at most.
    static constexpr float TURN_TIME = 0.5f;
    static constexpr float LOOK_TIME = 2.0f;
    static constexpr float WALK_TIME = 3.0f;
    static constexpr float VISION_ANGLE = 2.0f;
    static constexpr float VISION_RANGE = 300.0f;

    explicit CAIAgentGetAlertedBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::AgentGetAlerted)
    {
    }

    void Update(float dt) override;
    // Starts over, unless the agent is down, caught or reeling: then it resumes.
    void Enter() override;
    const char* GetName() const override { return "GETALERTED"; }
    void OnStuck() override {}
    void GetVisionCone(float& angle, float& range) const override
    {
        angle = VISION_ANGLE;
        range = VISION_RANGE;
    }

    CVector3D noisePosition = CVector3D(0, 0, 0);
    CVector3D sourcePosition = CVector3D(0, 0, 0); // the player when he made it, else the noise
    float timer = 0.0f;
    int32_t state = TURNING;
};
