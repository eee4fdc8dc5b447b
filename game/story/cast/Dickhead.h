/*
 * CDickhead, Mr. Dickhead, the small zombie that leaps at heads.
 */
#pragma once

#include "ai/zombies/Zombie.h"

// Mr. Dickhead: a small zombie that scuttles in bursts, bleeds as he goes, leaps at heads, and
// ends the game when he is beaten to death (Dickhead.cpp, DickheadCatches.cpp).
class CDickhead : public CZombie
{
  public:
    static constexpr float MOVE_SPEED = 50.0f;
    static constexpr float RADIUS = 5.0f;
    static constexpr float START_HEALTH = 100.0f;

    CDickhead();

    void UpdateMovement() override;
    void Init(const char* pszTypeName) override;
    // His death: the game is over.
    void BreakIntoPieces() override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char*, const char*) override {}
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override;
    void Deactivate() override;
    void MoveStep() override;
    void UpdateHeldItemPose() override {}
    void UpdateLocomotion() override {}
    void CreateActions() override;
    void SetSkin(int) override {}
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
    bool TryCatch(CCharacterEntity* pVictim) override;
    void StartCatch(CCharacterEntity* pVictim, int nVariant) override;

    // Where he leaps at the victim: at its head, 5.5 units short of it.
    static CVector3D CatchSpot(const CCharacterEntity& dickhead, const CCharacterEntity& victim);

    float lastBloodDrop = 0.0f; // play clock
};
