/*
 * CZombie, the infected office worker, on which the infected agent (ZombieAgent.h) and the
 * story's zombies (story/cast/Dickhead.h, DickZombie.h) build. The operations are spread by
 * topic: Zombie.cpp (construction, set-up, activation), ZombieBody.cpp (look, actions, gaits,
 * movement, the building fall, doors, the corpse), ZombieFakeWork.cpp (the story's fake-work
 * seat), ZombieCatches.cpp (grabbing a victim), ZombieCombat.cpp (blows given and taken, death),
 * ZombieFrameEvents.cpp (frame events and action changes) and ZombieTrap.cpp (the waste bin over
 * the head and carrying).
 */
#pragma once

#include "ai/workers/Pawn.h"

#include <cstdint>

class CZombie : public CPawn
{
  public:
    static constexpr float START_HEALTH = 50.0f;
    static constexpr float MOVE_SPEED = 30.0f;
    static constexpr float RADIUS = 5.0f;

    CZombie();

    // --- Overrides of the entity base (ZombieBody.cpp, ZombieTrap.cpp, ZombieCombat.cpp,
    // ZombieFrameEvents.cpp, Zombie.cpp).
    void UpdateMovement() override;
    void OnBlockedByDoor(CBaseEntity* pDoor) override;
    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool CanInteract() override;
    void BeginInteract() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    // A fresh synced-action record (none for a dead zombie: it can no longer catch) and the
    // first behaviour.
    void Activate() override;

    // --- Overrides of the character base.
    void UpdateHeldItemPose() override;
    void MeleeStrike() override;
    void UpdateLocomotion() override;
    void CreateActions() override;
    void UpdateCorpse(float dt) override;
    void BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller) override;
    void Blink() override {}
    bool UsesTileNavigation() override { return !entryActive; }
    void SetSkin(int nSkin) override;

    // --- The zombie's own operations.
    virtual void CrushHead();
    virtual bool CanCatch(CCharacterEntity* pVictim);
    virtual void PickWalkVariant();
    // True when a catch started.
    virtual bool TryCatch(CCharacterEntity* pVictim);
    // A catch without checks: variant 0 front, 1 second front, anything else on the floor.
    virtual void StartCatch(CCharacterEntity* pVictim, int nVariant);
    // Takes the character's body, skin, shoes and legs variants.
    virtual void CopyAppearance(CCharacterEntity* pCharacter);
    // Shows or hides the waste bin over the head and keeps the trapped flag.
    virtual void SetTrappedInWasteBin(bool bTrapped);
    bool IsTrappedInWasteBin() const override { return trappedInWasteBin; }
    virtual bool IsArmed() { return false; }

    // The generator's scripted entry walk along a quadratic curve.
    void StartEntryPath(const CVector3D& start, const CVector3D& control, const CVector3D& end,
                        float fSpeed);
    // The story's fake-work seat (ZombieFakeWork.cpp).
    void SitAndFakeWork(CBaseEntity* pChair);
    void StartFakeWork(CBaseEntity* pChair, CBaseEntity* pWorkplace);
    void StopFakeWork();

    // Catch steps (ZombieCatches.cpp); the spot test is shared with Dickhead.
    bool StartFrontCatch(CCharacterEntity* pVictim);
    // False when the spot was refused and nothing started.
    bool StartBackCatch(CCharacterEntity* pVictim);
    bool ClearCatchSpot(const CVector3D& spot, CCharacterEntity* pVictim);

    // Death and the finishers' outcomes (ZombieCombat.cpp).
    static void KillWithImpact(CZombie* pZombie, const CVector3D& from);
    void SpillHeadBlood();
    void LodgeFinisherWeapon();
    void BreakFinisherWeapon();

    // The bin comes off and flies away as an item (ZombieTrap.cpp).
    void KnockOffWasteBin();
    // While it may be picked up, the trapped zombie is the player's use target.
    void OfferToCarry();
    // From the hit frame of "breakdoor" on, the door of the target name breaks (ZombieBody.cpp).
    void BreakTargetDoor(const char* pszAction, int nFrame);
    void PlayActionFrameSounds(const char* pszAction, int nFrame);

    // The impact number of the next light (1 or 2) and heavy (3 or 4) blow, shared by every
    // zombie.
    static int32_t lightImpact;
    static int32_t heavyImpact;

    CVector3D entryStart = CVector3D(0, 0, 0);
    CVector3D entryControl = CVector3D(0, 0, 0);
    CVector3D entryEnd = CVector3D(0, 0, 0);
    float entryProgress = 0.0f;
    float entrySpeed = 0.0f; // progress per second
    bool entryActive = false;
    CKvoString lodgedWeapon; // the finisher's weapon stuck in the body
    int32_t walkVariant = 1; // 1: "walk1"/"run1", 2: "walk2"/"run2"
    float behindTime = 0.0f; // seconds spent behind the player
    bool trappedInWasteBin = false;
    float fallSpeed = 0.0f;      // vertical speed of the fall with the building
    bool fakeWorkSeated = false; // on a chair, pretending to work
};
