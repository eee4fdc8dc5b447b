// The agent that keeps near the player (see AgentFollowPlayerBehaviour.h).
#include "ai/agents/AgentFollowPlayerBehaviour.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cmath>

namespace
{
constexpr float TWO_PI = 6.2831853f;

// May be null, so each method here tests it before use.
CPlayer* Player()
{
    return CGameWorld::GetInstance()->player;
}

// A random fraction starting at 0. The mask keeps the low 15 bits, so the draw cannot be negative.
float Draw()
{
    return float(KvoRand() & 0x7FFF) / float(KVO_RAND_MAX);
}
} // namespace

void CAIAgentFollowPlayerBehaviour::Enter()
{
    if (controller)
        controller->SetOwnerMovementMode(GAIT_RUN);
}

bool CAIAgentFollowPlayerBehaviour::GetFollowRange(float& minimum, float& maximum) const
{
    if (!Player())
        return false;
    minimum = RING_MINIMUM;
    maximum = RING_MAXIMUM;
    return true;
}

void CAIAgentFollowPlayerBehaviour::Update(float dt)
{
    CPlayer* pPlayer = Player();
    if (!pPlayer || !controller || !controller->owner)
        return;
    const CVector3D d = pPlayer->position - controller->owner->position;
    // Compares squares to avoid a root: an offset of (24, 0, 32) gives 1600, exactly 40 squared,
    // and still walks. Set anew at each update, so the gait follows the player's distance.
    controller->SetOwnerMovementMode(d * d <= WALK_DISTANCE * WALK_DISTANCE ? GAIT_WALK : GAIT_RUN);
    float minimum = 0.0f, maximum = 0.0f;
    // Without a spot the agent keeps its path, or stands.
    if (NeedsNewSpot(dt) && GetFollowRange(minimum, maximum))
        FindSpot(minimum, maximum);
}

bool CAIAgentFollowPlayerBehaviour::NeedsNewSpot(float dt)
{
    if (!Player() || !controller || !controller->owner)
        return false;
    // With a path under way its last waypoint is judged, not the agent's present place. An agent
    // heading for a spot that is still good is therefore not sent elsewhere.
    const CVector3D reference = controller->waypoints.GetTail()
                                    ? controller->waypoints.GetTail()->value.position
                                    : controller->owner->position;
    // Clamping to exactly 0 is what makes the comparison below work. With 0.016 left and a step of
    // 0.033 the timer becomes 0 and the test runs. A negative timer would neither count down nor
    // fire.
    if (spotTimer >= 0.0f)
    {
        spotTimer -= dt;
        if (spotTimer < 0.0f)
            spotTimer = 0.0f;
    }
    if (spotTimer != 0.0f)
        return false;
    // Drawn again whether or not the spot passes. The random part keeps several agents from
    // testing in step.
    spotTimer = SPOT_TIMER_MINIMUM + SPOT_TIMER_SPREAD * Draw();
    return !IsGoodSpot(reference);
}

bool CAIAgentFollowPlayerBehaviour::IsGoodSpot(const CVector3D& point) const
{
    CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    if (!pFloor || !pPlayer)
        return false;
    // The point itself is measured, but occupancy and sight are judged by the tile under it. In
    // squares the ring runs from 400 to 2704, and height plays no part.
    const float d2 = FlatSquaredDistance(pPlayer->position, point);
    if (d2 < RING_MINIMUM * RING_MINIMUM || d2 > RING_MAXIMUM * RING_MAXIMUM)
        return false;
    const CTile* pTile = pFloor->GetTileAt(point);
    if (!pTile)
        return false;
    const unsigned int occupants = pTile->occupants.GetCount();
    // The agent may be the sole occupant, otherwise the tile he stands on would fail and he would
    // keep moving.
    if (occupants > 1 || (occupants == 1 && pTile->GetTopOccupant() != controller->owner))
        return false;
    const CVector3D up(0.0f, SIGHT_HEIGHT, 0.0f);
    return CAIBase::IsWallFree(pFloor, pPlayer->position + up, pTile->centre + up);
}

