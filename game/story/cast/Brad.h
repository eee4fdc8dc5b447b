/*
 * CBrad, who works out in his office, and CBradZombie, the zombie Brad.
 */
#pragma once

#include "ai/workers/Pawn.h"
#include "story/cast/StoryCharacter.h"

// Brad, who works out in his office and cannot be hurt (Brad.cpp).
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
    void PickRandomFace() override { StoryCharacter::PickRandomFace(*this); }
    void SetMood(int nMood, float fSeconds) override;
    void Blink() override {}
    void SetSkin(int nSkin) override { StoryCharacter::ShowFace(*this, nSkin); }
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
};

// The zombie Brad: invulnerable, and whatever hits him breaks (BradZombie.cpp).
class CBradZombie : public CPawn
{
  public:
    static constexpr float BLOW_DAMAGE = 40.0f;
    // His bulk: the radius he keeps, also after walking through others when stuck.
    static constexpr float RADIUS = 12.0f;

    CBradZombie();

    float GetUpdateInterval() override { return -1.0f; }
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity*) override { return false; }
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char*, const char*) override {}
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override { StoryCharacter::Activate(*this); }
    void Deactivate() override { StoryCharacter::Deactivate(*this); }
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
