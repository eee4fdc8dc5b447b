/*
 * CAIAgentChaseAndAttackEnemyBehaviour: the agent's chase after the player or another hostile
 * character. It runs in, stops at shooting range and fires while it sees the target (desks and
 * glass do not hide it), strikes with the pistol up close, calls the agents nearby in, and
 * after enough checks without sight of the player goes to where it last saw him.
 */
#pragma once

#include "ai/core/ChaseEnemyBehaviour.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CAIAgentChaseAndAttackEnemyBehaviour : public CAIChaseEnemyBehaviour
{
  public:
    static constexpr int32_t CHASING = 0;
    static constexpr int32_t IN_RANGE = 1;
    static constexpr int32_t SHOOTING = 2;
    static constexpr int32_t STRIKING = 3;
    // Range classes.
    static constexpr int32_t RANGE_NONE = 0;
    static constexpr int32_t RANGE_MELEE = 1;
    static constexpr int32_t RANGE_SHOOT = 2;
    static constexpr float MELEE_RANGE = 30.0f;      // below: a pistol blow
    static constexpr float SHOOT_RANGE_NEAR = 50.0f; // from here on shots
    static constexpr float SHOOT_RANGE_FAR = 150.0f; // up to here (inclusive)
    static constexpr float CHECK_INTERVAL = 0.2f;    // play clock, range and sight checks
    static constexpr float ALARM_INTERVAL = 0.2f;    // play clock
    static constexpr float ALARM_RANGE = 150.0f;     // agents nearer than this are called in
    static constexpr float LOST_SIGHT_STEP = 0.2f;   // added at each check without sight
    static constexpr float LOST_SIGHT_LIMIT = 3.0f;  // above it the agent gives up
    static constexpr float AIM_LEAD = 0.3f;          // seconds a moving target is led
    static constexpr int AIM_LAST_FRAME = 9;         // the shot leaves at the next frame
    // Desks and glass walls seen through in a row: past MOST_SEE_THROUGH_HITS the line
    // counts as blocked.
    static constexpr int MAX_SEE_THROUGH_HITS = MOST_SEE_THROUGH_HITS;
    // A finisher on the agent is refused once the chase of the player is longer than this.
    static constexpr float FINISHER_REFUSED_AFTER = 0.5f; // seconds

    explicit CAIAgentChaseAndAttackEnemyBehaviour(CAIBase* pController = nullptr)
        : CAIChaseEnemyBehaviour(pController, EBehaviourType::AgentChaseAndAttackEnemy)
    {
    }

    void Update(float dt) override;
    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "CHASE AND ATTACK ENEMY"; }
    void OnAttackActionEnd() override;
    // The controller perceives nothing during a chase.
    bool CanPerceive() const override { return false; }
    // Once it has chased the player long enough it does not let itself be finished.
    bool RefusesFinisher() const override { return playerChaseTime > FINISHER_REFUSED_AFTER; }

    // Melee, shooting or neither by the distance to the target.
    int32_t GetRangeClass() const;
    // No wall between the points; desks and glass walls are seen through.
    bool IsLineClear(const CVector3D& from, const CVector3D& to, CBaseEntity* pIgnored) const;
    // From the owner's head to the target.
    bool HasLineOfSight() const;
    // The range class, or none when a useful range has no sight.
    int32_t GetAttackMove() const;
    // Turns toward where a moving target will be while "shoot" winds up.
    bool AimAtTarget();
    void StartShooting();
    void StartMelee();

    int32_t state = CHASING;
    float lastCheckTime = 0.0f;    // play clock
    float lostSightCounter = 0.0f; // never reset while the chase runs
    CVector3D lastKnownPosition = CVector3D(0, 0, 0);
    float lastAlarmTime = 0.0f;   // play clock
    float playerChaseTime = 0.0f; // seconds the target has been the player

  private:
    bool IsLineClear(const CVector3D& from, const CVector3D& to, CBaseEntity* pIgnored,
                     int nSeeThroughHits) const;
    // Calls the perceiving agents nearby into the chase after the player.
    void RaiseAlarm();
    // The target when it exists and is shown.
    CBaseEntity* VisibleTarget() const;
};
