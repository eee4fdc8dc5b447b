/*
 * The office worker's CAIChaseAndAttackEnemyBehaviour: it hits the target 3 to 5 times with
 * what he holds and then hands back to his controller, and sends a follower who strays from
 * the player back to him.
 */
#pragma once

#include "ai/core/ChaseEnemyBehaviour.h"

#include <cstdint>

class CAIChaseAndAttackEnemyBehaviour : public CAIChaseEnemyBehaviour
{
  public:
    static constexpr int LEAST_ATTACKS = 3;
    static constexpr int ATTACK_SPREAD = 3; // 3, 4 or 5 attacks
    // A follower farther than this from the player (full distance) goes back to him.
    static constexpr float FOLLOWER_LEASH = 180.0f;
    // Followers shout only this near the player.
    static constexpr float SHOUT_DISTANCE = 80.0f;

    explicit CAIChaseAndAttackEnemyBehaviour(CAIBase* pController = nullptr);

    void Update(float dt) override;
    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "CHASE AND ATTACK ENEMY"; }
    void OnAttackActionEnd() override;
    bool IsAvailableToTalk() const override { return false; }
    // A chasing worker perceives nothing.
    bool CanPerceive() const override { return false; }

    bool IsTargetInReach();
    bool IsTargetBusy();
    void StartAttack();
    // A battle cry from a follower in view, now and then.
    void Shout();

    int32_t attackState = 0; // 0 ready, 1 an attack plays
    int32_t attacksWanted = LEAST_ATTACKS;
    int32_t attacksMade = 0;

  private:
    // Strike when in reach, else approach afresh once the path ran out.
    void AttackOrApproach();
    static int32_t DrawAttacksWanted();
};
