/*
 * CAIPawnAttackBehaviour: a worker who fights (reaction mode 2) picks the zombie to go for,
 * spreading the workers over the zombies by how many already chase each one, fetches the
 * nearest weapon item when his hands are empty, and hands over to the chase. Without a zombie
 * near he goes back to work.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;

class CAIPawnAttackBehaviour : public CAIBehaviour
{
  public:
    static constexpr float STEP_INTERVAL = 0.5f; // seconds
    static constexpr float TARGET_RADIUS = 300.0f;
    // Each worker already chasing a zombie makes it this much farther for the choice.
    static constexpr float CHASER_PENALTY = 100.0f;
    // An item that rolled this far from where the path was planned to gets a new path.
    static constexpr float ITEM_MOVED = 8.0f;
    // The user name of an item no path reaches: nobody bears it, so it counts as free.
    static constexpr const char* UNREACHABLE_USER = "INVALID";
    enum : int32_t
    {
        CHOOSING = 0,
        FETCHING = 1,
    };

    explicit CAIPawnAttackBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::PawnAttack)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "PAWN ATTACK"; }

    // The zombie to fight within the radius (full distance), or null.
    CBaseEntity* FindTarget(float fRadius) const;
    // The living, visible workers of the floor chasing this zombie.
    static int CountChasers(const CBaseEntity* pZombie);
    // Whether a worker takes this zombie on: visible, alive and none of the story's untouchables.
    static bool IsFightable(const CBaseEntity* pZombie);
    // The choice's measure for a zombie this far: the distance, each chaser adding its penalty.
    static float TargetScore(const CBaseEntity* pZombie, float fDistance);
    // Claims the nearest weapon item and plans to it; null (and nothing claimed) when none is
    // reachable.
    CBaseEntity* GoToNearestWeapon(const CVector3D& position);
    void Step();

    CKvoString weaponItemName;
    int32_t state = CHOOSING;
    CVector3D itemPosition = CVector3D(0, 0, 0);
    float stepInterval = STEP_INTERVAL;
    float stepTimer = STEP_INTERVAL;
};
