/*
 * CMike, on the roof with his cigarette.
 */
#pragma once

#include "ai/workers/Pawn.h"

// Mike, on the roof with his cigarette (Mike.cpp). His set-up, faces and eyebrows are the story
// characters' (StoryCharacter.h).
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

    float lastSmokeTime = 0.0f; // play clock of the last smoke
    float smokeInterval = 0.0f; // seconds to the next one

  private:
    void SpawnAtBone(const char* pszBone, const CVector3D& offset, int nEffect, float fScale,
                     const CVector3D& direction);
};
