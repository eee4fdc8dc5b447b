// The follower's step: his spot around the player, the lift and the stairs (see
// TeamFollowBehaviour.h). Arming and the choice of zombie: TeamFollowArming.cpp.
#include "ai/workers/TeamFollowBehaviour.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "ai/workers/Pawn.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cmath>

using namespace OfficeLife;

namespace
{
constexpr float RING_FIRST = 16.0f;
constexpr float RING_STEP = 16.0f; // per place in the team, and between searched rings
constexpr float RING_WIDTH = 32.0f;
// Outer limit of a ring, whatever the follower's place in the team.
constexpr float RING_CAP = 70.0f;
constexpr int RING_ANGLES = 20;
// A twentieth of a full turn: RING_ANGLES steps of this size add up to 6.283, once round the
// player.
constexpr float RING_ANGLE_STEP = 0.31415927f;
constexpr float TWO_PI = 6.2831853f;
// The sight line to a spot runs this high above the floor.
constexpr float SIGHT_RAISE = 8.0f;
// Nearer than this to his lift spot he only turns to the player.
constexpr float LIFT_SPOT_REACHED_SQUARED = 16.0f;
// Farther than this (full) from the player he runs.
constexpr float WALK_REACH_SQUARED = 900.0f;
constexpr float SPOT_TEST_MINIMUM = 0.5f, SPOT_TEST_SPREAD = 0.5f;

CPlayer* Player()
{
    return CGameWorld::GetInstance()->player;
}

// The mask keeps the draw between 0 and 32767, so a negative number cannot come out.
float Random01()
{
    return float(KvoRand() & 0x7FFF) / float(KVO_RAND_MAX);
}

CVector3D Raised(const CVector3D& point)
{
    return CVector3D(point.x, point.y + SIGHT_RAISE, point.z);
}
} // namespace

// Only the list is emptied. GoToNewSpot lifts its marks from the tiles before it returns, so none
// are left to clear here.
CAITeamFollowPlayerBehaviour::~CAITeamFollowPlayerBehaviour()
{
    blockedTiles.Clear();
}

void CAITeamFollowPlayerBehaviour::Enter()
{
    if (!controller)
        return;
    // With a stamp of 0, GetWeaponSearchRadius measures from the start of the play clock: once
    // that clock has passed ten seconds, the search begins at its full radius. The spot and weapon
    // timers are not reset here and run on from their last values.
    controller->behaviourStartTime = 0.0f;
    fetchTime = 0.0f;
    state = FOLLOWING;
    weaponItemName = "";
    controller->SetOwnerMovementMode(GAIT_RUN);
}

// The place is the position in the player's teamMates list. When someone ahead of him leaves the
// list, his index drops by one and his ring moves inwards at the next spot test.
int CAITeamFollowPlayerBehaviour::FollowerIndex() const
{
    const CPlayer* pPlayer = Player();
    if (!pPlayer || !controller)
        return -1;
    int index = 0;
    for (auto* pNode = pPlayer->teamMates.GetHead(); pNode; pNode = pNode->next, ++index)
        if (static_cast<CBaseEntity*>(pNode->value) == controller->owner)
            return index;
    return -1;
}

bool CAITeamFollowPlayerBehaviour::GetFollowRing(float& minimum, float& maximum) const
{
    const int index = FollowerIndex();
    // The outputs stay untouched on failure, so callers must test the result before they use the
    // ring.
    if (index < 0)
        return false;
    if (IsPlayerOnStairs())
    {
        minimum = RING_FIRST;
        maximum = RING_FIRST + RING_WIDTH;
        return true;
    }
    // Rings of neighbouring places overlap: place 0 gets 16 to 48, place 1 gets 32 to 64, and
    // place 2 gets 48 to 70, because its outer edge of 80 is cut by RING_CAP.
    minimum = RING_FIRST + RING_STEP * float(index);
    maximum = std::fmin(minimum + RING_WIDTH, RING_CAP);
    return true;
}

bool CAITeamFollowPlayerBehaviour::GetLiftSpot(CBaseEntity* pLift, CVector3D& spot) const
{
    const int index = FollowerIndex();
    // A null lift simply means no spot. Update relies on this and takes the result as its test for
    // whether the player is riding.
    if (index < 0 || !pLift)
        return false;
    // Side by side in the cabin, the second a little deeper.
    const float depth = index % 2 == 0 ? -1.0f : 2.0f;
    // Local cabin coordinates: place 0 stands at x 16, z -19 and place 1 at x -4, z -22.
    // LocalToWorld makes a world position of it, so the spot follows the lift when that moves.
    pLift->LocalToWorld(spot, CVector3D(16.0f - 20.0f * float(index), 0.0f, -20.0f - depth));
    return true;
}

