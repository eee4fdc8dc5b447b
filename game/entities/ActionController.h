/*
 * CActionController: the actions of one animated entity by name, playing one at a time at 30
 * frames per second. Every animation frame passed is reported to the owner (OnActionFrame), a
 * switch is reported too (OnActionChanged), and a non-looping action chains to its next action
 * (or the default one) in the update that enters its last frame. Created by the entity that
 * animates and deleted with it; it owns its actions.
 */
#pragma once

#include "entities/Action.h"
#include "shared/KvoHash.h"
#include "shared/KvoString.h"

class CBaseEntity;

class CActionController
{
  public:
    // Frames per second of every action; frame events are counted at this rate.
    static constexpr float FRAMES_PER_SECOND = 30.0f;
    static constexpr unsigned int ACTION_BUCKETS = 101;

    explicit CActionController(CBaseEntity* pOwner);
    ~CActionController();
    CActionController(const CActionController&) = delete;
    CActionController& operator=(const CActionController&) = delete;

    // Loads the animation on the owner's model and registers a new action under `name`. Null
    // (and nothing done) without an owner or an owner model. The action is made even when the
    // model lacks that animation; such an action never advances.
    CAction* AddAction(const char* name, const char* nextName, int loop, int priority,
                       float speedFactor, bool locked, bool noCollision, bool pushable);
    // Switches to the named action when nothing plays, or when (forced or of a priority >= the
    // current one's) it is not already current. Unknown names are ignored.
    void PlayAction(const char* name, bool force);
    void PlayDefaultAction(bool force);
    // Switches unconditionally (no priority test); nothing when an action of that name plays.
    void SetAction(CAction* pAction);

    // False for null; for a name this controller lacks, true only while nothing plays.
    bool IsPlaying(const char* name) const;
    // The current action's name contains `text` (case-sensitive).
    bool IsPlayingLike(const char* text) const;
    int GetFrame() const;
    int GetFrameCount() const;
    void SetFrame(int frame);
    // The animation the model shows; "" without a model or animation.
    CKvoString GetAnimationName() const;
    // The action of that name, or null.
    CAction* GetAction(const char* name) const;

    // Advances the current action by dt (at most animationSpeed / 30 s) and sends its events.
    void Update(float dt);

    CBaseEntity* owner;
    CKvoHash<CAction*> actions;
    CAction* current = nullptr;
    CKvoString defaultName; // played when a non-looping action without nextName ends
    bool paused = false;    // Update does nothing while set
};
