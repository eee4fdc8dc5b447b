// A blow on an office worker: the blood, how hard it knocks him back (over furniture that
// breaks under him, or to a free spot with an impact animation), the damage, the story's
// reaction to a co-worker hit by the player, and when a new blow may start a new reaction.
#include "ai/core/AIBase.h"
#include "ai/workers/Pawn.h"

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
#include "shared/Timer.h"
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
// Blows closer together than this much clock time count once.
constexpr float HIT_COOLDOWN = 0.25f;
constexpr float COFFEE_DAMAGE_FACTOR = 2.0f;
// Knock-back distances: a blow by a character that fights like the player, and by anything
// else (a zombie, an agent, a thrown object, heavier before it bounced).
constexpr float HEAVY_DISTANCE = 30.0f;
constexpr float LIGHT_DISTANCE = 20.0f;
constexpr float OTHER_HEAVY_DISTANCE = 15.0f;
constexpr float OTHER_LIGHT_DISTANCE = 10.0f;
// A blow this strong is always heavy.
constexpr float HEAVY_DAMAGE = 15.0f;
// A blow from behind: facing and push direction closer than 60 degrees.
constexpr float FROM_BEHIND_DOT = 0.5f;
constexpr int BLOOD_TRAILS = 5;
constexpr int BLOOD_SPLATS = 4;
constexpr int IMPACT_CRY_ONE_IN = 3;
constexpr float PLAYER_SHAKE_AMPLITUDE = 5.0f;
constexpr float PLAYER_SHAKE_SECONDS = 0.15f;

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

bool IsPlayerEntity(const CBaseEntity* pEntity)
{
    return pEntity && pEntity->kind == EEntityKind::Player;
}

bool PlaysLike(const CBaseEntity* pEntity, const char* pszText)
{
    return pEntity && pEntity->actions && pEntity->actions->IsPlayingLike(pszText);
}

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
    if (invulnerableTime > 0.0f)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const bool byPlayer = IsPlayerEntity(pAttacker);
    if (byPlayer && pWorld->player && pWorld->player->IsCoffeeBoosted())
        damage *= COFFEE_DAMAGE_FACTOR;
    if (!floor)
        return;
    const float now = CTimer::GetInstance().m_fClock.load();
    if (now - lastHitTime < HIT_COOLDOWN)
        return;
    lastHitTime = now;

    CVector3D push = renderedPosition - from;
    push.y = 0.0f;
    if (push.GetSqrMagnitude() > 0.0f)
        push.Normalize();

    pWorld->SpawnEffect(renderedPosition + CVector3D(RandomFloat(0.0f, 10.0f),
                                                     RandomFloat(5.0f, 15.0f),
                                                     RandomFloat(0.0f, 10.0f)),
                        EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    pWorld->SpawnBloodTrails(renderedPosition, BLOOD_TRAILS);
    SpillBlood(BLOOD_SPLATS);
    pWorld->SpawnEffect(
        BoneWorldPoint(model, "spine", position) +
            CVector3D(RandomFloat(-4.0f, 4.0f), RandomFloat(0.0f, 6.0f), RandomFloat(-4.0f, 4.0f)),
        EFFECT_SMOKE_PUFF_FAINT, 1.0f, nullptr, nullptr, nullptr);

    bool heavy = false;
    float distance = 0.0f;
    CDynamicCollisionEntity* pFurniture = nullptr;
    const bool fightsLikeAWorker =
        !pAttacker || byPlayer || pAttacker->kind == EEntityKind::OfficeWorker;
    if (!fightsLikeAWorker)
    {
        if (syncedAction && syncedAction->active)
            return;
        heavy = pAttacker->hitCount == 0;
        distance = heavy ? OTHER_HEAVY_DISTANCE : OTHER_LIGHT_DISTANCE;
    }
    else
    {
        heavy = KvoRand() % 2 == 1 || damage > HEAVY_DAMAGE || health - damage <= 0.0f ||
                (damage > 0.0f && PlaysLike(pAttacker, "attackd"));
        distance = heavy ? HEAVY_DISTANCE : LIGHT_DISTANCE;
        if (CPolygon* pHit =
                floor->SweepSphere(position, position + push * distance, GetRadius(), nullptr,
                                   nullptr, true, CScenario::SURFACE_ALL, nullptr))
        {
            auto* pOwner =
                dynamic_cast<CDynamicCollisionEntity*>(static_cast<CBaseEntity*>(pHit->GetOwner()));
            if (pOwner && pOwner->CanVaultOver(this, push) && !pOwner->IsKilledOrExpiring())
                pFurniture = pOwner;
        }
    }

    if (CanReactToHit())
    {
        float smashAt = 1.0f;
        if (pFurniture && !knockBack.active &&
            pFurniture->GetVaultPath(this, push, knockBack, smashAt))
        {
            knockBack.Start(pFurniture->name.GetText(), byPlayer, smashAt);
            if (actions)
                actions->SetAction(actions->GetAction("dyncolbreakinit"));
        }
        else
        {
            CVector3D destination = renderedPosition;
            if (!floor->FindPushBackPosition(this, from, distance, destination))
                destination = renderedPosition;
            const bool fromBehind = facing.x * push.x + facing.z * push.z > FROM_BEHIND_DOT;
            if (!fromBehind)
                FaceDirection(push * -1.0f);
            char impact[32];
            std::snprintf(impact, sizeof(impact), "impact%i%s", heavy ? heavyImpact : lightImpact,
                          fromBehind ? "back" : "front");
            if (syncedAction && syncedAction->active)
                syncedAction->SetActive(false, false);
            if (ai && ai->IsWalkable(destination))
                SetPosition(destination);
            if (actions)
            {
                if (actions->IsPlaying(impact))
                    actions->SetAction(actions->GetAction("relax"));
                actions->SetAction(actions->GetAction(impact));
            }
            StepImpactCounters();
        }

        if (KvoRand() % IMPACT_CRY_ONE_IN == 0)
            PlayGroupAt(female ? SOUND_GROUP_WOMAN_PAWN_IMPACT : SOUND_GROUP_PAWN_IMPACT, this);
        // Only the player's blows make the office turn on him.
        if (byPlayer)
            CGameStateManager::GetInstance()->OnCoworkerAttacked();
        PlayGroupAt(SOUND_GROUP_FLESH_IMPACT, this);
        health -= damage;
        if (health <= 0.0f)
        {
            health = 0.0f;
            if (!pAttacker || pAttacker->kind != EEntityKind::Zombie)
                riseCountdown = 0.0f;
        }
        else if (ai)
            ai->OnHit(pAttacker);
    }

    if (byPlayer)
        ShakeCamera(PLAYER_SHAKE_AMPLITUDE, PLAYER_SHAKE_SECONDS);
}
