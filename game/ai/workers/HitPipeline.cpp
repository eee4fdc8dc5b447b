// The one blow pipeline of the workers, agents, zombies and the Dickhead, and the reaction steps
// they share; each kind's row says what differs.
#include "ai/workers/HitPipeline.h"
#include "ai/workers/Pawn.h"
#include "ai/core/AIBase.h"

#include "V7R/RenderValues.h"
#include "entities/ActionController.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/EntityKind.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "world/GameWorld.h"

#include <cstdio>

namespace
{
// Blows closer together than this much clock time count once.
constexpr float HIT_COOLDOWN = 0.25f;
constexpr float COFFEE_DAMAGE_FACTOR = 2.0f;
// A fighter's blow this strong is always heavy; its knock-back, heavy or light.
constexpr float HEAVY_DAMAGE = 15.0f;
// In units along the push direction, like the three distances below.
constexpr float HEAVY_PUSH = 30.0f;
constexpr float LIGHT_PUSH = 20.0f;
// Anything else only staggers: further before a thrown object bounced.
constexpr float THROWN_PUSH = 15.0f;
constexpr float BOUNCED_PUSH = 10.0f;
// A blow from behind: facing and push direction closer than 60 degrees.
constexpr float FROM_BEHIND_DOT = 0.5f;
constexpr float PLAYER_HIT_SHAKE = 5.0f;
constexpr float PLAYER_HIT_SHAKE_SECONDS = 0.15f;

bool IsPlayerOf(const STHitRow& row, const CBaseEntity* pEntity)
{
    if (row.playerByKind)
        return pEntity && pEntity->kind == EEntityKind::Player;
    // The null check matters: without it a blow with no attacker would match a world with no
    // player.
    const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    return pPlayer && pEntity == static_cast<const CBaseEntity*>(pPlayer);
}

// A missing attacker counts as a fighter. An agent counts only where the row says so, and a thrown
// object doesn't.
bool IsFighter(const STHitRow& row, const CBaseEntity* pEntity)
{
    return !pEntity || pEntity->kind == EEntityKind::Player ||
           pEntity->kind == EEntityKind::OfficeWorker ||
           (row.agentsFight && pEntity->kind == EEntityKind::Agent);
}

bool InScene(const CPawn& self)
{
    return self.syncedAction && self.syncedAction->active;
}

// Each row count or radius of 0 skips its part; the blood burst and the puff come with every blow
// that gets here.
void Bleed(CPawn& self, const STHitRow& row)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Bounds of 0 to 10 sideways and 5 to 15 up, added to the rendered position.
    pWorld->SpawnEffect(self.renderedPosition + RandomVector(CVector3D(0.0f, 5.0f, 0.0f),
                                                             CVector3D(10.0f, 15.0f, 10.0f)),
                        EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    if (row.bloodTrails > 0)
        pWorld->SpawnBloodTrails(self.renderedPosition, row.bloodTrails);
    if (row.floorSplats > 0)
        self.SpillBlood(row.floorSplats);
    if (row.wallSplatRadius > 0.0f)
        pWorld->SplatBloodOnWalls(self.renderedPosition, row.wallSplatRadius, row.wallSplats);
    const CVector3D& base = row.puffAtRenderedPosition ? self.renderedPosition : self.position;
    pWorld->SpawnEffect(
        BoneWorldPoint(self.model, row.puffBone, base) +
            RandomVector(CVector3D(-4.0f, 0.0f, -4.0f), CVector3D(4.0f, 6.0f, 4.0f)),
        EFFECT_SMOKE_PUFF_FAINT, row.puffScale, nullptr, nullptr, nullptr);
}

// Settles heavy, distance and furniture, which the reactions read. Anything but a fighter takes
// the short branch and can't throw him over furniture.
void Weigh(CPawn& self, const STHitRow& row, STBlow& blow)
{
    if (!blow.byFighter)
    {
        // The damage goes but the push stays: he still staggers.
        if (!row.thrownHurts)
            blow.damage = 0.0f;
        // IsFighter takes a missing attacker as a fighter, so there is one to ask here. Its first
        // hit is heavy and pushes 15, a later one pushes 10.
        blow.heavy = blow.attacker->hitCount == 0;
        blow.distance = blow.heavy ? THROWN_PUSH : BOUNCED_PUSH;
        return;
    }
    // Runs before the health is read below, so a change it makes to the health counts in the
    // weighing.
    if (row.beforeWeighing)
        row.beforeWeighing(self);
    CBaseEntity* pAttacker = blow.attacker;
    // One reason is enough: an odd draw, damage over 15, a blow that would leave no health, or a
    // damaging blow during an "attackd" action. At health 40, damage 15 with an even draw and
    // another action is light and pushes 20; damage 16 is heavy and pushes 30.
    blow.heavy = KvoRand() % 2 == 1 || blow.damage > HEAVY_DAMAGE ||
                 self.health - blow.damage <= 0.0f ||
                 (blow.damage > 0.0f && pAttacker && pAttacker->actions &&
                  pAttacker->actions->IsPlayingLike("attackd"));
    blow.distance = blow.heavy ? HEAVY_PUSH : LIGHT_PUSH;
    if (!row.vaultsFurniture)
        return;
    // Sweeps his own radius along the whole push, so distance must be set first. At most one piece
    // of furniture is found.
    if (CPolygon* pHit = blow.floor->SweepSphere(
            self.position, self.position + blow.push * blow.distance, self.GetRadius(), nullptr,
            nullptr, true, CScenario::SURFACE_ALL, nullptr))
    {
        // Null when what was hit has no owner or one that isn't such furniture; the blow then has
        // nothing to throw him over.
        auto* pOwner =
            dynamic_cast<CDynamicCollisionEntity*>(static_cast<CBaseEntity*>(pHit->GetOwner()));
        if (pOwner && pOwner->CanVaultOver(&self, blow.push) && !pOwner->IsKilledOrExpiring())
            blow.furniture = pOwner;
    }
}
} // namespace

