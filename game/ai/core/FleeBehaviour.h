/*
 * The flight shared by the office workers (CAIFleeBehaviour) and Dick after the finale
 * (story/cast/DickAFBehaviours.h): run 200 to 300 units straight away from the danger, look
 * back every 1.5 s and flee anew while it is still close; calm down and wander at the path's
 * end.
 */
#pragma once

#include "ai/core/AIBehaviour.h"

class CAIFleeBehaviourBase : public CAIBehaviour
{
  public:
    static constexpr float CHECK_INTERVAL = 1.5f; // seconds between looks back
    static constexpr float FIRST_CHECK = 0.5f;
    static constexpr float FRIGHTENED_MOOD_SECONDS = 1.0f;

    explicit CAIFleeBehaviourBase(CAIBase* pController)
        : CAIBehaviour(pController, EBehaviourType::Flee)
    {
    }

    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "FLEE"; }
    void OnStuck() override;
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return true; }

    float checkTimer = FIRST_CHECK;

  protected:
    // Steps the check timer; true on the frame it runs out (it is then wound up again).
    bool CheckDue(float dt);
    // At the path's end (then arrived) or not yet time for the danger check: the step ends.
    bool ArrivedOrNotDue(float dt);
    // A worker drops what he carries before he runs.
    virtual void PrepareToRun() {}
};

class CAIFleeBehaviour : public CAIFleeBehaviourBase
{
  public:
    // Hostiles this close to a fleeing worker make him flee anew.
    static constexpr float RECHECK_RADIUS = 64.0f;

    explicit CAIFleeBehaviour(CAIBase* pController = nullptr) : CAIFleeBehaviourBase(pController) {}
    void Update(float dt) override;

  protected:
    void PrepareToRun() override;
};
