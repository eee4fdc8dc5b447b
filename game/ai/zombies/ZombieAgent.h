/*
 * CZombieAgent, the security agent turned zombie who still carries his pistol.
 */
#pragma once

#include "ai/zombies/Zombie.h"

// A security agent turned zombie who still carries his pistol: while armed he walks, never
// grabs and shoots; once the gun is gone he flees and acts as a spawned zombie. Operations:
// ZombieAgent.cpp (set-up, gaits, activation, death), ZombieAgentGun.cpp (shot, gun, frame
// events).
class CZombieAgent : public CZombie
{
  public:
    CZombieAgent();

    // --- Overrides of the entity base.
    void Init(const char* pszTypeName) override;
    void BreakIntoPieces() override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void Activate() override;

    // --- Overrides of the character base.
    void UpdateLocomotion() override;
    void CreateActions() override;
    void Die(int nMode) override;
    // The agent's model has no look variants.
    void SetSkin(int) override {}
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}

    // --- Overrides of the zombie.
    bool CanCatch(CCharacterEntity* pVictim) override;
    void PickWalkVariant() override;
    bool IsArmed() override { return armed; }

    // One pistol shot along the rendered facing (frame 19 of "shoot").
    virtual void FireShot();
    // The gun leaves the hand as an item; a negative speed throws it backwards.
    virtual void DropGun(float fThrowSpeed);

    bool armed = false; // holds the gun; set by Init
};
