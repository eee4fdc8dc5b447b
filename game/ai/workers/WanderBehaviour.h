/*
 * CAIWanderBehaviour: the office worker's idle life. He walks to a free spot 100 to 1000 units
 * away, stands a moment and decides again. On the way he stands up a knocked-over waste bin or
 * fetches a computer knocked off its desk, and starts a conversation with a colleague he
 * meets. With zombies or agents on the floor the stops are short and he looks frightened.
 */
#pragma once

#include "ai/core/AIBehaviour.h"

class CAIPawn;

class CAIWanderBehaviour : public CAIBehaviour
{
  public:
    static constexpr float FIRST_WAIT = 4.0f;
    // Bins and computers farther than this are not noticed.
    static constexpr float FIX_RANGE = 128.0f;
    // A conversation starts with the first colleague this close.
    static constexpr float TALK_RANGE = 80.0f;
    // After a conversation, this long (play clock) without another.
    static constexpr float TALK_PAUSE = 4.0f;

    explicit CAIWanderBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::Wander)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "WANDER"; }
    void OnStuck() override;
    bool IsAvailableToTalk() const override;

    // A knocked-over bin or a computer off its desk within reach, nobody's yet; checked at
    // most every half second of play clock each. Null for none.
    CBaseEntity* FindBinToFix();
    CBaseEntity* FindComputerToFix();
    // Starts a conversation with the first colleague in range when he can talk too.
    void LookForTalkPartner();

    float remainingWait = FIRST_WAIT;
    float chosenWait = FIRST_WAIT;
    float lastTalkCheck = 0.0f;
    bool arrived = false;
    float lastWasteBinCheck = 0.0f;
    float lastComputerCheck = 0.0f;

  private:
    CAIPawn* PawnController() const;
};
