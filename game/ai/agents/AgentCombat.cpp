/*
 * The security agent's fighting: the pistol shot, the melee blow, blows taken (the dodge, the
 * knock-back with the impact numbers shared with the office workers, the damage and the kill
 * statistic), the zombie catch struggle and being blown up.
 */
#include "ai/core/AIBase.h"
#include "ai/agents/AgentShots.h"
#include "ai/agents/Agent.h"
#include "ai/workers/HitPipeline.h"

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
// Played through the sound group manager in FireAgentShot. Without a manager the shot is silent
// but still fired.
constexpr const char* SHOT_SOUND = "weaponshot";
// Offset from the shooter's origin in its own space. LocalToWorld turns it with the shooter, so
// the shot keeps leaving from the same side of the body.
const CVector3D MUZZLE(6.0f, 20.0f, 16.0f);
constexpr float SHOT_RANGE = 1000.0f;
// Both ends of the shot are put at this height, so it travels level whatever height the muzzle or
// the wall hit came out at.
constexpr float SHOT_HEIGHT = 20.0f;
// Melee victims: zombies, office workers and the player.
constexpr int MELEE_VICTIMS = 7;
constexpr int BLOOD_TRAILS = 5;
constexpr int BLOOD_SPLATS = 4;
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

// Reads the statistic and writes it back one higher. A missing entry counts as 0, so the first
// kill stores 1.
void RaiseAgentsKilled()
{
    CSteamManager* pSteam = CSteamManager::GetInstance();
    const auto* pEntry = pSteam->m_Stats.Find(AGENTS_KILLED);
    pSteam->SetStat(AGENTS_KILLED, (pEntry ? pEntry->value : 0) + 1);
}

bool Dead(CPawn& self)
{
    return self.health <= 0.0f;
}

// A blow while breaking a door counts but does nothing; a dodged one turns him to the attacker.
bool NotDodged(CPawn& self, STBlow& blow)
{
    // The cast holds because AGENT_HITS is private to this file and only CAgent::TakeHit hands it
    // on, with itself as the pawn.
    auto& agent = static_cast<CAgent&>(self);
    if (agent.actions && agent.actions->IsPlaying("breakdoor"))
        return false;
    // False covers a lost coin toss as well as a dodge with no free room. In both cases the blow
    // goes on to React.
    if (!agent.TryDodge())
        return true;
    if (agent.ai)
        agent.ai->ClearPath();
    if (blow.attacker)
    {
        // With the attacker on the same spot there is no direction to take. The zero vector is
        // then skipped and the agent keeps his facing.
        const CVector3D toward = FlatUnit(blow.attacker->position - agent.position);
        if (toward.GetSqrMagnitude() > 0.0f)
            agent.SetDirection(toward);
    }
    return false;
}

// Pushed back with an impact (numbered as the workers'); an agent never rises from blows.
bool React(CPawn& self, STBlow& blow)
{
    // Leaving here comes before the damage below, so a blow that arrives while he cannot react
    // costs no health and plays no impact.
    if (!self.CanReactToHit())
        return true;
    char impact[32];
    // Fills the buffer with the name of the impact action, which is looked up next. Heavy and
    // light blows number their impacts separately.
    StaggerBack(self, blow, blow.heavy ? CPawn::heavyImpact : CPawn::lightImpact, impact);
    if (self.actions)
    {
        CAction* pImpact = self.actions->GetAction(impact);
        // An impact that is already the current action is left running instead of being set again.
        if (pImpact && self.actions->current != pImpact)
            self.actions->SetAction(pImpact);
    }
    // Stepped only after the name was built from the current counters. Stepping earlier would give
    // this blow the next number.
    CPawn::StepImpactCounters();
    PlayGroupAt(SOUND_GROUP_FLESH_IMPACT, &self);
    // With 30 health, a blow of 10 leaves 20 and the controller learns who struck. A blow of 45
    // gives -15, which becomes 0 below, and the controller is not told.
    self.health -= blow.damage;
    if (self.health > 0.0f)
    {
        if (self.ai)
            self.ai->OnHit(blow.attacker);
    }
    else
    {
        self.health = 0.0f;
        self.riseCountdown = 0.0f;
        if (blow.byPlayer)
            RaiseAgentsKilled();
    }
    return true;
}

// Zombies, other agents and thrown objects only stagger an agent.
constexpr STHitRow AGENT_HITS = {
    .ignores = Dead,
    .counted = NotDodged,
    .bloodTrails = BLOOD_TRAILS,
    .floorSplats = BLOOD_SPLATS,
    .react = React,
};
} // namespace

