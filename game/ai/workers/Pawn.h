/*
 * The office worker CPawn and the characters built on it (agents, Mike, Arnold, Dick, Brad and
 * the zombie Brad). The story characters keep their bodies in files of their own: Brad.cpp,
 * BradZombie.cpp, Dick.cpp, DickLooks.cpp and Mike.cpp.
 */
#pragma once

#include "entities/CharacterEntity.h"
#include "shared/KvoList.h"
#include "shared/maths/BezierSegments.h"

#include <cstddef>
#include <cstdint>

class CAIBase;
class CHelicopter;
struct STActionRow;
class IFunctor;
enum class EFrameFlow;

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
    float lastHitTime = 0.0f;   // clock value of the last accepted blow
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

// The armed security agent. Operations by topic: AgentBody.cpp (set-up, gaits, head, scripted
// path, ledge seat, doors, activation), AgentActions.cpp (the action set), AgentCombat.cpp (shot,
// melee, blows, dodge, catches), AgentActionFrames.cpp (frame events and action changes),
// AgentGun.cpp (the gun leaving the hand, the finisher's weapon, Dickhead's dummy).
class CAgent : public CPawn
{
  public:
    static constexpr float START_HEALTH = 50.0f;
    static constexpr float MOVE_SPEED = 30.0f;
    static constexpr float RADIUS = 5.0f;

    CAgent();
    ~CAgent() override;

    // --- Overrides of the entity base.
    void UpdateMovement() override;
    void UpdateModelRotation() override;
    void UpdateModelPosition() override;
    void OnBlockedByDoor(CBaseEntity* pDoor) override;
    void Init(const char* pszTypeName) override;
    void BreakIntoPieces() override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override;
    void Deactivate() override;

    // --- Overrides of the character base.
    void UpdateHeadLook() override;
    void UpdateLocomotion() override;
    void CreateActions() override;
    int ResolveCatchStruggle() override;
    void PickRandomEyebrows() override;
    void PickRandomFace() override {}
    void BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller) override;
    void Blink() override;
    bool UsesTileNavigation() override;

    // --- The pawn's look: the agent model has one fixed look but its eyebrows.
    void SetSkin(int) override {}
    void SetFaceExpression(int nExpression) override;
    void SetEyebrows(int nState) override;
    void SetHair(int) override {}
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
    void SetFists(bool) override {}

    // --- The agent's own operations.
    // One pistol shot along the rendered facing (frame 10 of "shoot").
    virtual void FireShot();
    // Starts the melee blow; it lands at frame 9 of "meleeattack".
    virtual void PlayMeleeAttack();
    // The gun leaves the hand as an item; a negative speed throws it backwards.
    virtual void DropGun(float fThrowSpeed);
    // Steps back or aside from a blow; true when the agent dodged.
    virtual bool TryDodge();
    virtual bool IsDodgePathClear(const CVector3D& from, const CVector3D& to);
    // The finisher's weapon breaks on the agent's head.
    virtual void BreakPartnerWeapon();
    // Hurls Dickhead's dummy away at the end of "dickheadgrab".
    virtual void ThrowDickheadDummy();
    bool IsArmed();

    // The scripted path (a cubic curve) the van sequence gives each agent leaving the van.
    CVector3D pathPoint0 = CVector3D(0, 0, 0);
    CVector3D pathPoint1 = CVector3D(0, 0, 0);
    CVector3D pathPoint2 = CVector3D(0, 0, 0);
    CVector3D pathPoint3 = CVector3D(0, 0, 0);
    float pathProgress = 0.0f; // 0 to 1 along the curve
    float pathSpeed = 0.0f;    // progress per second
    bool pathActive = false;
    IFunctor* pathEndCallback = nullptr; // owned; run once at the end of the path
    // The patrol head motion.
    float lookAroundTimer = 0.0f;  // seconds since the last head-turn choice
    float lookAroundTarget = 0.0f; // neck yaw the head turns toward: -1, 0 or 1
    bool lookAroundOn = false;
    // The helicopter ledge seat, set by the helicopter scenes.
    CBaseEntity* ledgeHelicopter = nullptr;     // not owned; null on foot
    CVector3D ledgeOffset = CVector3D(0, 0, 0); // from the "heliledge" bone, helicopter model space
    float ledgeYaw = 0.0f;
};

// The agent's action set in registration order (AgentActions.cpp).
const STActionRow* GetAgentActionRows(size_t* pCount);

