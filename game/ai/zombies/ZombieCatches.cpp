/*
 * A zombie grabbing a victim: whether it may (the pause since the victim's last catch, the
 * protection of a victim facing it), where the pair stands, making room among the other
 * zombies, and the synced actions both then play.
 */
#include "ai/zombies/Zombie.h"

#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/KvoDList.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"

#include <utility>
#include <vector>

namespace
{
// Seconds between two catches of one victim, by difficulty.
constexpr float CATCH_PAUSES[] = {4.0f, 3.0f, 2.0f};
// Behind the victim: both dot products above this.
constexpr float BEHIND_DOT = 0.1f;
// Behind the player for less than this, a zombie is judged as if in front of him.
constexpr float BEHIND_GRACE_SECONDS = 0.5f;
// The player's back catch: facing the same way this closely.
constexpr float BACK_CATCH_DOT = 0.8f;
// A victim's own attack frames that still keep a zombie in front off.
constexpr int WEAK_ATTACK_LAST_FRAME = 6;
constexpr int HEAVY_ATTACK_BEFORE_FRAME = 20;
// Frames after which the zombie is ready again in its heavy impacts.
struct STReadyAfter
{
    const char* action;
    int frame;
};
constexpr STReadyAfter READY_AFTER[] = {
    {"impact3front", 24}, {"impact3back", 17}, {"impact4front", 32}, {"impact4back", 17}};
// The floor and state in which Dickhead's scene keeps the zombies off the player.
constexpr int DICK_ZOMBIE_FLOOR = 6;
constexpr int DICK_ZOMBIE_STATE = STORY_STATE_ZOMBIE_DICK_LOCATED;
constexpr float IGNORE_SECONDS = 10.0f;
// View cone of a catch.
constexpr float CATCH_VIEW_ANGLE = 30.0f;
constexpr float CATCH_VIEW_RANGE = 32.0f;
// A victim already held by another zombie may be joined only before this frame.
constexpr int JOIN_BEFORE_FRAME = 40;
// Where the zombie stands for each catch, in front of the victim.
constexpr float FRONT_DISTANCE = 15.0f;
constexpr float FRONT2_DISTANCE = 10.0f;
constexpr float FLOOR_LIFT = 1.0f;
constexpr float FLOOR_CHECK_DISTANCE = 15.0f;
constexpr float BACK_DISTANCE = 8.0f;
constexpr float CATCH_MOVE_SPEED = 6.0f;
constexpr float CATCH_TURN_SPEED = 20.0f;
// The other zombies near the spot step this far aside, searched up to the limit.
constexpr float CROWD_RADIUS = 30.0f;
constexpr float MAKE_ROOM_DISTANCE = 16.0f;
constexpr float MAKE_ROOM_LIMIT = 60.0f;

bool IsPlayer(const CBaseEntity* pEntity)
{
    const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    return pPlayer && pEntity == static_cast<const CBaseEntity*>(pPlayer);
}

const char* CurrentName(const CBaseEntity* pEntity)
{
    return pEntity->actions && pEntity->actions->current ? TextOf(pEntity->actions->current->name)
                                                         : "";
}

bool GameOverRunning()
{
    return CGameWorld::GetInstance()->gameOverDuration >= 0.0f;
}

bool HoldsChair(const char* pszItem)
{
    return SameText(pszItem, "chair1") || SameText(pszItem, "chair2") ||
           SameText(pszItem, "chair3");
}

struct STCatchStart
{
    const char* action;
    CVector3D spot;
    CVector3D check;
};

STCatchStart CatchOfVariant(int nVariant, const CVector3D& victim, const CVector3D& d)
{
    switch (nVariant)
    {
    case 0:
        return {"zombiecatchfront", victim - d * FRONT_DISTANCE, victim};
    case 1:
        return {"zombiecatchfront2", victim - d * FRONT2_DISTANCE, victim};
    default:
        return {"zombiecatchfloor", victim + CVector3D(0.0f, FLOOR_LIFT, 0.0f),
                victim + d * FLOOR_CHECK_DISTANCE};
    }
}

void StartPair(CZombie* pZombie, CCharacterEntity* pVictim, const char* pszZombieAction,
               const char* pszVictimAction, const CVector3D& spot, const CVector3D& d,
               const CVector3D& victimFacing)
{
    pVictim->lastEscapeTime = PlayClock();
    pZombie->StartSyncedAction(pVictim->name.GetText(), pszZombieAction, spot, d, CATCH_MOVE_SPEED,
                               CATCH_TURN_SPEED, true, true, 0);
    pVictim->StartSyncedAction(pZombie->name.GetText(), pszVictimAction, pVictim->position,
                               victimFacing, CATCH_MOVE_SPEED, CATCH_TURN_SPEED, true, true, 0);
}
} // namespace

