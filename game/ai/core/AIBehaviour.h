/*
 * CAIBehaviour: one activity of an AI controller (working, wandering, a chase, a scripted walk).
 * A controller owns its behaviours, registered once under their EBehaviourType; exactly one is
 * current. The virtual operations keep a fixed order so that every behaviour class, added in
 * its own file, overrides the same slots.
 */
#pragma once

#include "ai/core/BehaviourType.h"

class CAIBase;
class CBaseEntity;

// A look through glass walls (and, for the agents, desks) stops after this many see-through
// hits in a row: panes lying almost in one place would otherwise be hit in turn for long.
constexpr int MOST_SEE_THROUGH_HITS = 8;

class CAIBehaviour
{
  public:
    // The base view cone: a flat wedge of this full angle (radians) and range (units).
    static constexpr float DEFAULT_VISION_ANGLE = 0.78f;
    static constexpr float DEFAULT_VISION_RANGE = 100.0f;

    CAIBehaviour(CAIBase* pController, EBehaviourType behaviourType)
        : controller(pController), type(behaviourType)
    {
    }
    // For behaviours made before their controller is known (the controller sets it).
    explicit CAIBehaviour(EBehaviourType behaviourType) : type(behaviourType) {}
    virtual ~CAIBehaviour() = default;
    CAIBehaviour(const CAIBehaviour&) = delete;
    CAIBehaviour& operator=(const CAIBehaviour&) = delete;

    // One step with the owner's frame time (seconds).
    virtual void Update(float dt) {}
    // Becomes current; resets what the activity needs.
    virtual void Enter() {}
    virtual void Exit() {}
    // The player let go of an item (office workers want their things back).
    virtual void OnPlayerDroppedItem(CBaseEntity* pItem) {}
    // The owner reached the end of its path.
    virtual void OnArrived() {}
    // The owner put down what it carried.
    virtual void OnItemPlaced(CBaseEntity* pItem) {}
    // The owner may not be finished now.
    virtual bool RefusesFinisher() const { return false; }
    // A constant upper-case name, for debugging only.
    virtual const char* GetName() const { return "UNDEF"; }
    virtual void OnAttackActionEnd() {}
    virtual void OnUseActionEnd() {}
    // The owner makes no progress: snap to the tile, re-plan around the route, else decide.
    virtual void OnStuck();
    // The stuck steps every behaviour shares: stop, snap to the cell's centre and plan again
    // round the cell ahead; false when that plan failed (the path is then cleared).
    bool RepathAfterStuck();
    // A wander's stuck step: the path dropped, snapped to the cell, stopped, and entered again.
    void StartOverAfterStuck();
    virtual bool IsAvailableToTalk() const { return false; }
    // False for behaviours during which the controller perceives nothing.
    virtual bool CanPerceive() const { return true; }
    // Perception found an enemy; the base hands it to the controller.
    virtual void OnEnemySeen(CBaseEntity* pEntity);
    virtual void GetVisionCone(float& angle, float& range) const
    {
        angle = DEFAULT_VISION_ANGLE;
        range = DEFAULT_VISION_RANGE;
    }
    virtual void OnHit(CBaseEntity* pAttacker) {}
    virtual void OnHitRecovered() {}

    CAIBase* controller = nullptr; // the owning controller
    bool pathOk = true;            // the result of the last re-plan after being stuck
    EBehaviourType type;
};
