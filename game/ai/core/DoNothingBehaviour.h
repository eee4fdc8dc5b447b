/*
 * CAIDoNothingBehaviour: holds a character still, whatever pushes its movement, and perceives
 * nothing meanwhile.
 */
#pragma once

#include "ai/core/AIBehaviour.h"

class CAIDoNothingBehaviour : public CAIBehaviour
{
  public:
    explicit CAIDoNothingBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::DoNothing)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    const char* GetName() const override { return "DO_NOTHING"; }
    bool CanPerceive() const override { return false; }
    void OnEnemySeen(CBaseEntity* pEntity) override {}
};