// Mike, on the roof with his cigarette (Mike.cpp). He shares Brad's set-up and faces and
// Dick's eyebrows.
class CMike : public CPawn
{
  public:
    static constexpr float FIRST_SMOKE_MINIMUM = 2.0f;
    static constexpr float FIRST_SMOKE_MAXIMUM = 4.0f;
    static constexpr float SMOKE_MINIMUM = 10.0f;
    static constexpr float SMOKE_MAXIMUM = 15.0f;

    CMike();

    float GetUpdateInterval() override { return -1.0f; }
    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool IsPushableBy(CBaseEntity*) override { return false; }
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    // Blows do nothing to him.
    void TakeHit(float, CBaseEntity*, const CVector3D&) override {}
    void Activate() override;
    void Deactivate() override;
    void UpdateHeadLook() override;
    void CreateActions() override;
    void UpdateCorpse(float) override {}
    void PickRandomEyebrows() override;
    void PickRandomFace() override;
    void SetMood(int nMood, float fSeconds) override;
    void Blink() override {}
    // His line waits while he smokes or lights up.
    void UpdateDialogue() override;
    bool UsesTileNavigation() override { return false; }
    void SetSkin(int nSkin) override;
    // His model has one eyebrow family, numbered 0 to 3.
    void SetEyebrows(int nState) override;
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}

    // Lays him down dead for good, in the first frame of "dead".
    void SetDead();

    float lastSmokeTime = 0.0f; // clock value of the last smoke
    float smokeInterval = 0.0f; // seconds to the next one

  private:
    void SpawnAtBone(const char* pszBone, const CVector3D& offset, int nEffect, float fScale,
                     const CVector3D& direction);
};

// Arnold, the villain of the rooftop helicopter: he rides on its ledge, jumps out and back in,
// draws his revolver, holds the detonator, hangs from its leg once it is hit and at the end
// falls to the ground over a chain of curves. Scripted sequences drive him; blows do nothing.
// His operations: Arnold.cpp (set-up, actions, face, the player's jump offer),
// ArnoldHelicopter.cpp (his seat on board, the jumps, his frame events), ArnoldFall.cpp.
class CDuvidiRoride : public CPawn
{
  public:
    using STBezierPoints = ::STBezierPoints;

    CDuvidiRoride();
    ~CDuvidiRoride() override;

    void UpdateMovement() override;
    void UpdateModelRotation() override;
    void UpdateModelPosition() override;
    void Init(const char* pszTypeName) override;
    // The player may jump to him now: he hangs from the leg and the player stands close behind
    // him, in the wedge between his two rear points, with a clear line.
    bool CanInteract() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void Activate() override;
    void CreateActions() override;
    void PickRandomEyebrows() override;
    void PickRandomFace() override;
    void SetSkin(int nSkin) override;
    void SetFaceExpression(int nExpression) override;
    void SetEyebrows(int nState) override;
    // Blows do nothing to him; he never blinks and has one body.
    void TakeHit(float, CBaseEntity*, const CVector3D&) override {}
    void Blink() override {}
    void SetHair(int) override {}
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
    void SetFists(bool) override {}

    // Called by the scripted sequences.
    virtual void JumpOutOfHelicopter();
    virtual void JumpIntoHelicopter();
    // Only while on board: the fall over three curves through the points; he owns the callback
    // and runs it once when he lies on the ground.
    virtual void FallToGround(IFunctor* pOnLanded, const CVector3D& p1, const CVector3D& p2,
                              const CVector3D& p3);

    // The helicopter he is on, while it is still the world's "HELICOPTER"; null otherwise.
    CHelicopter* Helicopter();
    // The seat on board in world space, from the helicopter's bones and his current action.
    CVector3D SeatPoint(CHelicopter* pHelicopter);

    CHelicopter* hangingHelicopter = nullptr; // not null while he is on board
    CKvoList<STBezierPoints> fallSegments;    // the curves of his fall, the current one first
    float segmentProgress = 0.0f;             // along the current segment, 0 to 1
    bool falling = false;
    IFunctor* onLanded = nullptr; // owned; run once when the last segment ends
};

// Dick, the boss: sits, phones, wonders and talks under the scripts (Dick.cpp). His face,
// eyebrows and moods are shared with Dick after the finale (DickLooks.cpp).
class CDick : public CPawn
{
  public:
    // His own chair and where it stands.
    static constexpr const char* CHAIR_NAME = "CHAIRDICK";
    static constexpr const char* SPARE_CHAIR_TYPE = "chair3";

    CDick();