bool CAIAgentFollowPlayerBehaviour::FindSpot(float minimum, float maximum)
{
    CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    if (!pPlayer || !pFloor || !controller->owner)
        return false;
    // A random starting angle spreads the choice of spots around the player.
    float a = Draw() * TWO_PI;
    // The header's values give rings at 20, 36 and 52, nearest first. Each takes 20 angles of 18
    // degrees, a full turn, so at most 60 candidates are tried before giving up.
    for (float r = minimum; r <= maximum; r += RING_STEP)
    {
        for (int i = 0; i < RING_ANGLES; ++i, a += RING_ANGLE_STEP)
        {
            const CVector3D candidate =
                pPlayer->position + CVector3D(std::sin(a), 0.0f, std::cos(a)) * r;
            // Turns the world position into a grid cell. The tile index then counts along a row
            // first, with GRID_SIZE tiles to each row.
            const int column = int((candidate.x - CTile::GRID_ORIGIN) / CTile::SIZE);
            const int row = int((candidate.z - CTile::GRID_ORIGIN) / CTile::SIZE);
            CTile* pTile = pFloor->GetTile(column + CTile::GRID_SIZE * row);
            // The centre is judged, not the candidate, because the path ends there. A candidate at
            // 20 whose tile centre lies 17 from the player is refused.
            if (!pTile || !IsGoodSpot(pTile->centre))
                continue;
            // The marks must surround just this one plan. They are removed before the result is
            // looked at, so both success and failure leave the tiles open again.
            MarkPlayerTiles();
            const bool planned = controller->PathTo(controller->owner->position, pTile->centre,
                                                    CAIBase::SHORT_SEARCH_NODES);
            UnmarkPlayerTiles();
            if (planned)
                return true;
        }
    }
    return false;
}

// Each tile marked is also put on the list, which is all UnmarkPlayerTiles has to go by. Without a
// player, floor or tile nothing is marked and the plan runs unhindered.
void CAIAgentFollowPlayerBehaviour::MarkPlayerTiles()
{
    CPlayer* pPlayer = Player();
    CScenario* pFloor = controller ? controller->GetFloor() : nullptr;
    CTile* pTile = pPlayer && pFloor ? pFloor->GetTileAt(pPlayer->position) : nullptr;
    if (!pTile)
        return;
    pTile->blockerMask |= CTile::AGENTS_ZONE_BIT;
    markedTiles.PushBack(pTile);
    for (auto* pNode = pTile->neighbours.GetHead(); pNode; pNode = pNode->next)
    {
        auto* pNeighbour = static_cast<CTile*>(pNode->value);
        pNeighbour->blockerMask |= CTile::AGENTS_ZONE_BIT;
        markedTiles.PushBack(pNeighbour);
    }
}

void CAIAgentFollowPlayerBehaviour::UnmarkPlayerTiles()
{
    // Cleared even where a zone trigger had set the bit before.
    for (auto* pNode = markedTiles.GetHead(); pNode; pNode = pNode->next)
        pNode->value->blockerMask &= uint16_t(~CTile::AGENTS_ZONE_BIT);
    // Emptied so that the next plan does not clear bits on tiles the player has since left.
    markedTiles.Clear();
}

void CAIAgentFollowPlayerBehaviour::OnArrived()
{
    CPlayer* pPlayer = Player();
    if (!pPlayer || !controller || !controller->owner)
        return;
    // Flattened, so he does not tilt toward a player at another height. When both share a spot the
    // direction is zero and the facing stays.
    const CVector3D d = FlatUnit(pPlayer->position - controller->owner->position);
    if (d.GetSqrMagnitude() > 0.0f)
        controller->owner->SetDirection(d);
}
