/*
 * One blow on an office worker, an agent, a zombie or the Dickhead, as every kind takes it
 * (HitPipeline.cpp): the gates, the cooldown, the blood, how heavy the blow is and how far it
 * pushes, then the kind's own reaction (the impact, sound, health and death), then the player's
 * camera shake. What differs between the kinds is one row each, beside its TakeHit.
 */
#pragma once

#include "shared/maths/Vector3D.h"

class CBaseEntity;
class CDynamicCollisionEntity;
class CPawn;
class CScenario;

// What the pipeline worked out about the blow, for the kind's reaction.
struct STBlow
{
    CBaseEntity* attacker = nullptr;
    CVector3D from;
    CScenario* floor = nullptr;
    CVector3D push; // flat unit vector away from where the blow came from
    float damage = 0.0f;
    float distance = 0.0f; // how far it knocks back
    bool byPlayer = false;
    bool byFighter = false; // no attacker, the player, a worker (and agents, by the row)
    bool heavy = false;
    CDynamicCollisionEntity* furniture = nullptr; // what a fighter's blow throws him over
};

struct STHitRow
{
    // Blows that do nothing at all, asked before the cooldown (null: none).
    bool (*ignores)(CPawn& self) = nullptr;
    // The floor the blow is worked out on: the world's current one, or the character's own.
    bool onCurrentFloor = false;
    // The player is told by his kind, or as the world's player.
    bool playerByKind = true;
    bool agentsFight = false;
    bool coffeeBoosts = true;
    // A thrown object during a synced scene is shielded before the cooldown counts it, or
    // after the blood.
    bool thrownShieldedFirst = false;
    bool thrownHurts = false; // thrown objects keep their damage
    // After the blow counted: false ends it there (null: always goes on).
    bool (*counted)(CPawn& self, STBlow& blow) = nullptr;
    // The blood: trails, floor splats, wall splats round it (radius 0: none), and the faint
    // puff at a bone, round the rendered or the logical position.
    int bloodTrails = 0;
    int floorSplats = 0;
    float wallSplatRadius = 0.0f;
    int wallSplats = 0;
    const char* puffBone = "spine";
    bool puffAtRenderedPosition = false;
    float puffScale = 1.0f;
    // Before a fighter's blow is weighed (null: nothing).
    void (*beforeWeighing)(CPawn& self) = nullptr;
    bool vaultsFurniture = false;
    // The impact, sounds, health and death; false: no camera shake for the player.
    bool (*react)(CPawn& self, STBlow& blow) = nullptr;
};

void TakeBlow(CPawn& self, const STHitRow& row, float damage, CBaseEntity* pAttacker,
              const CVector3D& from);

// Steps the reactions share. Thrown over the furniture the blow found: true when it starts.
bool VaultOverFurniture(CPawn& self, const STBlow& blow);
// The free spot the blow pushes to, or where he stands.
CVector3D PushBackSpot(CPawn& self, const STBlow& blow);
// Turns him to face a push from the front and names the impact "impact<number>front|back".
void FaceImpact(CPawn& self, const CVector3D& push, int number, char (&impact)[32]);
// The worker's and the agent's stagger: turned and named as above, out of any synced scene and
// moved to the push-back spot where he may walk; the caller plays the impact.
void StaggerBack(CPawn& self, const STBlow& blow, int number, char (&impact)[32]);
