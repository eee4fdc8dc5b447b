/*
 * The security agent's fighting: the pistol shot, the melee blow, blows taken (the dodge, the
 * knock-back with the impact numbers shared with the office workers, the damage and the kill
 * statistic), the zombie catch struggle and being blown up.
 */
#include "ai/core/AIBase.h"
#include "ai/agents/AgentShots.h"
#include "ai/agents/Agent.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "app/SteamManager.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "entities/CatchOutcomes.h"

#include <cstdio>

namespace
{
constexpr const char* SHOT_SOUND = "weaponshot";
const CVector3D MUZZLE(6.0f, 20.0f, 16.0f);
constexpr float SHOT_RANGE = 1000.0f;
constexpr float SHOT_HEIGHT = 20.0f;
// Melee victims: zombies, office workers and the player.
constexpr int MELEE_VICTIMS = 7;
constexpr float HIT_COOLDOWN = 0.25f;
constexpr float COFFEE_DAMAGE_FACTOR = 2.0f;
constexpr float HEAVY_DISTANCE = 30.0f;
constexpr float LIGHT_DISTANCE = 20.0f;
constexpr float OTHER_HEAVY_DISTANCE = 15.0f;
constexpr float OTHER_LIGHT_DISTANCE = 10.0f;
constexpr float HEAVY_DAMAGE = 15.0f;
constexpr float FROM_BEHIND_DOT = 0.5f;
constexpr int BLOOD_TRAILS = 5;
constexpr int BLOOD_SPLATS = 4;
constexpr float PLAYER_SHAKE_AMPLITUDE = 5.0f;
constexpr float PLAYER_SHAKE_SECONDS = 0.15f;
constexpr float BLAST_SHAKE_AMPLITUDE = 5.0f;
constexpr float BLAST_SHAKE_SECONDS = 0.25f;
// The dodge: 30 units back or aside, tested from a little above the feet.
constexpr float DODGE_DISTANCE = 30.0f;
constexpr float DODGE_LIFT = 5.0f;
constexpr const char* AGENTS_KILLED = "AGENTS_KILLED";
// Catch struggles: escapes one way, caught the other; the odds harden late in the story.
constexpr int EARLY_CAUGHT_ONE_IN = 6;
constexpr int LATE_CAUGHT_ONE_IN = 3;

bool IsPlayerEntity(const CBaseEntity* pEntity)
{
    return pEntity && pEntity->kind == EEntityKind::Player;
}

CVector3D FlatUnit(CVector3D v)
{
    v.y = 0.0f;
    if (v.GetSqrMagnitude() > 0.0f)
        v.Normalize();
    return v;
}

void RaiseAgentsKilled()
{
    CSteamManager* pSteam = CSteamManager::GetInstance();
    const auto* pEntry = pSteam->m_Stats.Find(AGENTS_KILLED);
    pSteam->SetStat(AGENTS_KILLED, (pEntry ? pEntry->value : 0) + 1);
}
} // namespace

void FireAgentShot(CBaseEntity& shooter, bool alwaysAttenuated)
{
    if (!shooter.floor)
        return;
    // On the roof, as the zombies appear, the agents' shots are heard at full volume.
    const bool attenuated = alwaysAttenuated || !StorySetting(EStorySetting::ShotsAtFullVolume);
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlaySound(&shooter, SHOT_SOUND, false, attenuated,
                                                     nullptr);
    CVector3D muzzle;
    shooter.LocalToWorld(muzzle, MUZZLE);
    const CVector3D aim = muzzle + shooter.renderedFacing * SHOT_RANGE;
    CVector3D end = aim;
    if (!shooter.floor->RayCast(muzzle, aim, &end, nullptr, true, CScenario::SURFACE_WALLS,
                                nullptr))
        end = aim;
    CGameWorld::GetInstance()->FireShot(&shooter, CVector3D(muzzle.x, SHOT_HEIGHT, muzzle.z),
                                        CVector3D(end.x, SHOT_HEIGHT, end.z));
}

void CAgent::FireShot()
{
    FireAgentShot(*this, false);
}

void CAgent::PlayMeleeAttack()
{
    if (actions)
        actions->PlayAction("meleeattack", false);
    meleeVictimMask = MELEE_VICTIMS;
}

