// The zombie's hunt: victims checked four times a second, a grab or a blow chosen by distance,
// held and invulnerable victims left alone, and an unreachable player given up on (see
// AIZombieBehaviours.h).
#include "ai/zombies/AIZombieBehaviours.h"

#include "V7R/IModel.h"
#include "ai/zombies/AIZombie.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "ai/zombies/Zombie.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "floor/Scenario.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cstring>

using namespace OfficeLife;

namespace
{
// Give-up seconds by difficulty 0, 1, 2, for spawned zombies and the others; any other
// difficulty takes the last row.
struct STGiveUp
{
    float spawned, other;
};
constexpr STGiveUp GIVE_UP_TIMES[] = {{0.5f, 1.0f}, {1.0f, 3.0f}, {2.0f, 3.0f}, {2.0f, 2.0f}};
constexpr int GIVE_UP_OTHER_DIFFICULTY = 3;

const char* const CLOSE_BLOWS[] = {"attack1", "attack2", "attack3"};

CZombie* OwnerZombie(const CAIBase* pController)
{
    // Null comes back for a missing controller or owner, and for an owner that is not a CZombie.
    return pController ? dynamic_cast<CZombie*>(pController->owner) : nullptr;
}

bool IsHeld(const CCharacterEntity* pCharacter)
{
    // FindNearestVictim refuses characters by this same record, so a held one can be the chase's
    // target but not the victim it returns.
    return pCharacter && pCharacter->syncedAction && pCharacter->syncedAction->active;
}
} // namespace

void CAIZombieChaseAndAttackBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    // OnArrived runs this method again to plan afresh, which also restarts the count of
    // unreachable time.
    ApproachTarget();
    // Spawned zombies run after their victims, the others walk.
    controller->SetOwnerMovementMode(controller->spawned ? GAIT_RUN : GAIT_WALK);
    // The two attack clocks are left alone, so starting the chase again does not bring the next
    // blow forward.
    unreachableTime = 0.0f;
    lastReachCheck = 0.0f;
}

// The order matters: a dead target, an unreachable player and a busy target each end the update
// before any tracking, and tracking comes before the attack. After a command that changes the
// behaviour the method returns at once, so that the rest does not act on a chase already left.
void CAIZombieChaseAndAttackBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pOwner = controller->owner;
    CBaseEntity* pTarget = FindTarget();
    if (!pTarget || pTarget->health <= 0.0f)
    {
        controller->TakeDecision();
        return;
    }
    if (pTarget->kind == EEntityKind::Player)
    {
        UpdateUnreachableTime(pTarget);
        // The count grows in steps of 0.25 and must exceed the limit. With a limit of 1.0, four
        // blocked checks in a row reach 1.0 and the chase goes on; the fifth makes 1.25 and ends
        // it.
        if (unreachableTime > GetGiveUpTime())
        {
            controller->Wander(GAIT_WALK);
            return;
        }
    }
    auto* pTargetCharacter = dynamic_cast<CCharacterEntity*>(pTarget);
    const bool invulnerable = pTargetCharacter && pTargetCharacter->IsInvulnerable();
    // The limit of 1600 is 40 units squared; a busy target farther off is still pursued.
    if ((invulnerable || IsHeld(pTargetCharacter)) &&
        FlatSquaredDistance(pTarget->position, pOwner->position) < BUSY_TARGET_SQUARED)
    {
        const CKvoString name = pTarget->name;
        // Invulnerability is tested first, so a target both held and invulnerable is ignored for
        // the shorter time and the zombie does not turn away.
        if (invulnerable)
        {
            controller->IgnoreEntity(name.GetText(), INVULNERABLE_IGNORE);
            return;
        }
        controller->IgnoreEntity(name.GetText(),
                                 RandomFloat(HELD_IGNORE_MINIMUM, HELD_IGNORE_MAXIMUM));
        controller->Flee(pTarget->position, controller->spawned ? GAIT_RUN : GAIT_WALK);
        return;
    }
    TrackTarget(dt);
    // Tracking can end in another behaviour. Going on would let the Wander call or the attack
    // below override it.
    if (controller->currentBehaviour != this)
        return;
    if (controller->waypoints.GetCount() == 0)
    {
        controller->Wander(GAIT_WALK);
        return;
    }
    CZombie* pZombie = OwnerZombie(controller);
    // Under a waste bin it follows its path but never attacks.
    if (!pZombie || pZombie->trappedInWasteBin)
        return;
    const double now = PlayClock();
    if (!(now - lastAttackCheck > VICTIM_CHECK_INTERVAL))
        return;
    // The time is stamped before the search, so a search that finds nobody also waits out the full
    // interval.
    lastAttackCheck = now;
    auto* pZombieAi = dynamic_cast<CAIZombie*>(controller);
    // The victim is whoever is catchable nearby, not necessarily the target being chased.
    auto* pVictim = dynamic_cast<CCharacterEntity*>(
        pZombieAi ? pZombieAi->FindNearestVictim(VICTIM_RADIUS) : nullptr);
    if (!pVictim)
        return;
    // Catching goes before striking: a blow is considered only when TryCatch returns false.
    if (pZombie->TryCatch(pVictim))
        return;
    CKvoString blow;
    if (ChooseAttack(pVictim, blow))
    {
        const CVector3D toVictim = FlatUnit(pVictim->position - pZombie->position);
        pZombie->moveInput = toVictim;
        pZombie->SetDirection(toVictim);
        if (pZombie->actions)
            pZombie->actions->PlayAction(blow.GetText(), false);
    }
    // Perception must not switch the chase to a bystander at once.
    if (pVictim != pTarget)
        controller->IgnoreEntity(pVictim->name.GetText(), OTHER_VICTIM_IGNORE);
}

