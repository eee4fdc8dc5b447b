// The follower's arming: fetching the nearest weapon item, asking for one aloud, and the
// choice of zombie once armed (see TeamFollowBehaviour.h).
#include "ai/workers/TeamFollowBehaviour.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "ai/core/Nearest.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "ai/workers/PawnAttackBehaviour.h"
#include "entities/BaseEntity.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <algorithm>
#include <cmath>

using namespace OfficeLife;

namespace
{
// Items farther than this from the follower (flat) are not fetched.
constexpr float ITEM_REACH_SQUARED = 6400.0f;
// A fetch this short is not worth a word.
constexpr int QUIET_FETCH_WAYPOINTS = 5;
// Added to the height of both ends of the sight line in FindTarget, so the wall test runs above
// the floor and not along it.
constexpr float SIGHT_RAISE = 8.0f;
// Lines by a draw of ten; the other draws say nothing.
const char* const ASK_LINES[] = {"I need a weapon!", "Wait for me!", "Hold on!|I need a weapon!",
                                 "I need something|to attack!"};
// ASK_LINES has four entries, so draws 0 to 3 speak and draws 4 to 9 stay silent.
constexpr int ASK_DRAWS = 10;

CPlayer* Player()
{
    return CGameWorld::GetInstance()->player;
}

CVector3D Raised(const CVector3D& point)
{
    return CVector3D(point.x, point.y + SIGHT_RAISE, point.z);
}
} // namespace

// An owner for whom OwnerCharacter gives null counts as unarmed, and so does one whose held weapon
// has no attack.
bool CAITeamFollowPlayerBehaviour::IsArmed() const
{
    const CCharacterEntity* pCharacter = OwnerCharacter(controller);
    return pCharacter && pCharacter->HeldWeaponHasAttack();
}

// Linear blend by the time since the start stamp. Four seconds after it, t is 0.4 and the radius
// is 20 * 0.6 + 120 * 0.4 = 60; from ten seconds on it stays at 120. UpdateArming uses the same
// radius for weapon items and for zombies.
float CAITeamFollowPlayerBehaviour::GetWeaponSearchRadius() const
{
    const float since = controller ? float(PlayClock() - controller->behaviourStartTime) : 0.0f;
    const float t = std::clamp(since / WEAPON_RADIUS_GROWTH, 0.0f, 1.0f);
    return WEAPON_RADIUS_FIRST * (1.0f - t) + WEAPON_RADIUS_LAST * t;
}

bool CAITeamFollowPlayerBehaviour::UpdateArming()
{
    CPlayer* pPlayer = Player();
    if (!pPlayer)
        return false;
    // Used without a test: Update has checked the controller and its owner before it calls this
    // step.
    CBaseEntity* pOwner = controller->owner;
    const bool armed = IsArmed();
    if (state == FETCHING)
    {
        fetchTime += ARMING_INTERVAL;
        if (armed)
            return true;
        if (controller->waypoints.GetCount() == 0 && FindLive(weaponItemName) &&
            fetchTime <= FETCH_LIMIT)
            return true;
        // The step does not end here: the searches below run in the same call and may start a new
        // fetch at once.
        state = FOLLOWING;
    }
    const float radius = GetWeaponSearchRadius();
    if (!armed)
    {
        const CVector3D from(pOwner->position.x, 0.0f, pOwner->position.z);
        CBaseEntity* pItem = CGameWorld::GetInstance()->FindNearestWeaponItem(pOwner, from, "");
        // The item must lie within the search radius of the player and less than 80 units (flat)
        // from the follower. PathTo stands last so that a path is planned only for an item that
        // passed both distance tests. When the nearest item fails, no other is tried in this step.
        if (pItem && CVector3D::SqrDist(pItem->position, pPlayer->position) <= radius * radius &&
            FlatSquaredDistance(pItem->position, pOwner->position) < ITEM_REACH_SQUARED &&
            controller->PathTo(pOwner->position, pItem->position, CAIBase::SHORT_SEARCH_NODES))
        {
            // The item is kept by name, not by pointer: OnArrived looks it up again and notices
            // when it has gone in the meantime.
            weaponItemName = pItem->name;
            pOwner->ClaimTarget(pItem->name.GetText());
            controller->SetOwnerMovementMode(GAIT_RUN);
            state = FETCHING;
            // Has to follow PathTo, because the length of the new path decides whether he speaks.
            AskForWeapon();
        }
        // An unarmed follower ends here with or without a fetch, so he never gets as far as
        // choosing a zombie.
        return true;
    }
    if (CBaseEntity* pTarget = FindTarget(TARGET_REACH, radius))
    {
        controller->SetOwnerMovementMode(GAIT_RUN);
        // This can replace the current behaviour, which is why Update compares currentBehaviour
        // with itself after the step.
        controller->ChaseAndAttack(pTarget->name.GetText());
    }
    return true;
}

CBaseEntity* CAITeamFollowPlayerBehaviour::FindTarget(float ownerRadius, float playerRadius)
{
    if (PlayClock() - targetSearchStamp < ARMING_INTERVAL)
        return nullptr;
    // Stamped before the tests below, so a search that fails for want of a floor or player also
    // uses up its half second.
    targetSearchStamp = PlayClock();
    const CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    if (!controller || !controller->owner || !pFloor || !pPlayer)
        return nullptr;
    const CVector3D& from = controller->owner->position;
    TNearest<CBaseEntity> best;
    for (auto* pEntry = pFloor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pZombie = pEntry->value;
        if (!CAIPawnAttackBehaviour::IsFightable(pZombie))
            continue;
        if (!CAIBase::IsWallFree(pFloor, Raised(from), Raised(pZombie->position)))
            continue;
        // Real lengths, not squares: the radii are plain distances and TargetScore is given the
        // same value.
        const float distance = std::sqrt(CVector3D::SqrDist(pZombie->position, from));
        if (distance > ownerRadius ||
            std::sqrt(CVector3D::SqrDist(pZombie->position, pPlayer->position)) > playerRadius)
            continue;
        best.Offer(pZombie, CAIPawnAttackBehaviour::TargetScore(pZombie, distance));
    }
    return best.best;
}

void CAITeamFollowPlayerBehaviour::AskForWeapon()
{
    const CPlayer* pPlayer = Player();
    CCharacterEntity* pCharacter = OwnerCharacter(controller);
    if (!pPlayer || !pCharacter || controller->waypoints.GetCount() <= QUIET_FETCH_WAYPOINTS ||
        !pCharacter->model || !pCharacter->model->IsInFrustum() || IsArmed() ||
        pPlayer->IsAnyTeamMateTalking())
        return;
    // The bound below comes from the table itself, so another line raises the chance of speaking.
    // Beyond ten lines the extra ones would never be drawn.
    const int draw = KvoRand() % ASK_DRAWS;
    if (draw < int(sizeof(ASK_LINES) / sizeof(ASK_LINES[0])))
        pCharacter->Say(CKvoString(ASK_LINES[draw]), pPlayer->name, nullptr, false, 0.0f, 0.0f);
}