void CAgent::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    if (health <= 0.0f || !floor)
        return;
    const float now = CTimer::GetInstance().m_fClock.load();
    if (now - lastHitTime < HIT_COOLDOWN)
        return;
    lastHitTime = now;
    if (actions && actions->IsPlaying("breakdoor"))
        return;
    if (TryDodge())
    {
        if (ai)
            ai->ClearPath();
        if (pAttacker)
        {
            const CVector3D toward = FlatUnit(pAttacker->position - position);
            if (toward.GetSqrMagnitude() > 0.0f)
                SetDirection(toward);
        }
        return;
    }
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const bool byPlayer = IsPlayerEntity(pAttacker);
    if (byPlayer && pWorld->player && pWorld->player->IsCoffeeBoosted())
        damage *= COFFEE_DAMAGE_FACTOR;
    const CVector3D push = FlatUnit(renderedPosition - from);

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
    const bool hurts = !pAttacker || byPlayer || pAttacker->kind == EEntityKind::OfficeWorker;
    if (hurts)
    {
        heavy = KvoRand() % 2 == 1 || damage > HEAVY_DAMAGE || health - damage <= 0.0f ||
                (damage > 0.0f && pAttacker && pAttacker->actions &&
                 pAttacker->actions->IsPlayingLike("attackd"));
        distance = heavy ? HEAVY_DISTANCE : LIGHT_DISTANCE;
    }
    else
    {
        if (syncedAction && syncedAction->active)
            return;
        // Zombies, other agents and thrown objects only stagger an agent.
        damage = 0.0f;
        heavy = pAttacker->hitCount == 0;
        distance = heavy ? OTHER_HEAVY_DISTANCE : OTHER_LIGHT_DISTANCE;
    }

    CVector3D destination = renderedPosition + push * distance;
    if (CanReactToHit())
    {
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
            CAction* pImpact = actions->GetAction(impact);
            if (pImpact && actions->current != pImpact)
                actions->SetAction(pImpact);
        }
        StepImpactCounters();
        PlayGroupAt(SOUND_GROUP_FLESH_IMPACT, this);
        health -= damage;
        if (health > 0.0f)
        {
            if (ai)
                ai->OnHit(pAttacker);
        }
        else
        {
            health = 0.0f;
            // An agent never rises as a zombie from blows.
            riseCountdown = 0.0f;
            if (byPlayer)
                RaiseAgentsKilled();
        }
    }
    if (byPlayer)
        ShakeCamera(PLAYER_SHAKE_AMPLITUDE, PLAYER_SHAKE_SECONDS);
}

bool CAgent::TryDodge()
{
    if (KvoRand() % 2 == 1)
        return false;
    if (actions && actions->IsPlaying("dodge"))
        return true;
    if (!CanReactToHit())
        return false;
    const CVector3D from = position + CVector3D(0.0f, DODGE_LIFT, 0.0f);
    auto dodgeTo = [this](const CVector3D& to)
    {
        if (!actions)
            return false;
        actions->PlayAction("dodge", false);
        if (!actions->IsPlaying("dodge"))
            return false;
        SetPosition(to);
        return true;
    };
    const CVector3D back = from - facing * DODGE_DISTANCE;
    if (IsDodgePathClear(from, back))
        return dodgeTo(back);
    CVector3D side(facing.z, 0.0f, -facing.x);
    if (KvoRand() % 2 == 1)
        side = side * -1.0f;
    for (int i = 0; i < 2; ++i, side = side * -1.0f)
    {
        const CVector3D to = from + side * DODGE_DISTANCE;
        if (IsDodgePathClear(from, to))
            return dodgeTo(to);
    }
    return false;
}

bool CAgent::IsDodgePathClear(const CVector3D& from, const CVector3D& to)
{
    if (!floor || !ai || !ai->IsWalkable(to) || !floor->IsPathClear(from, to, radius))
        return false;
    const bool editing = CGameWorld::GetInstance()->editorEnabled;
    const CVector3D a(from.x, 0.0f, from.z), b(to.x, 0.0f, to.z);
    for (auto* pEntry = floor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pOther = pEntry->value;
        if (!pOther || pOther == this || pOther->hidden || pOther->health <= 0.0f)
            continue;
        if (!editing && pOther->IgnoresCollisionWith(nullptr))
            continue;
        const CVector3D centre(pOther->renderedPosition.x, 0.0f, pOther->renderedPosition.z);
        if (SegmentSphereIntersect(a, b, centre, pOther->GetRadius() + radius * 0.5f, nullptr))
            return false;
    }
    return true;
}

int CAgent::ResolveCatchStruggle()
{
    if (invulnerableTime > 0.0f)
        return CATCH_ESCAPED;
    if (StorySetting(EStorySetting::AgentsAlwaysCaught))
        return CATCH_LOST;
    const int oneIn = CGameStateManager::GetInstance()->m_state < STORY_STATE_ON_THE_WAY_UP
                          ? EARLY_CAUGHT_ONE_IN
                          : LATE_CAUGHT_ONE_IN;
    return KvoRand() % oneIn == 0 ? CATCH_LOST : CATCH_ESCAPED;
}

void CAgent::BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller)
{
    if (invulnerableTime > 0.0f)
        return;
    if (model && model->IsInFrustum())
        ShakeCamera(BLAST_SHAKE_AMPLITUDE, BLAST_SHAKE_SECONDS);
    if (syncedAction && syncedAction->active)
        syncedAction->SetActive(false, false);
    BreakIntoPieces();
    Kill();
    if (IsPlayerEntity(pKiller))
        RaiseAgentsKilled();
}
