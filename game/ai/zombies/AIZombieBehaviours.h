/*
 * The zombie controller's own behaviours: the shamble about the floor, the hunt that starts
 * whenever a zombie sees a victim, turning away from a wall or a victim another zombie holds,
 * the story's zombie seated at a desk as if it still worked, and the zombie waiting in the dark
 * for the player while the power is off. One body file each: AIZombieWanderBehaviour.cpp,
 * AIZombieChaseAndAttackBehaviour.cpp, AIZombieFleeBehaviour.cpp,
 * AIZombieFakeWorkBehaviour.cpp, AIZombiePowerOffBehaviour.cpp.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "ai/core/ChaseEnemyBehaviour.h"
#include "ai/workers/WorkBehaviours.h"
#include "shared/KvoString.h"

#include <cstdint>

class CBaseEntity;
class CCharacterEntity;
class CVector3D;

class CAIZombieChaseAndAttackBehaviour : public CAIChaseEnemyBehaviour
{
  public:
    // Victims are looked for this often and this far (play-clock seconds, units).
    static constexpr float VICTIM_CHECK_INTERVAL = 0.25f;
    static constexpr float VICTIM_RADIUS = 60.0f;
    static constexpr float REACH_CHECK_INTERVAL = 0.25f;
    // At most one blow in this many seconds.
    static constexpr float ATTACK_INTERVAL = 2.0f;
    // Squared horizontal distances: no blow beyond the lunge's, close blows up to the close one.
    static constexpr float LUNGE_SQUARED = 1600.0f;
    static constexpr float CLOSE_SQUARED = 400.0f;
    // An armed zombie shoots from 16 to 200 units.
    static constexpr float SHOT_MINIMUM_SQUARED = 256.0f;
    static constexpr float SHOT_MAXIMUM_SQUARED = 40000.0f;
    static constexpr float SHOT_CLEARANCE = 2.0f;
    // A held or invulnerable target this near is left alone.
    static constexpr float BUSY_TARGET_SQUARED = 1600.0f;
    static constexpr float INVULNERABLE_IGNORE = 1.0f;
    static constexpr float HELD_IGNORE_MINIMUM = 2.0f, HELD_IGNORE_MAXIMUM = 5.0f;
    static constexpr float OTHER_VICTIM_IGNORE = 1.0f;
    // A stuck zombie this near its target (full squared distance) keeps after it.
    static constexpr float STUCK_NEAR_SQUARED = 22500.0f;
    // Glass walls seen through one behind another: past MOST_SEE_THROUGH_HITS the look stops
    // and counts the line as clear, as only glass was met.
    static constexpr int MOST_GLASS_WALLS = MOST_SEE_THROUGH_HITS;

    explicit CAIZombieChaseAndAttackBehaviour(CAIBase* pController = nullptr)
        : CAIChaseEnemyBehaviour(pController, EBehaviourType::ChaseAndAttackEnemy)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override {}
    void OnArrived() override;
    const char* GetName() const override { return "ZOMBIE CHASE AND ATTACK"; }
    void OnStuck() override;
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return true; }

    // No wall between the points; glass walls are seen through.
    bool IsLineClear(const CVector3D& from, const CVector3D& to, CBaseEntity* pIgnored);
    void UpdateUnreachableTime(CBaseEntity* pTarget);
    // Seconds of unreachable player before the zombie gives up, by difficulty and spawned flag.
    float GetGiveUpTime() const;
    bool CanShoot(CBaseEntity* pVictim);
    // The blow to play at the victim, when one is due.
    bool ChooseAttack(CBaseEntity* pVictim, CKvoString& actionName);

    float lastAttackCheck = 0.0f; // play clock
    float lastAttack = 0.0f;      // play clock
    float unreachableTime = 0.0f; // seconds
    float lastReachCheck = 0.0f;  // play clock

  private:
    bool IsLineClearThrough(const CVector3D& from, const CVector3D& to, CBaseEntity* pIgnored,
                            int nGlassWalls);
};

class CAIZombieWanderBehaviour : public CAIBehaviour
{
  public:
    static constexpr float FIRST_WAIT = 4.0f;
    static constexpr float WAIT_MINIMUM = 0.5f, WAIT_MAXIMUM = 1.0f;
    static constexpr float OBSTACLE_INTERVAL = 0.5f;
    // A plan that found nothing is not tried again for this long.
    static constexpr float FAILED_PLAN_PAUSE = 0.5f;
    static constexpr float NEAR_MINIMUM = 100.0f, NEAR_MAXIMUM = 1000.0f;
    static constexpr float FAR_MINIMUM = 1000.0f, FAR_MAXIMUM = 1500.0f;
    // The wall probe: this many collision radii, one unit ahead.
    static constexpr float PROBE_RADII = 1.5f;

    explicit CAIZombieWanderBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::Wander)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override {}
    void OnArrived() override { arrived = 1; }
    const char* GetName() const override { return "WANDER"; }
    void OnStuck() override;
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return true; }

    // The wall probe along the owner's movement direction; the nearest contact goes to the
    // output. Shared with the flight.
    static bool FindWallAhead(CAIBase& ai, CVector3D& contact);

    float remainingWait = FIRST_WAIT;
    float chosenWait = FIRST_WAIT;
    float obstacleTimer = OBSTACLE_INTERVAL;
    int32_t arrived = 0;
    // Counts down after a plan that found nothing.
    float failedPlanPause = 0.0f;
};

class CAIZombieFleeBehaviour : public CAIBehaviour
{
  public:
    static constexpr int TRIES = 15;
    static constexpr float FLIGHT_MINIMUM = 50.0f, FLIGHT_MAXIMUM = 200.0f;

    explicit CAIZombieFleeBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::Flee)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override {}
    void OnArrived() override;
    const char* GetName() const override { return "FLEE"; }
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return true; }

    float obstacleTimer = CAIZombieWanderBehaviour::OBSTACLE_INTERVAL;
};

// Seated at a desk as if still working: the desk scene of the office worker's work, without
// its panic, ended by any disturbance of the scene.
class CAIZombieFakeWorkBehaviour : public CAIWorkBehaviour
{
  public:
    explicit CAIZombieFakeWorkBehaviour(CAIBase* pController = nullptr)
        : CAIWorkBehaviour(pController, EBehaviourType::ZombieFakeWork)
    {
    }
    ~CAIZombieFakeWorkBehaviour() override = default;

    void Update(float dt) override;
    void Exit() override;
    void OnArrived() override {}
    const char* GetName() const override { return "FAKEWORK"; }
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return false; }

    // Gets up and wanders.
    void Abort();

  private:
    // Empties the chair and workplace names that no longer name anything.
    void ForgetVanished();
    void StandUp();
};

class CAIZombiePowerOffBehaviour : public CAIBehaviour
{
  public:
    // Within 14 units the zombie is in contact; after 0.75 s of it the player is grabbed.
    static constexpr float CONTACT_SQUARED = 196.0f;
    static constexpr float GRAB_AFTER = 0.75f;
    // Beyond x 200, the zombie shadows a player in the band -60 < z < 60 along x = 230.
    static constexpr float SHADOW_FROM_X = 200.0f;
    static constexpr float SHADOW_X = 230.0f;
    static constexpr float SHADOW_BAND = 60.0f;
    // A shadowing zombie's contact comes at once.
    static constexpr float SHADOW_CONTACT = 100.0f;
    static constexpr int GRAB_VARIANT = 3;

    explicit CAIZombiePowerOffBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::ZombiePowerOff)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void Exit() override {}
    void OnArrived() override {}
    const char* GetName() const override { return "POWEROFF"; }
    void OnStuck() override {}
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return false; }
    void OnEnemySeen(CBaseEntity*) override {}

    float contactTimer = 0.0f; // seconds
};
