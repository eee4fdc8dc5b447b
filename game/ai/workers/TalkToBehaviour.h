/*
 * CAITalkToBehaviour: one side of a conversation between two office workers. They face each
 * other and play the talking animation for 10 to 15 seconds, until one of them is pushed
 * away, leaves the conversation or somebody steps between them; then both decide again.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/maths/Vector3D.h"

class CAITalkToBehaviour : public CAIBehaviour
{
  public:
    static constexpr float TALK_MINIMUM = 10.0f, TALK_MAXIMUM = 15.0f;
    // Pushed farther than this from where he stood, the partner is gone.
    static constexpr float PARTNER_DRIFT = 2.0f;

    explicit CAITalkToBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::TalkTo)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override;
    const char* GetName() const override { return "TALK"; }

    // The conversation still holds for the owner and that partner.
    bool ShouldGoOn(CBaseEntity* pPartner) const;

    float remainingTime = 0.0f;
    CVector3D partnerPosition = CVector3D(0, 0, 0);
};
