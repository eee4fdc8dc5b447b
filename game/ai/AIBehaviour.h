/*
 * CAIBehaviour: one thing a controller can be doing (chasing, fleeing, following the player, a
 * scripted walk). Stand-ins until the AI code: they are named and do nothing yet.
 */
#pragma once

#include "ai/BehaviourType.h"

class CBaseEntity;

class CAIBehaviour
{
  public:
    explicit CAIBehaviour(EBehaviourType behaviourType) : type(behaviourType) {}
    virtual ~CAIBehaviour() = default;
    CAIBehaviour(const CAIBehaviour&) = delete;
    CAIBehaviour& operator=(const CAIBehaviour&) = delete;

    virtual void Enter() {}
    virtual void Exit() {}
    // The player let go of the item a worker wants back.
    virtual void OnPlayerDroppedItem(CBaseEntity* pItem) {}
    // The owner put an item down.
    virtual void OnItemPlaced(CBaseEntity* pItem) {}
    // False for behaviours that ignore perception and noise.
    virtual bool CanPerceive() const { return true; }

    EBehaviourType type;
};

// The agents' chase: it counts how long the AI's target has been the player.
class CAIAgentChaseAndAttackEnemyBehaviour : public CAIBehaviour
{
  public:
    // A finisher on the agent is refused once the chase of the player is longer than this.
    static constexpr float FINISHER_REFUSED_AFTER = 0.5f; // seconds

    CAIAgentChaseAndAttackEnemyBehaviour() : CAIBehaviour(EBehaviourType::AgentChaseAndAttackEnemy)
    {
    }

    float playerChaseTime = 0.0f; // seconds
};