    float GetUpdateInterval() override { return -1.0f; }
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity*) override { return false; }
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void Activate() override;
    void Deactivate() override;
    void CreateActions() override;
    void UpdateCorpse(float) override {}
    // A zombie's catch always gets him.
    int ResolveCatchStruggle() override { return 2; }
    void PickRandomEyebrows() override;
    void PickRandomFace() override;
    void SetMood(int nMood, float fSeconds) override;
    void UpdateMoveFactor() override;
    void SetSkin(int nSkin) override;
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}

    void SitOnChair();
    void StandUpFromChair();
    // "CHAIRDICK": the registered one unless killed or hidden, else one still waiting to be
    // registered; null when there is none.
    static CBaseEntity* FindOwnChair();

    // The looks both Dicks share.
    static void PickRandomEyebrowsOf(CPawn& character);
    static void SetMoodOf(CPawn& character, int nMood, float fSeconds);
    static void UpdateMoveFactorOf(CPawn& character);
    // Footsteps at frames 7 and 21 of a walk.
    static void PlayFootsteps(CPawn& character, const char* pszAction, int nFrame);
};

// Dick from the last story state on: tough, provoked by the player's first blow, then he sets
// the floor's zombies on him and keeps away (Dick.cpp).
class CDickAfterFinal : public CPawn
{
  public:
    static constexpr float DAMAGE_FACTOR = 5.0f;
    static constexpr float ALERT_RADIUS = 100.0f;

    CDickAfterFinal();

    float GetUpdateInterval() override { return -1.0f; }
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity*) override { return false; }
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override;
    void Deactivate() override;
    void CreateActions() override;
    // His corpse stays where it fell.
    void UpdateCorpse(float) override { StopEffects(); }
    int ResolveCatchStruggle() override { return 2; }
    void PickRandomEyebrows() override { CDick::PickRandomEyebrowsOf(*this); }
    void PickRandomFace() override;
    void SetMood(int nMood, float fSeconds) override { CDick::SetMoodOf(*this, nMood, fSeconds); }
    void UpdateMoveFactor() override { CDick::UpdateMoveFactorOf(*this); }
    void SetSkin(int nSkin) override;
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
};

// Brad, who works out in his office and cannot be hurt (Brad.cpp). His set-up and faces serve
// Dick and Mike too.
class CBrad : public CPawn
{
  public:
    // His neck turns at most this far either way.
    static constexpr float NECK_LIMIT = 0.6f;

    CBrad();

    float GetUpdateInterval() override { return -1.0f; }
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity*) override { return false; }
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char*, const char*) override {}
    // Blows do nothing to him.
    void TakeHit(float, CBaseEntity*, const CVector3D&) override {}
    void Activate() override;
    void Deactivate() override;
    void UpdateHeadLook() override;
    void CreateActions() override;
    void UpdateCorpse(float) override {}
    void PickRandomEyebrows() override {}
    void PickRandomFace() override { PickRandomFaceOf(*this); }
    void SetMood(int nMood, float fSeconds) override;
    void Blink() override {}
    void SetSkin(int nSkin) override { ShowFace(*this, nSkin); }
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}

    // The story characters' set-up: the model, its own actions, the speech bubble and the
    // controller (taken over; it may go anywhere).
    static void InitStoryCharacter(CPawn& character, const char* pszTypeName, CAIBase* pController);
    // Exactly the face sub-mesh of the index shows.
    static void ShowFace(CPawn& character, int nFace);
    // A random face, another than the last one unless eleven draws hit it.
    static void PickRandomFaceOf(CPawn& character);
    // Added to the scene, off his cells and idle; taken out with his path cleared.
    static void ActivateStoryCharacter(CPawn& character);
    static void DeactivateStoryCharacter(CPawn& character);
};

// The zombie Brad: invulnerable, and whatever hits him breaks (BradZombie.cpp).
class CBradZombie : public CPawn
{
  public:
    static constexpr float BLOW_DAMAGE = 40.0f;

    CBradZombie();

    float GetUpdateInterval() override { return -1.0f; }
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity*) override { return false; }
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char*, const char*) override {}
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override { CBrad::ActivateStoryCharacter(*this); }
    void Deactivate() override { CBrad::DeactivateStoryCharacter(*this); }
    void CreateActions() override;
    void UpdateCorpse(float) override {}
    void PickRandomEyebrows() override {}
    void PickRandomFace() override {}
    void SetMood(int, float) override {}
    void SetSkin(int) override {}
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
};
