// A blow on an office worker, through the one blow pipeline (HitPipeline.cpp): his row and his
// reaction (over furniture that breaks under him, or to a free spot with an impact animation;
// the damage; the story's reaction to a co-worker hit), and when a new blow may
// start a new reaction.
#include "ai/core/AIBase.h"
#include "ai/workers/Pawn.h"
#include "ai/workers/HitPipeline.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/EntityKind.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

#include <cstdio>

int32_t CPawn::lightImpact = 1;
int32_t CPawn::heavyImpact = 3;

namespace
{
constexpr int BLOOD_TRAILS = 5;
constexpr int BLOOD_SPLATS = 4;
constexpr int IMPACT_CRY_ONE_IN = 3;

// Inside these falls a new blow starts no new reaction until the frame given.
struct STReactionGate
{
    const char* action;
    int fromFrame;
};
constexpr STReactionGate REACTION_GATES[] = {
    {"impact3front", 25},
    {"impact3back", 18},
    {"impact4front", 33},
    {"impact4back", 18},
};

bool Invulnerable(CPawn& self)
{
    return self.invulnerableTime > 0.0f;
}

// Pushed back with an impact or thrown over furniture; every blow tells the story manager of an
// attack on a co-worker; killed by anything but a zombie he never rises.
bool React(CPawn& self, STBlow& blow)
{
    if (!self.CanReactToHit())
        return true;
    if (!VaultOverFurniture(self, blow))
    {
        char impact[32];
        StaggerBack(self, blow, blow.heavy ? CPawn::heavyImpact : CPawn::lightImpact, impact);
        if (self.actions)
        {
            if (self.actions->IsPlaying(impact))
                self.actions->SetAction(self.actions->GetAction("relax"));
            self.actions->SetAction(self.actions->GetAction(impact));
        }
        CPawn::StepImpactCounters();
    }
    if (KvoRand() % IMPACT_CRY_ONE_IN == 0)
        PlayGroupAt(self.female ? SOUND_GROUP_WOMAN_PAWN_IMPACT : SOUND_GROUP_PAWN_IMPACT, &self);
    // Every blow he feels counts as an attack on a co-worker, a thrown item's too; the story
    // manager decides in which states the office turns on the player.
    CGameStateManager::GetInstance()->OnCoworkerAttacked();
    PlayGroupAt(SOUND_GROUP_FLESH_IMPACT, &self);
    self.health -= blow.damage;
    if (self.health <= 0.0f)
    {
        self.health = 0.0f;
        if (!blow.attacker || blow.attacker->kind != EEntityKind::Zombie)
            self.riseCountdown = 0.0f;
    }
    else if (self.ai)
        self.ai->OnHit(blow.attacker);
    return true;
}

// Thrown objects hurt a worker too.
constexpr STHitRow WORKER_HITS = {
    .ignores = Invulnerable,
    .thrownHurts = true,
    .bloodTrails = BLOOD_TRAILS,
    .floorSplats = BLOOD_SPLATS,
    .vaultsFurniture = true,
    .react = React,
};
} // namespace

void CPawn::StepImpactCounters()
{
    lightImpact = lightImpact == 1 ? 2 : 1;
    heavyImpact = heavyImpact == 3 ? 4 : 3;
}

bool CPawn::CanReactToHit()
{
    if (knockBack.active)
        return false;
    const char* pszAction = actions && actions->current ? TextOf(actions->current->name) : "";
    if (Contains(pszAction, "dyncolbreak") ||
        (Contains(pszAction, "zombiecatch") && Contains(pszAction, "win")))
        return false;
    for (const STReactionGate& gate : REACTION_GATES)
        if (SameText(pszAction, gate.action))
            return actions->GetFrame() >= gate.fromFrame;
    return !Contains(pszAction, "impactbreak");
}

void CPawn::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    TakeBlow(*this, WORKER_HITS, damage, pAttacker, from);
}
