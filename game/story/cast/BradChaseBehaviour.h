/*
 * Zombie Brad's chase (CAIBradChaseAndAttackEnemyBehaviour): he hunts the player at a walk
 * while the player stays in his area and no scripted sequence plays, swipes when close, and
 * otherwise walks home and stands there facing +x.
 */
#pragma once

#include "ai/core/ChaseEnemyBehaviour.h"

#include <cstdint>

class CAIBradChaseAndAttackEnemyBehaviour : public CAIChaseEnemyBehaviour
{
  public:
    // Brad's area: the hunt is on while the player's x is at most this.
    static constexpr float AREA_LIMIT_X = 200.0f;
    static constexpr float HOME_RADIUS = 6.0f;
    // Full 3D distance that counts as close (inclusive).
    static constexpr float CLOSE_DISTANCE = 30.0f;
    enum : int32_t
    {
        HOME = 0,
        HUNTING = 1,
        ATTACK_STARTED = 2,
    };

    explicit CAIBradChaseAndAttackEnemyBehaviour(CAIBase* pController = nullptr)
        : CAIChaseEnemyBehaviour(pController, EBehaviourType::BradChaseAndAttackEnemy)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "BRAD CHASE AND ATTACK ENEMY"; }
    void OnAttackActionEnd() override { bradState = HUNTING; }
    bool IsAvailableToTalk() const override { return false; }

    bool IsAtHome() const;
    bool IsTargetClose() const;
    void StartAttack();
    static CVector3D HomePoint() { return CVector3D(100.0f, 0.0f, 20.0f); }

    int32_t bradState = HOME;

  private:
    // The player is in the area and no sequence plays.
    static bool MayHunt();
};
