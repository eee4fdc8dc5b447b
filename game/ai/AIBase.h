/*
 * CAIBase: the AI controller a character owns and deletes. A stand-in until the AI code gives
 * it its behaviours: it keeps its owner, faction, current behaviour and tile blocker mask, and
 * its operations are named and do nothing yet (the answers are the harmless ones: nothing is
 * current, every tile may be entered, no path is found).
 */
#pragma once

#include "ai/BehaviourType.h"

#include <cstdint>

class CAIBehaviour;
class CBaseEntity;
class IFunctor;
class CVector3D;

class CAIBase
{
  public:
    explicit CAIBase(CBaseEntity* pOwner, uint16_t nFactionMask = 0)
        : owner(pOwner), factionMask(nFactionMask)
    {
    }
    virtual ~CAIBase() = default;
    CAIBase(const CAIBase&) = delete;
    CAIBase& operator=(const CAIBase&) = delete;

    // Faction masks the player's team-up writes.
    static constexpr uint16_t FACTION_FOLLOWER = 4;
    static constexpr uint16_t FACTION_FORMER_FOLLOWER = 9;
    // A path search without a node limit.
    static constexpr int NO_NODE_LIMIT = -1;

    // Set-up once the owner is complete.
    virtual void Init() {}
    // Switches to a behaviour (nothing when it is current; None stops the controller).
    virtual void SetBehaviour(EBehaviourType type) {}
    // The current behaviour has that type.
    virtual bool IsBehaviour(EBehaviourType type) const { return false; }
    // One step: the current behaviour, perception, path following.
    virtual void Update() {}
    virtual void Flee(const CVector3D& from, int nMode) {}
    virtual void Wander(int nMode) {}
    virtual void ChaseAndAttack(const char* pszTargetName) {}
    // Switches to EBehaviourType::TeamFollowPlayer.
    virtual void TeamFollowPlayer() {}
    // Back to the character's own decisions.
    virtual void TakeDecision() {}
    virtual void OnHit(CBaseEntity* pAttacker) {}
    // An enemy has been seen (or heard shooting close by).
    virtual void OnEnemySeen(CBaseEntity* pEnemy) {}
    // A scripted walk to the destination; the callback (owned by the controller) runs there.
    virtual void GoToAndCallback(const CVector3D& destination, IFunctor* pOnArrival) {}
    // The entity the AI is after; null for none.
    virtual CBaseEntity* GetTargetEntity() const { return nullptr; }
    // Perception skips that entity for the given seconds.
    virtual void IgnoreEntity(const char* pszName, float fSeconds) {}
    // The tile under a position may be entered by this controller.
    virtual bool IsWalkable(const CVector3D& position) const { return true; }
    // Moves the owner onto the nearest enterable tile centre when it stands where it may not.
    virtual void SnapToWalkableTile() {}
    // Searches a path with this controller's blocker mask and reserves its destination.
    virtual bool PathTo(const CVector3D& destination, int nNodeLimit) { return false; }
    // Seconds an enemy must keep the player in sight before it reacts.
    virtual float GetAlertThreshold() const { return 0.0f; }

    CBaseEntity* owner;                       // the character it steers
    uint16_t factionMask;                     // 16-bit faction bits
    CAIBehaviour* currentBehaviour = nullptr; // owned by the controller
    float behaviourStartTime = 0.0f;          // clock value when the behaviour began
    uint32_t tileBlockerMask = 0;             // tiles of these blocker bits are not entered
};