bool CAITeamFollowPlayerBehaviour::IsPlayerOnStairs() const
{
    const CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    // Without a player, a floor or a tile under him the answer is no, and the normal ring applies.
    if (!pPlayer || !pFloor)
        return false;
    const CTile* pTile = pFloor->GetTileAt(pPlayer->position);
    return pTile && pTile->stairs;
}

bool CAITeamFollowPlayerBehaviour::IsGoodSpot(const CVector3D& point) const
{
    const CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    float minimum = 0.0f, maximum = 0.0f;
    if (!pFloor || !pPlayer || !GetFollowRing(minimum, maximum))
        return false;
    // Flat distance, so a difference in height between the two does not push a spot off the ring.
    const float distance = std::sqrt(FlatSquaredDistance(pPlayer->position, point));
    if (distance < minimum || distance > maximum)
        return false;
    const CTile* pTile = pFloor->GetTileAt(point);
    if (!pTile)
        return false;
    const int occupants = pTile->occupants.GetCount();
    // A single occupant is accepted when it is the follower himself. Otherwise the tile he stands
    // on would fail every test and he would keep moving.
    if (occupants > 1 || (occupants == 1 && pTile->GetTopOccupant() != controller->owner))
        return false;
    // Last because the tests above are cheaper and already rule out many points.
    return CAIBase::IsWallFree(pFloor, Raised(pPlayer->position), Raised(point));
}

// Judges where he will end up, not where he is: while he walks, the last waypoint is tested, and
// once the path is empty, his own position.
bool CAITeamFollowPlayerBehaviour::NeedsNewSpot(float dt)
{
    if (!Player() || !CountDown(spotTimer, dt))
        return false;
    // The random part makes the timers of several followers drift apart, so their tests spread
    // over different frames.
    spotTimer = SPOT_TEST_MINIMUM + SPOT_TEST_SPREAD * Random01();
    const auto* pLast = controller->waypoints.GetTail();
    return !IsGoodSpot(pLast ? pLast->value.position : controller->owner->position);
}

// The bit is shared by all followers and sits on the floor's own tiles. It must be lifted before
// anyone else plans, so GoToNewSpot blocks, plans and releases without a break. Each marked tile
// goes into blockedTiles, which tells ReleasePlayerTiles what to undo.
void CAITeamFollowPlayerBehaviour::BlockPlayerTiles()
{
    const CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    CTile* pTile = pPlayer && pFloor ? pFloor->GetTileAt(pPlayer->position) : nullptr;
    if (!pTile)
        return;
    pTile->blockerMask |= CTile::FOLLOWERS_ZONE_BIT;
    blockedTiles.PushBack(pTile);
    for (auto* pNode = pTile->neighbours.GetHead(); pNode; pNode = pNode->next)
    {
        auto* pNeighbour = static_cast<CTile*>(pNode->value);
        pNeighbour->blockerMask |= CTile::FOLLOWERS_ZONE_BIT;
        blockedTiles.PushBack(pNeighbour);
    }
}

void CAITeamFollowPlayerBehaviour::ReleasePlayerTiles()
{
    // Works from the recorded list, not from the player's present tile. The inverted bit is an
    // int, so it is cast back to 16 bits before it is applied to the mask.
    for (auto* pNode = blockedTiles.GetHead(); pNode; pNode = pNode->next)
        pNode->value->blockerMask &= static_cast<uint16_t>(~CTile::FOLLOWERS_ZONE_BIT);
    blockedTiles.Clear();
}