bool CZombie::CanCatch(CCharacterEntity* pVictim)
{
    if (GameOverRunning() || !pVictim || !pVictim->actions || pVictim->floor != floor)
        return false;
    const int difficulty = CGameWorld::GetInstance()->options.difficulty;
    const float pause = CATCH_PAUSES[difficulty <= 0 ? 0 : (difficulty >= 2 ? 2 : 1)];
    if (PlayClock() - pVictim->lastEscapeTime < pause)
        return false;
    const char* pszAnimation = CurrentName(pVictim);
    for (const char* pszPart : {"win", "fail", "death", "jumptoarnold"})
        if (Contains(pszAnimation, pszPart))
            return false;

    CVector3D d = pVictim->position - position;
    d.y = 0.0f;
    const bool bBehind = CVector3D::Dot(pVictim->facing, d) > BEHIND_DOT &&
                         CVector3D::Dot(pVictim->facing, facing) > BEHIND_DOT;
    bool bFrontRules = !bBehind;
    if (IsPlayer(pVictim))
    {
        behindTime = bBehind ? behindTime + frameTime : 0.0f;
        bFrontRules = !bBehind || behindTime < BEHIND_GRACE_SECONDS;
    }
    if (bFrontRules)
    {
        const int victimFrame = pVictim->actions->GetFrame();
        if (Contains(pszAnimation, "pick") ||
            (Contains(pszAnimation, "attackw") && victimFrame <= WEAK_ATTACK_LAST_FRAME) ||
            (Contains(pszAnimation, "attackd") && victimFrame < HEAVY_ATTACK_BEFORE_FRAME))
            return false;
    }

    const char* pszMine = CurrentName(this);
    const int frame = actions ? actions->GetFrame() : 0;
    for (const STReadyAfter& row : READY_AFTER)
        if (SameText(pszMine, row.action))
            return frame > row.frame;
    return !Contains(pszMine, "impactbreak");
}

bool CZombie::TryCatch(CCharacterEntity* pVictim)
{
    if (!pVictim)
        return false;
    const bool bPlayer = IsPlayer(pVictim);
    if (bPlayer && floor && floor->floorIndex == DICK_ZOMBIE_FLOOR &&
        CGameStateManager::GetInstance()->m_state == DICK_ZOMBIE_STATE)
        return false;
    if (GameOverRunning() || pVictim->IsInvulnerable() || !syncedAction ||
        pVictim->carriedCharacter || Contains(CurrentName(pVictim), "impact"))
        return false;
    if (StorySetting(EStorySetting::ZombiesSparePlayerAndDick) &&
        (bPlayer || SameText(TextOf(pVictim->name), "DICK")))
    {
        if (ai)
            ai->IgnoreEntity(pVictim->name.GetText(), IGNORE_SECONDS);
        return false;
    }
    if (syncedAction->active || !pVictim->syncedAction || !CanCatch(pVictim) ||
        !CanSee(pVictim->renderedPosition, CATCH_VIEW_ANGLE, CATCH_VIEW_RANGE))
        return false;
    if (pVictim->syncedAction->active)
    {
        const int victimFrame = pVictim->actions ? pVictim->actions->GetFrame() : 0;
        if (victimFrame >= JOIN_BEFORE_FRAME || Contains(CurrentName(pVictim), "win"))
            return false;
    }
    if (bPlayer && CVector3D::Dot(pVictim->facing, facing) > BACK_CATCH_DOT)
    {
        const char* pszHeld = pVictim->GetHeldItemName();
        if (HoldsChair(pszHeld) || Contains(pszHeld, "cushion") || Contains(pszHeld, "plank"))
            return StartBackCatch(pVictim);
    }
    return StartFrontCatch(pVictim);
}

bool CZombie::StartFrontCatch(CCharacterEntity* pVictim)
{
    CVector3D d = pVictim->position - position;
    d.Normalize();
    const int variant = (ai && ai->spawned) ? KvoRand() % 4 : KvoRand() % 2;
    const STCatchStart start = CatchOfVariant(variant, pVictim->position, d);
    if (!ClearCatchSpot(start.check, pVictim))
        return false;
    StartPair(this, pVictim, start.action, start.action, start.spot, d, d * -1.0f);
    return true;
}

bool CZombie::StartBackCatch(CCharacterEntity* pVictim)
{
    const char* pszVictimAction =
        HoldsChair(pVictim->GetHeldItemName()) ? "zombiecatchbackchair" : "zombiecatchback";
    CVector3D d = pVictim->position - position;
    d.Normalize();
    const CVector3D spot = pVictim->position - d * BACK_DISTANCE;
    // A refused spot starts nothing, and says so: the zombie strikes instead.
    if (!ClearCatchSpot(spot, pVictim))
        return false;
    StartPair(this, pVictim, "zombiecatchback", pszVictimAction, spot, d, d);
    return true;
}

void CZombie::StartCatch(CCharacterEntity* pVictim, int nVariant)
{
    if (!pVictim)
        return;
    CVector3D d = pVictim->position - renderedPosition;
    d.Normalize();
    const STCatchStart start = CatchOfVariant(nVariant, pVictim->position, d);
    StartPair(this, pVictim, start.action, start.action, start.spot, d, d * -1.0f);
}

bool CZombie::ClearCatchSpot(const CVector3D& spot, CCharacterEntity* pVictim)
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor || !pFloor->IsPathClear(position, spot, GetRadius()))
        return false;
    CKvoDList<CBaseEntity*> around;
    pFloor->CollectEntitiesInRadius(spot, CROWD_RADIUS, CScenario::FILTER_ZOMBIES, around, true,
                                    this, true);
    CKvoList<CVector3D> taken;
    std::vector<std::pair<CBaseEntity*, CVector3D>> moves;
    for (auto* p = around.GetHead(); p; p = p->next)
    {
        auto* pOther = dynamic_cast<CCharacterEntity*>(p->value);
        if (!pOther || pOther == pVictim)
            continue;
        if (pOther->lookAtFlag || (pOther->syncedAction && pOther->syncedAction->active))
            return false;
        CVector3D out;
        if (!pFloor->FindPushBackPositionAvoiding(pOther, spot, MAKE_ROOM_DISTANCE, MAKE_ROOM_LIMIT,
                                                  taken, out))
            return false;
        taken.PushBack(out);
        moves.emplace_back(pOther, out);
    }
    for (auto& [pOther, out] : moves)
        pOther->SetPosition(out);
    return true;
}
