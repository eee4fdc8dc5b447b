/*
 * The office worker CPawn, on which the agents and the story characters build (their own
 * headers: ai/agents/Agent.h, story/cast/). Its operations are spread by topic over the Pawn*.cpp
 * files named at each group below.
 */
#pragma once

#include "entities/CharacterEntity.h"

#include <cstdint>

class CAIBase;

class CPawn : public CCharacterEntity
{
  public:
    // Blows this pawn through its whole life.
    static constexpr float START_HEALTH = 50.0f;
    static constexpr float NORMAL_RADIUS = 5.0f;
    // A dead pawn rises this long after a zombie killed it.
    static constexpr float RISE_MINIMUM = 2.0f;
    static constexpr float RISE_SPREAD = 3.0f;
    static constexpr unsigned int NO_VOICE = 0xFFFFFFFFu;
    static constexpr float TEAM_MATE_MOVE_FACTOR = 1.1f;

    CPawn();
    // The starting values a character class sets in its constructor: kind, standing still,
    // health, speed and radius.
    void SetStartValues(EEntityKind startKind, float startHealth, float speed, float startRadius);

    // --- Overrides of the entity base (PawnThink.cpp, PawnBody.cpp).
    float GetUpdateInterval() override;
    void UpdatePassThrough() override;
    void UpdateMovement() override;
    void Think() override;
    void Init(const char* pszTypeName) override;
    void Kill() override;
    void Update(float dt) override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    bool IgnoresCollisionWith(CBaseEntity* pEntity) override;
    void BreakIntoPieces() override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    // Every activation starts with a fresh synced-action record under the pawn's name, so a
    // catch or finisher can pair it up with another character; then the controller restarts.
    void Activate() override;
    void Deactivate() override;
    // The player may recruit this worker now (PawnRecruit.cpp).
    bool CanInteract() override;
    // Puts the worker under the player's use button while he may be recruited.
    void OfferToPlayer();
    // The held item's put-down at frame 6 of "place", after the frame's other events
    // (PawnHeldItems.cpp).
    void PutBackOnPlaceFrame(const char* pszAction, int nFrame);

    // --- Overrides of the character base (PawnThink.cpp, PawnLooks.cpp).
    void UpdateCorpse(float dt) override;
    void PickRandomEyebrows() override;
    void PickRandomFace() override;
    void SetMood(int nMood, float fSeconds) override;
    void Die(int nMode) override;
    void Blink() override;
    bool UsesTileNavigation() override { return true; }
    // A placeable item with a return cell goes back there; anything else is dropped.
    bool DropHeldItem() override;
    // Plays "place"; its frame event puts the item back.
    void PlaceHeldItem() override;

    // --- Doors (PawnDoors.cpp): a latched door walked into is opened by its use action, whose
    // frame 6 uses the target.
    void OnBlockedByDoor(CBaseEntity* pDoor) override;

    // A team-mate walks a little faster, but not on stairs nor in a synced action.
    virtual void UpdateMoveFactor();

    // --- Actions, hits and reactions (PawnActions.cpp, PawnActionFrames.cpp, PawnHits.cpp).
    void CreateActions() override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool ChainAttack() override;
    bool IsInAttackRange(CBaseEntity* pEntity) override;
    int ResolveCatchStruggle() override;
    // Whether a blow may start a new impact reaction now (agents and zombies ask it too).
    virtual bool CanReactToHit();
    virtual void PlayActionFrameSounds(const char* pszAction, int nFrame);
    // The numbers of the next light (1, 2) and heavy (3, 4) impact actions, shared by every
    // office worker and agent for the whole run; both step after each knock-back.
    static int32_t lightImpact;
    static int32_t heavyImpact;
    static void StepImpactCounters();

    // --- The look (PawnLooks.cpp).
    virtual void SetSkin(int nSkin);
    virtual void SetFaceExpression(int nExpression);
    virtual void SetEyebrows(int nState);
    virtual void SetHair(int nHair);
    virtual void SetBody(int nBody);
    virtual void SetLegs(int nLegs);
    virtual void SetShoes(int nShoes);
    virtual void SetFists(bool bClenched);

    // The worker protests that the player took his chair or computer (PawnProtest.cpp).
    virtual void ProtestItemTaken(const char* pszItemTypeName);
    // Stops the keyboard typing this pawn started, when it still sounds. Called when "sit"
    // ends, on Deactivate and on Kill (never per frame, which would cut it at once).
    void StopVoice();
    // Sets the held item down on its return cell, on the desk there when there is one, and
    // tells the behaviour (PawnHeldItems.cpp).
    void PutHeldItemBack();

    bool teamMember = false;    // true while the worker follows the player
    float riseCountdown = 0.0f; // seconds until a dead worker rises as a zombie; 0 = never
    float lastHitTime = 0.0f;   // play clock of the last accepted blow
    float stuckTime = 0.0f;     // seconds of walking without getting anywhere
    float normalRadius = NORMAL_RADIUS;
    unsigned int voiceSource = NO_VOICE;
    int32_t skin = 0;
    int32_t faceExpression = 0;
    int32_t eyebrows = 0;
    int32_t hair = 0;
    int32_t body = 0;
    int32_t legs = 0;
    int32_t shoes = 0;
    bool fistsClenched = true;
    bool female = false;
    int32_t lastRandomFace = -1;
    int32_t lastRandomEyebrows = -1;
    // A crowded floor's corpse vanishes once it was seen and then stayed out of view.
    bool corpseSeen = false;
    float corpseUnseenTime = 0.0f;
};
