/*
 * CDick, the boss, and CDickAfterFinal, Dick from the last story state on.
 */
#pragma once

#include "ai/workers/Pawn.h"
#include "story/cast/StoryCharacter.h"
#include "entities/CatchOutcomes.h"

class CBaseEntity;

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
    int ResolveCatchStruggle() override { return CATCH_LOST; }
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
    int ResolveCatchStruggle() override { return CATCH_LOST; }
    void PickRandomEyebrows() override { StoryCharacter::PickRandomEyebrows(*this); }
    void PickRandomFace() override;
    void SetMood(int nMood, float fSeconds) override { CDick::SetMoodOf(*this, nMood, fSeconds); }
    void UpdateMoveFactor() override { CDick::UpdateMoveFactorOf(*this); }
    void SetSkin(int nSkin) override;
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
};
