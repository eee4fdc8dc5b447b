/*
 * CAIAgentFollowPlayerBehaviour: an agent fighting on the player's side keeps to a ring around
 * him, on a free tile he can see from, and plans its way around the player's own tiles. It
 * perceives nothing, so nothing it sees draws it away.
 */
#pragma once

#include "ai/core/AIBehaviour.h"
#include "shared/KvoList.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CTile;

class CAIAgentFollowPlayerBehaviour : public CAIBehaviour
{
  public:
    // The ring around the player (horizontal distance, both ends included).
    static constexpr float RING_MINIMUM = 20.0f;
    static constexpr float RING_MAXIMUM = 52.0f;
    static constexpr float RING_STEP = 16.0f;
    static constexpr int RING_ANGLES = 20;
    static constexpr float RING_ANGLE_STEP = 0.31415927f;
    // Nearer than this (full distance) the agent walks; farther it runs.
    static constexpr float WALK_DISTANCE = 40.0f;
    // The spot is tested every 0.5 to 1 s.
    static constexpr float FIRST_SPOT_TIMER = 0.5f;
    static constexpr float SPOT_TIMER_MINIMUM = 0.5f;
    static constexpr float SPOT_TIMER_SPREAD = 0.5f;
    // The wall test runs this high above the floor.
    static constexpr float SIGHT_HEIGHT = 8.0f;

    explicit CAIAgentFollowPlayerBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::AgentFollowPlayer)
    {
    }

    void Update(float dt) override;
    // At a run.
    void Enter() override;
    // Turns to the player.
    void OnArrived() override;
    const char* GetName() const override { return "AGENT FOLLOW PLAYER"; }
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return false; }

    // The ring; false (the outputs untouched) without a player.
    bool GetFollowRange(float& minimum, float& maximum) const;
    // On the ring, on a free tile (or one only this agent holds), no wall to the player.
    bool IsGoodSpot(const CVector3D& point) const;
    // True at a spot test (every 0.5 to 1 s) that finds the path's end no good spot.
    bool NeedsNewSpot(float dt);
    // Searches the ring for a good spot and plans there around the player; true on a plan.
    bool FindSpot(float minimum, float maximum);
    // Sets the zone bit on the player's tile and its neighbours, remembering them.
    void MarkPlayerTiles();

    float spotTimer = FIRST_SPOT_TIMER;
    CKvoList<CTile*> markedTiles; // only during one plan

  private:
    // Clears the zone bit of the marked tiles and forgets them.
    void UnmarkPlayerTiles();
};