void CAIZombieChaseAndAttackBehaviour::OnArrived()
{
    // While waypoints remain, the zombie has reached only an intermediate one and the path stands.
    if (controller && controller->waypoints.GetCount() == 0)
        Enter();
}

void CAIZombieChaseAndAttackBehaviour::OnStuck()
{
    if (!controller || !controller->owner)
        return;
    CBaseEntity* pTarget =
        controller->targetName.GetLength() > 0 ? controller->GetTargetEntity() : nullptr;
    // The limit of 22500 is 150 units squared, measured with height included, unlike the flat
    // distances used for attacks.
    if (pTarget &&
        CVector3D::SqrDist(pTarget->position, controller->owner->position) <= STUCK_NEAR_SQUARED)
    {
        controller->SnapToWalkableTile();
        CAIBehaviour::OnStuck();
        return;
    }
    // A far target is given up: the zombie wanders.
    controller->ClearPath();
    controller->SnapToWalkableTile();
    controller->TakeDecision();
}

void CAIZombieChaseAndAttackBehaviour::UpdateUnreachableTime(CBaseEntity* pTarget)
{
    // Before this story state the count stays at the zero set by Enter, so the player is never
    // given up as unreachable.
    if (!pTarget || !controller || !controller->owner ||
        CGameStateManager::GetInstance()->m_state < STORY_STATE_WHISKY_FIRE)
        return;
    const double now = PlayClock();
    if (!(now - lastReachCheck > REACH_CHECK_INTERVAL))
        return;
    lastReachCheck = now;
    // One clear look wipes the whole count, so only blocked checks in succession add up.
    if (IsLineClear(controller->owner->position, pTarget->position, nullptr))
        unreachableTime = 0.0f;
    else
        unreachableTime += REACH_CHECK_INTERVAL;
}

bool CAIZombieChaseAndAttackBehaviour::IsLineClear(const CVector3D& from, const CVector3D& to,
                                                   CBaseEntity* pIgnored)
{
    return IsLineClearThrough(from, to, pIgnored, 0);
}

// Each glass wall met starts a new ray at the point of contact with that wall ignored, as
// otherwise the ray could meet the same wall again. The growing count bounds the recursion.
bool CAIZombieChaseAndAttackBehaviour::IsLineClearThrough(const CVector3D& from,
                                                          const CVector3D& to,
                                                          CBaseEntity* pIgnored, int nGlassWalls)
{
    // Without a floor the line counts as blocked.
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    if (!pFloor)
        return false;
    CVector3D hit;
    CPolygon* pPolygon =
        pFloor->RayCast(from, to, &hit, nullptr, true, CScenario::SURFACE_WALLS, pIgnored);
    auto* pWall = pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
    // Nothing hit, or a polygon without an owner, leaves the line clear.
    if (!pWall)
        return true;
    if (pWall->kind != EEntityKind::Wall || !std::strstr(pWall->typeName.GetText(), "crystal"))
        return false;
    // Glass is seen through: a player behind glass only counts as reachable.
    return nGlassWalls + 1 >= MOST_GLASS_WALLS ||
           IsLineClearThrough(hit, to, pWall, nGlassWalls + 1);
}