// The order of the gates decides what a stopped blow still costs: before lastHitTime is set it
// leaves no trace, after that it uses up the cooldown, and after Bleed it has drawn blood as well.
// The row must supply react, which is called without a null check.
void TakeBlow(CPawn& self, const STHitRow& row, float damage, CBaseEntity* pAttacker,
              const CVector3D& from)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    STBlow blow;
    blow.attacker = pAttacker;
    blow.from = from;
    blow.floor = row.onCurrentFloor ? pWorld->currentScenario : self.floor;
    // 1. Blows that do nothing at all, then the cooldown.
    if ((row.ignores && row.ignores(self)) || !blow.floor)
        return;
    const double now = PlayClock();
    // With the last hit at 10.0, one at 10.2 is dropped and one at 10.25 counts. A dropped blow
    // doesn't restart the time.
    if (now - self.lastHitTime < HIT_COOLDOWN)
        return;
    blow.byPlayer = IsPlayerOf(row, pAttacker);
    blow.byFighter = IsFighter(row, pAttacker);
    // Ahead of the stamp below, so a shielded object doesn't keep a real blow from counting right
    // after it.
    if (row.thrownShieldedFirst && !blow.byFighter && InScene(self))
        return;
    self.lastHitTime = now;
    blow.damage = damage;
    // Asked after the cooldown has started and before the coffee bonus and the push are worked
    // out, so it sees the plain damage and a push still unset.
    if (row.counted && !row.counted(self, blow))
        return;
    // Doubled before the weighing, so it can also tip a blow over the heavy limit: 8 becomes 16.
    if (row.coffeeBoosts && blow.byPlayer && pWorld->player && pWorld->player->IsCoffeeBoosted())
        blow.damage *= COFFEE_DAMAGE_FACTOR;
    blow.push = FlatUnit(self.renderedPosition - from);

    // 2. The blood, then how heavy the blow is and how far it pushes.
    Bleed(self, row);
    // The late shield: blood and cooldown have happened, but there is no push and no reaction.
    if (!row.thrownShieldedFirst && !blow.byFighter && InScene(self))
        return;
    Weigh(self, row, blow);

    // 3. The kind's reaction, then the player feels his blow.
    if (row.react(self, blow) && blow.byPlayer)
        self.ShakeCamera(PLAYER_HIT_SHAKE, PLAYER_HIT_SHAKE_SECONDS);
}

bool VaultOverFurniture(CPawn& self, const STBlow& blow)
{
    float smashAt = 1.0f;
    // The order matters: knockBack is handed to GetVaultPath, so a flight under way must be ruled
    // out before that call.
    if (!blow.furniture || self.knockBack.active ||
        !blow.furniture->GetVaultPath(&self, blow.push, self.knockBack, smashAt))
        return false;
    // The furniture is passed on by name, not by pointer.
    self.knockBack.Start(blow.furniture->name.GetText(), blow.byPlayer, smashAt);
    if (self.actions)
        self.actions->SetAction(self.actions->GetAction("dyncolbreakinit"));
    return true;
}

CVector3D PushBackSpot(CPawn& self, const STBlow& blow)
{
    CVector3D spot = self.renderedPosition;
    // The spot is set again on failure, as the search had it to write to.
    if (!blow.floor->FindPushBackPosition(&self, blow.from, blow.distance, spot))
        spot = self.renderedPosition;
    return spot;
}

void FaceImpact(CPawn& self, const CVector3D& push, int number, char (&impact)[32])
{
    // Worked out before he is turned. Facing (0, 1) with a push of (0, 1) gives 1: hit from
    // behind, he keeps his facing and number 2 names "impact2back". A push of (0, -1) gives -1 and
    // "impact2front".
    const bool fromBehind = self.facing.x * push.x + self.facing.z * push.z > FROM_BEHIND_DOT;
    if (!fromBehind)
        self.FaceDirection(push * -1.0f);
    // The longest int still fits: 6 letters, 11 for the number, 5 for the side and the end mark
    // make 23 of 32.
    std::snprintf(impact, sizeof(impact), "impact%i%s", number, fromBehind ? "back" : "front");
}

void StaggerBack(CPawn& self, const STBlow& blow, int number, char (&impact)[32])
{
    // Found before the scene is ended, from where he is drawn at the moment of the blow.
    const CVector3D destination = PushBackSpot(self, blow);
    FaceImpact(self, blow.push, number, impact);
    if (self.syncedAction && self.syncedAction->active)
        self.syncedAction->SetActive(false, false);
    // Without a controller, or where he may not walk, he stays put; the turn and the impact name
    // hold all the same.
    if (self.ai && self.ai->IsWalkable(destination))
        self.SetPosition(destination);
}
