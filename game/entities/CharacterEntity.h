/*
 * CCharacterEntity: the base of every animated person on a floor (the player, office workers,
 * agents, zombies, story characters). Beside the entity base it has hands holding an item, a
 * weapon trail, a speech bubble and the line being said, a neck and spine that turn toward
 * whom it looks at, blinking eyes, a gait, a synced-action record for scenes played in step
 * with partners, a knock-back flight, a carried character, a death mode and an invulnerability
 * time. Its update skips full updates of characters far from the player.
 *
 * The operations are spread by topic: CharacterEntity.cpp (set-up and update),
 * CharacterLocomotion.cpp, CharacterHead.cpp, CharacterActions.cpp (the action set and its
 * frame events), CharacterSpeech.cpp, CharacterHeldItems.cpp, CharacterCombat.cpp and
 * CharacterCatches*.cpp.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/KnockBack.h"
#include "entities/Speech.h"
#include "entities/WeaponTrail.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"
#include "entities/Gaits.h"

#include <cstdint>

class CGUIButton;
class CRail;
class CSyncedAction;
class CTile;
class CWeaponDefinition;

// A walk forced on a character for a while, whatever its input or AI says.
struct STForcedMove
{
    bool IsActive() const { return timeLeft > 0.0f; }
    // Counts down, stopping at 0.
    void Update(float dt);

    CVector3D direction;
    float timeLeft = 0.0f;
};

class CCharacterEntity : public CBaseEntity
{
  public:
    // Longest wait between full updates drawn for the first one, seconds.
    static constexpr float UPDATE_SPREAD = 0.025f;
    // Between full updates the animation advances in steps of this many seconds.
    static constexpr float ANIMATION_STEP = 0.025f;

    CCharacterEntity();
    ~CCharacterEntity() override;

    // --- Overrides of the entity base, in the base's order.
    float GetUpdateInterval() override;
    void UpdateTimers() override;
    void OnPushedBy(CBaseEntity* pPusher) override;
    void Init(const char* pszTypeName) override;
    // What Init and the characters that skip it start with: the entity's set-up, the speech
    // bubble's two pictures made anew, the model's shadow, place and outline.
    void InitBody(const char* pszTypeName);
    void Kill() override;
    void Update(float dt) override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void UpdateNoiseLevel() override;
    void ApplyWeaponDefinition() override;
    void PickUpTarget() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;

    // --- Operations added by characters, in this order.
    virtual void MoveStep();
    virtual void UpdateHeldItemPose();
    virtual void UpdateHeadLook();
    virtual void MeleeStrike();
    virtual void UpdateLocomotion();
    virtual bool DropHeldItem();
    virtual void CreateActions();
    virtual void OnItemReleased(CBaseEntity* pItem) {}
    virtual void UpdateCorpse(float dt) {}
    virtual int ResolveCatchStruggle();
    virtual CBaseEntity* GetTarget();
    virtual bool ChainAttack() { return false; }
    virtual void PickRandomEyebrows() {}
    virtual void PickRandomFace() {}
    virtual void BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller);
    virtual void SetMood(int nMood, float fSeconds) {}
    virtual bool TryFinisher();
    virtual void PlaceHeldItem() {}
    virtual bool IsInAttackRange(CBaseEntity* pEntity) { return true; }
    virtual void UpdateDialogue();
    virtual void SetCover(CRail* pRail) { cover = pRail; }
    virtual void Die(int nMode);
    virtual void Blink() {}
    virtual bool UsesTileNavigation() { return false; }
    // Blinded by a waste bin rammed over the head (a zombie's trap): it sees nothing.
    virtual bool IsTrappedInWasteBin() const { return false; }
    // Carried on board a vehicle (Arnold on the helicopter's ledge or leg).
    virtual bool IsOnBoard() const { return false; }

    // --- Plain operations.
    const char* GetHeldItemName() const;
    bool IsInvulnerable() const { return invulnerableTime > 0.0f; }
    bool IsTalking() const { return speech.timeLeft > 0.0f; }

    // Locomotion and head (CharacterLocomotion.cpp, CharacterHead.cpp).
    void UpdateSpineTurn();
    void ResetBonePose(bool bRoot, bool bNeck, bool bSpine);
    void GetViewCone(float fAngle, float fLength, CVector3D* pPosition, CVector3D* pLeft,
                     CVector3D* pRight);
    bool CanSee(const CVector3D& vPoint, float fAngle, float fRange);
    void ShowEyebrows(int nIndex);

    // Speech (CharacterSpeech.cpp).
    void Say(const CKvoString& text, const CKvoString& listener, IFunctor* pOnEnd, bool bHideBubble,
             float fOffsetX, float fOffsetY);
    void StopTalking();
    void DrawSpeechBubble();
    // The bubble sits at a fixed place of the screen instead of over the head (the player
    // watching the surveillance cameras).
    virtual bool CentresSpeechBubble() const { return false; }
    // The screen's size in pixels for the 2D drawing over the scene; false without a device or
    // before the window has a size.
    bool GetScreenSize(float& W, float& H) const;
    // The line is over: the record goes silent, then its callback runs once.
    void EndLine();
    // The dialogue's speed factor this frame: A held during a scripted sequence speeds it up.
    float ReadSpeedUp(float dt);

    // Hands, melee, catches and death (CharacterHeldItems.cpp, CharacterCombat.cpp,
    // CharacterCatchesKnockBack.cpp).
    void SetHeldItem(const CKvoString& name);
    void ThrowHeldItem(float fStrength);
    void ReleaseHeldItem(const CVector3D& vVelocity);
    // A spot around the character, at most fRadii radii away, for an item put down.
    CVector3D FindFreeSpot(float fRadii);
    void PlayLeaveWeaponAction();
    void PlayThrowWeaponAction();
    void ChooseMeleeVictims();
    void UpdateWeaponTrail();
    void SpillBlood(int nCount);
    void KnockBackPartners();
    bool ContinueCatchStick2();
    void SwitchSyncedAction(const char* pszAction);
    void SwitchSyncedActionAll(const char* pszAction);
    // A zombie catch's struggle decided on a frame of its action (CharacterFrameEvents.cpp):
    // escaped, the catch goes on to its win; lost, both to its fail; undecided, the pair loops.
    void DecideCatchStruggle(const char* pszAction);
    // The neck eased toward the yaw (NaN counts as 0) and set on the model unless a dialogue
    // moves the head (CharacterHead.cpp).
    void TurnNeckTowards(float fAngle, float dt);
    void BreakHeldItem();
    // A finisher's weapon that breaks on his victim: debris at his head, bare hands, "relax"
    // his default action again (CharacterHeldItems.cpp).
    void BreakFinisherWeaponAtHead();
    bool CanLeaveWeapon();
    bool HeldWeaponHasAttack() const;
    void CarryEntity(CCharacterEntity* pCharacter);
    void PutDownCarried();

    // Catches and finishers (CharacterCatches.cpp).
    void StartSyncedAction(const char* pszPartnerName, const char* pszAction,
                           const CVector3D& vPosition, const CVector3D& vDirection,
                           float fMoveSpeed, float fTurnSpeed, bool bMoves, bool bTurns,
                           int nStartFrame);
    bool CanFinish(CCharacterEntity* pVictim, CCharacterEntity* pAttacker);
    bool StartCatchStick1(CCharacterEntity* pVictim);
    bool StartCatchStick2(CCharacterEntity* pVictim);
    bool StartCatchStick3(CCharacterEntity* pVictim);
    bool StartCatchStick4(CCharacterEntity* pVictim);
    bool StartCatchPlank1(CCharacterEntity* pVictim);
    bool StartCatchPlank2(CCharacterEntity* pVictim);
    bool StartCatchChair(CCharacterEntity* pVictim);
    bool StartCatchWastebin(CCharacterEntity* pVictim);

    CKvoString firstName;
    CKvoList<CWeaponTrail> weaponTrail; // oldest first
    CVector3D rootOffset;               // applied to the model's root bone every frame
    float neckYaw = 0.0f;               // radians
    int32_t blinkMaterial = -1;
    float blinkTime = 3.0f;                  // seconds to the next blink
    CWeaponDefinition* heldWeapon = nullptr; // null = nothing defined in the hands
    bool trailActive = false;
    bool canMove = true;
    bool canSteer = true;
    int32_t gait = GAIT_WALK;              // entities/Gaits.h
    CSyncedAction* syncedAction = nullptr; // owned
    float moodTime = -1.0f;                // negative = off
    float heldCondition = 0.0f;
    float heldCharge = 0.0f;
    float lastWearTime = 0.0f; // play clock
    CKvoString targetName;
    float spineYaw = 0.0f; // radians
    float subclassValue1 = 0.0f;
    float spineYawTarget = 0.0f;
    CTile* deskCell = nullptr;
    CTile* returnCell = nullptr; // where a held item is put back (the worker's fixing errands)
    bool seated = false;         // sits at a workplace
    CGUIButton* bubbleBackground = nullptr; // owned
    CGUIButton* bubbleArrow = nullptr;      // owned
    STSpeech speech;
    float lastEscapeTime = 0.0f; // play clock
    uint8_t deathMode = 0;       // non-zero = dead in that mode
    float subclassValue2 = 0.0f;
    int32_t meleeVictimMask = 0; // 1 zombies, 2 office workers, 4 the player
    bool isCarried = false;
    CCharacterEntity* carriedCharacter = nullptr;
    CRail* cover = nullptr;
    STForcedMove forcedMove;
    STKnockBack knockBack;
    bool headLookOff = false;
    float lastFoamHitTime = 0.0f; // play clock
    float foamPushTime = 0.0f;
    CKvoString lookTargetName;
    float lookTime = 0.0f;          // above 0 while a script has the head follow lookTargetName
    float invulnerableTime = -1.0f; // negative = off
    uint8_t subclassFlag = 0;
    bool scanned = false; // held under the server-room door's scanner beam
};
