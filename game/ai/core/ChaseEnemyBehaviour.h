/*
 * The chase after a named target that the office worker's, the agent's and the zombies' chases
 * build on: CAIChaseEnemyBehaviour plans the approach and keeps re-planning while the target
 * moves. The target is the controller's target name.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;

class CAIChaseEnemyBehaviour : public CAIBehaviour
{
  public:
    static constexpr float REPLAN_INTERVAL = 0.5f; // seconds
    // Within this horizontal distance the target is reached (inclusive).
    static constexpr float ARRIVAL_DISTANCE = 10.0f;
    // The target moved this far from the aimed point: plan again.
    static constexpr float REPLAN_MOVE = 10.0f;
    // How near the approach ends: the held item's reach when it is longer than the least one.
    static constexpr float DEFAULT_REACH = 64.0f;
    static constexpr float LEAST_WEAPON_REACH = 16.0f;
    static constexpr float VISIBLE_POINT_MINIMUM = 16.0f;
    // A player in wall cover is approached from this far along the wall.
    static constexpr float COVER_OFFSET = 8.0f;
    static constexpr float LOST_TARGET_MINIMUM = 100.0f;
    static constexpr float LOST_TARGET_MAXIMUM = 1000.0f;

    using CAIBehaviour::CAIBehaviour;

    // The first path toward the target, at a run.
    void ApproachTarget();
    // The per-frame pursuit: arrival within 10, a re-plan every 0.5 s when the target moved.
    void TrackTarget(float dt);
    // The named target, looked up again every time; hidden or missing is none.
    CBaseEntity* FindTarget() const;

    float replanTimer = REPLAN_INTERVAL;
    CVector3D aimedPoint = CVector3D(0, 0, 0);

  private:
    // The player in cover: plans to a point along his wall. False when that does not apply.
    bool PathToPlayerInCover(CBaseEntity* pTarget);
};