// Tries twenty directions on each circle, from the minimum outwards in steps of 16. For a ring of
// 16 to 48 these are the radii 16, 32 and 48, at most 60 candidates. The first one that is a good
// spot and can be reached wins.
bool CAITeamFollowPlayerBehaviour::GoToNewSpot(float minimum, float maximum)
{
    const CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    if (!pPlayer || !pFloor)
        return false;
    // On stairs the way around the player may be the only way there is.
    const bool onStairs = IsPlayerOnStairs();
    // A random first direction keeps him from ending up on the same side of the player each time.
    float angle = Random01() * TWO_PI;
    for (float radius = minimum; radius <= maximum; radius += RING_STEP)
        for (int i = 0; i < RING_ANGLES; ++i, angle += RING_ANGLE_STEP)
        {
            const CVector3D candidate =
                pPlayer->position + CVector3D(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            const CTile* pTile = pFloor->GetTileAt(candidate);
            if (!pTile || !IsGoodSpot(candidate))
                continue;
            if (!onStairs)
                BlockPlayerTiles();
            // The result is held in a variable because the marks have to come off the tiles before
            // the function may return.
            const bool planned = controller->PathTo(controller->owner->position, pTile->centre,
                                                    CAIBase::SHORT_SEARCH_NODES);
            if (!onStairs)
                ReleasePlayerTiles();
            if (planned)
                return true;
        }
    return false;
}

void CAITeamFollowPlayerBehaviour::FacePlayer(const CPlayer* pPlayer)
{
    const CVector3D d = FlatUnit(pPlayer->position - controller->owner->position);
    // A zero direction is skipped, and he keeps facing the way he did.
    if (d.GetSqrMagnitude() > 0.0f)
        controller->owner->SetDirection(d);
}

// The order sets the priority: arming first, since it can change the state or the whole behaviour,
// then a running fetch, then the lift, and the ring only when none of these applies.
void CAITeamFollowPlayerBehaviour::Update(float dt)
{
    CPlayer* pPlayer = Player();
    if (!pPlayer || !controller || !controller->owner)
        return;
    if (CountDown(weaponTimer, dt))
    {
        weaponTimer = ARMING_INTERVAL;
        if (!UpdateArming())
        {
            controller->Wander(GAIT_WALK);
            return;
        }
        // The arming step may have sent him after a zombie.
        if (controller->currentBehaviour != this)
            return;
    }
    // During a fetch the path leads to the item, so the lift and ring code below must not plan
    // over it.
    if (state == FETCHING)
    {
        if (controller->waypoints.GetCount() == 0)
            controller->Wander(GAIT_WALK);
        return;
    }

    CVector3D liftSpot;
    const bool inLift = GetLiftSpot(CBaseEntity::GetLift(pPlayer), liftSpot);
    // Within 4 units of the spot he stops planning, so he does not shuffle about in the cabin.
    if (inLift &&
        FlatSquaredDistance(controller->owner->position, liftSpot) < LIFT_SPOT_REACHED_SQUARED)
    {
        FacePlayer(pPlayer);
        return;
    }
    // Running starts beyond 30 units, measured with height. On stairs he runs at any distance.
    const bool far =
        CVector3D::SqrDist(controller->owner->position, pPlayer->position) > WALK_REACH_SQUARED;
    controller->SetOwnerMovementMode(far || IsPlayerOnStairs() ? GAIT_RUN : GAIT_WALK);
    if (inLift)
    {
        // Planned once per spot: a plan every frame would start him at his own cell's centre
        // again and again, and he would never get there.
        const auto* pLast = controller->waypoints.GetTail();
        if (!pLast ||
            FlatSquaredDistance(pLast->value.position, liftSpot) >= LIFT_SPOT_REACHED_SQUARED)
            controller->PathTo(controller->owner->position, liftSpot, CAIBase::SHORT_SEARCH_NODES);
        return;
    }
    if (!NeedsNewSpot(dt))
        return;
    float minimum = 0.0f, maximum = 0.0f;
    if (!GetFollowRing(minimum, maximum))
    {
        controller->Wander(GAIT_WALK);
        return;
    }
    // The result can be ignored: if no spot was found, the next test in half a second to a second
    // tries again.
    GoToNewSpot(minimum, maximum);
}

void CAITeamFollowPlayerBehaviour::OnArrived()
{
    if (!controller || !controller->owner)
        return;
    if (state == FETCHING)
    {
        CBaseEntity* pItem = FindLive(weaponItemName);
        if (!pItem)
            return;
        // The claim is made again just before the use, as he may have been walking for a while
        // since the first one.
        controller->owner->ClaimTarget(weaponItemName.GetText());
        controller->owner->StartUsing(pItem, "pick");
        weaponItemName = "";
        // Back to following before the pick-up has finished; the arming step finds out through
        // IsArmed whether he got the weapon.
        state = FOLLOWING;
        return;
    }
    if (const CPlayer* pPlayer = Player())
        FacePlayer(pPlayer);
}
