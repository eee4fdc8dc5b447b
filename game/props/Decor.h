/*
 * Small props: the newspaper, the sparking cables and the emergency switch, the fire
 * extinguisher, wall pictures, the whisky puddle, objects on a Bezier flight and glass shards.
 * Stand-ins that carry their base class, kind and starting values.
 */
#pragma once

#include "entities/BaseEntity.h"

#include <optional>

// The newspaper on a desk, read early in the story (NewsPaper.cpp).
class CNewsPaper : public CBaseEntity
{
  public:
    // Offered below this story state, within this distance (squared).
    static constexpr int LAST_STATE = 9;
    static constexpr float REACH_SQUARED = 144.0f;

    CNewsPaper();

    void Init(const char* pszTypeName) override;
    void Update(float dt) override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    bool CanInteract() override;
    void BeginInteract() override;
    void Interact() override;
    void SetPhysicsEnabled(bool on) override;
    bool CanOccupyTile(CTile* pCell) override;
    void ApplyWeaponDefinition() override;
    void OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                   const CVector3D& direction) override;
};

class CCables : public CBaseEntity
{
};

class CEmergencySwitch : public CCables
{
  public:
    bool switchedOn = false; // in its on position; cannot be used then
};

class CFireExtinguisher : public CBaseEntity
{
  public:
    // Foam left, once the extinguisher has been in someone's hands; a fresh one is full.
    std::optional<float> charge;
};

class CPicture : public CBaseEntity
{
  public:
    CPicture();

    bool hanging = true; // on its wall, not yet taken
};

class CWhiskySplat : public CBaseEntity
{
};

// The player's dynamite, the detonator, the lighter, the dummy head and the thrown whisky
// bottle: they fly along a Bezier curve to their flight target.
class CBezierEntity : public CBaseEntity
{
  public:
    // Starts the flight from the entity's position to flightTarget.
    virtual void Launch();

    CVector3D flightTarget;
};

// A glass shard drawn with the device's triangle cache.
class CCrystalPiece : public CBaseEntity
{
};