// Plays the sound, finds where the line from the muzzle meets a wall and hands the shortened line
// to the world. It takes any entity as the shooter, and does nothing for one that is on no floor.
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
    // Uses the facing as drawn. Unturned at the origin and facing +z, the muzzle is at (6, 20, 16)
    // and the aim point at (6, 20, 1016).
    const CVector3D aim = muzzle + shooter.renderedFacing * SHOT_RANGE;
    CVector3D end = aim;
    // Only walls shorten the line here. On a miss the end is put back to the full range, whatever
    // the call left in it.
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
    // The value 7 sets the three lowest bits, one for each kind of victim listed at the constant.
    meleeVictimMask = MELEE_VICTIMS;
}

void CAgent::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    TakeBlow(*this, AGENT_HITS, damage, pAttacker, from);
}

// The coin comes first, so half of all blows get through even while a dodge is playing. After that
// a running dodge evades without moving him again, and a new one tries backward, then both sides.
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
        // The action is started and checked before he is moved. If the controller refuses it, he
        // stays where he is and the dodge fails.
        actions->PlayAction("dodge", false);
        if (!actions->IsPlaying("dodge"))
            return false;
        SetPosition(to);
        return true;
    };
    const CVector3D back = from - facing * DODGE_DISTANCE;
    // A clear way back settles the matter: if the action is then refused, the sides are not tried.
    if (IsDodgePathClear(from, back))
        return dodgeTo(back);
    // The facing turned by a quarter in the floor plane: (0, 0, 1) gives (1, 0, 0). A coin then
    // picks which side is tried first.
    CVector3D side(facing.z, 0.0f, -facing.x);
    if (KvoRand() % 2 == 1)
        side = side * -1.0f;
    // The sign flips after each pass, so the second pass tests the opposite side.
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
    // The null tests must stay in front, as the later calls use both pointers. The end must be
    // walkable and the way there wide enough for his radius.
    if (!floor || !ai || !ai->IsWalkable(to) || !floor->IsPathClear(from, to, radius))
        return false;
    const bool editing = CGameWorld::GetInstance()->editorEnabled;
    // Heights are dropped here and for the centres below, so the test against other entities is
    // purely horizontal.
    const CVector3D a(from.x, 0.0f, from.z), b(to.x, 0.0f, to.z);
    for (auto* pEntry = floor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pOther = pEntry->value;
        if (!pOther || pOther == this || pOther->hidden || pOther->health <= 0.0f)
            continue;
        // Entities that ignore collisions do not block a dodge in play, but they do while the
        // editor is on.
        if (!editing && pOther->IgnoresCollisionWith(nullptr))
            continue;
        const CVector3D centre(pOther->renderedPosition.x, 0.0f, pOther->renderedPosition.z);
        // His own radius counts only by half. With radius 10 against an entity of radius 8, a path
        // passing nearer than 13 to its centre is blocked.
        if (SegmentSphereIntersect(a, b, centre, pOther->GetRadius() + radius * 0.5f, nullptr))
            return false;
    }
    return true;
}

int CAgent::ResolveCatchStruggle()
{
    // Tested before the story setting, so an invulnerable agent escapes even where agents are
    // otherwise always caught.
    if (invulnerableTime > 0.0f)
        return CATCH_ESCAPED;
    if (StorySetting(EStorySetting::AgentsAlwaysCaught))
        return CATCH_LOST;
    const int oneIn = CGameStateManager::GetInstance()->m_state < STORY_STATE_ON_THE_WAY_UP
                          ? EARLY_CAUGHT_ONE_IN
                          : LATE_CAUGHT_ONE_IN;
    // A remainder of 0 means caught: about 17 percent at one in 6, about 33 percent at one in 3.
    // The state ON_THE_WAY_UP itself already uses the harder odds.
    return KvoRand() % oneIn == 0 ? CATCH_LOST : CATCH_ESCAPED;
}

void CAgent::BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller)
{
    if (invulnerableTime > 0.0f)
        return;
    if (model && model->IsInFrustum())
        ShakeCamera(BLAST_SHAKE_AMPLITUDE, BLAST_SHAKE_SECONDS);
    // The paired action is ended while the body is still whole, before it is broken up and killed.
    if (syncedAction && syncedAction->active)
        syncedAction->SetActive(false, false);
    // The agent's own override, which also lets go of the gun if he is still armed.
    BreakIntoPieces();
    Kill();
    if (IsPlayerEntity(pKiller))
        RaiseAgentsKilled();
}
