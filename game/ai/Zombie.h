/*
 * CZombie and the zombies built on it (the infected agent, Dickhead, the zombie Dick).
 * Stand-ins that carry their kind and starting values; their behaviour comes with the AI code.
 */
#pragma once

#include "ai/Pawn.h"

class CZombie : public CPawn
{
  public:
    CZombie();

    // A dead zombie is activated without a synced-action record: it can no longer catch.
    void Activate() override;

    // Shows or hides the waste bin over the head and keeps the trapped flag (a trapped zombie
    // cannot be finished).
    virtual void SetTrappedInWasteBin(bool bTrapped);
    // Takes the character's body, skin, shoes and legs variants.
    virtual void CopyAppearance(CCharacterEntity* pCharacter);
    // Alerts the zombies within the radius of the position.
    static void AlertZombiesAround(const CVector3D& position, float fRadius);

    bool trappedInWasteBin = false;
};

class CZombieAgent : public CZombie
{
  public:
    CZombieAgent() = default;
};

class CDickhead : public CZombie
{
  public:
    CDickhead() = default;
};

class CDickZombie : public CZombie
{
  public:
    CDickZombie();
};
