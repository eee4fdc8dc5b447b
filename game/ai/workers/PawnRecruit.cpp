// Whether the player may ask this worker into his team now, and the offer that puts the worker
// under the player's use button.
#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"

#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

namespace
{
constexpr float RECRUIT_DISTANCE_SQUARED = 900.0f; // 30 units
// Where the use-button hint floats, in the worker's model space.
const CVector3D RECRUIT_HINT_ANCHOR(0.0f, -10.0f, 0.0f);
} // namespace

bool CPawn::CanInteract()
{
    const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || health <= 0.0f)
        return false;
    if ((syncedAction && syncedAction->active) || teamMember)
        return false;
    // Only a worker who fights instead of fleeing joins.
    const auto* pAi = dynamic_cast<const CAIPawn*>(ai);
    if (!pAi || pAi->attackMode != CAIPawn::ATTACK_MODE_FIGHT)
        return false;
    if (CGameStateManager::GetInstance()->m_state < STORY_STATE_BRAD_ZOMBIE_DEAD)
        return false;
    if (pPlayer->IsTalking() || pPlayer->teamMates.GetCount() >= CPlayer::MAX_TEAM_MATES ||
        IsTimelineBlockingInteraction() || pPlayer->scriptedEngagement != 0)
        return false;
    if (FlatSquaredDistance(position, pPlayer->position) > RECRUIT_DISTANCE_SQUARED)
        return false;
    return CanReactToHit();
}

void CPawn::OfferToPlayer()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !CanInteract())
        return;
    pPlayer->targetName = name;
    pPlayer->promptAnchor = RECRUIT_HINT_ANCHOR;
}