float CAIZombieChaseAndAttackBehaviour::GetGiveUpTime() const
{
    const int difficulty = CGameWorld::GetInstance()->options.difficulty;
    // A negative difficulty also takes the last row, so -1 and 5 both give 2 seconds in either
    // column.
    const STGiveUp& row = GIVE_UP_TIMES[difficulty >= 0 && difficulty < GIVE_UP_OTHER_DIFFICULTY
                                            ? difficulty
                                            : GIVE_UP_OTHER_DIFFICULTY];
    return controller && controller->spawned ? row.spawned : row.other;
}

bool CAIZombieChaseAndAttackBehaviour::CanShoot(CBaseEntity* pVictim)
{
    CZombie* pZombie = OwnerZombie(controller);
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    if (!pZombie || !pVictim || !pFloor)
        return false;
    // One shot has to finish before the next, and a zombie outside the view frustum holds its
    // fire.
    if ((pZombie->actions && pZombie->actions->IsPlaying("shoot")) || !pZombie->model ||
        !pZombie->model->IsInFrustum())
        return false;
    const float d2 = FlatSquaredDistance(pZombie->position, pVictim->position);
    // Both bounds are inclusive: at 16 units the square is 256 and the shot is allowed, at 15 it
    // is 225 and refused. Victims passed on by Update are at most VICTIM_RADIUS away, well inside
    // the upper bound.
    if (d2 < SHOT_MINIMUM_SQUARED || d2 > SHOT_MAXIMUM_SQUARED)
        return false;
    return pFloor->IsPathClear(pVictim->position, pZombie->position, SHOT_CLEARANCE);
}

// The action name and lastAttack are written only when a blow is chosen, so a refusal does not use
// up the interval.
bool CAIZombieChaseAndAttackBehaviour::ChooseAttack(CBaseEntity* pVictim, CKvoString& actionName)
{
    CZombie* pZombie = OwnerZombie(controller);
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    auto* pCharacter = dynamic_cast<CCharacterEntity*>(pVictim);
    // Update tests only the target for invulnerability, and the victim may be somebody else, so it
    // is tested again here.
    if (!pZombie || !pVictim || !pFloor || (pCharacter && pCharacter->IsInvulnerable()))
        return false;
    const double now = PlayClock();
    if (now - lastAttack < ATTACK_INTERVAL)
        return false;
    // An armed zombie shoots and never strikes.
    if (pZombie->IsArmed())
    {
        // A refused shot ends the choice, so an armed zombie closer than 16 units does nothing.
        if (!CanShoot(pVictim))
            return false;
        actionName = "shoot";
        lastAttack = now;
        return true;
    }
    if (pZombie->actions && pZombie->actions->IsPlayingLike("attack"))
        return false;
    const float d2 = FlatSquaredDistance(pZombie->position, pVictim->position);
    // At 45 units the square is 2025 and no blow comes; at 30 it is 900 and a lunge is possible;
    // at 20 it is 400 and a close blow follows.
    if (d2 > LUNGE_SQUARED)
        return false;
    // Exactly at the close distance the close blows are chosen.
    if (d2 > CLOSE_SQUARED)
    {
        // A lunge is only for spawned zombies already running, with a path clear for their own
        // radius. The controller needs no test here, since OwnerZombie returns null without one.
        if (!controller->spawned || !pZombie->actions || !pZombie->actions->IsPlayingLike("run") ||
            !pFloor->IsPathClear(pVictim->position, pZombie->position, pZombie->GetRadius()))
            return false;
        actionName = KvoRand() % 2 == 0 ? "attackrun2" : "attackrun1";
        lastAttack = now;
        return true;
    }
    // The remainder must stay within the size of CLOSE_BLOWS, so the divisor changes with the
    // table.
    actionName = CLOSE_BLOWS[KvoRand() % 3];
    lastAttack = now;
    return true;
}
