// One side of a conversation (see TalkToBehaviour.h).
#include "ai/workers/TalkToBehaviour.h"

#include "ai/core/Nearest.h"
#include "ai/workers/AIPawn.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "floor/Scenario.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

#include <cstring>

using namespace OfficeLife;

namespace
{
// Turns a frame count of the action into seconds.
constexpr int FRAMES_PER_SECOND = 30;

bool Talks(const CAIBase* pAi)
{
    return pAi && pAi->IsBehaviour(EBehaviourType::TalkTo);
}

// The nearest flagged, living, colliding entity whose sphere the segment crosses.
CBaseEntity* FindObstacle(CScenario* pFloor, CBaseEntity* pOwner, const CVector3D& to)
{
    // The hit is tested against the rendered position, but the nearest is ranked by the logical
    // one. The segment ends at the partner, so the partner himself can be the result.
    TNearest<CBaseEntity> nearest;
    for (auto* pEntry = pFloor->flaggedByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (pEntity == pOwner || pEntity->hidden || !pEntity->IsAlive() || pEntity->noCollision)
            continue;
        if (!SegmentSphereIntersect(pOwner->position, to, pEntity->renderedPosition,
                                    pEntity->GetRadius(), nullptr))
            continue;
        nearest.Offer(pEntity, CVector3D::SqrDist(pEntity->position, pOwner->position));
    }
    return nearest.best;
}
} // namespace

void CAITalkToBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    controller->ClearPath();
    controller->SetOwnerMovementMode(GAIT_WALK);
    remainingTime = RandomFloat(TALK_MINIMUM, TALK_MAXIMUM);
    CBaseEntity* pPartner = controller->GetTalkPartner();
    // Without a partner no talk action starts, and the next Update ends the conversation.
    if (!pPartner)
        return;
    // Kept as the reference from which ShouldGoOn measures how far the partner has drifted.
    partnerPosition = pPartner->position;
    CBaseEntity* pOwner = controller->owner;
    PlayIfNotCurrent(pOwner, HoldsDrink(OwnerCharacter(controller)) ? "talkdrink" : "talk");
    // The second talker starts half-way through, so the two do not move in step.
    CActionController* pActions = pOwner->actions;
    if (pActions && pActions->current && pPartner->actions &&
        pPartner->actions->IsPlayingLike("talk"))
    {
        const int frames = pActions->GetFrameCount();
        // The halving is done in whole frames: 45 frames give 22, and 22 / 30 is about 0.73 s.
        pActions->current->elapsed = float(frames / 2) / float(FRAMES_PER_SECOND);
    }
}

// The talk goes on while time is left, the partner is alive and still talking, has not moved off,
// and nobody stands between the two. A null partner ends it.
bool CAITalkToBehaviour::ShouldGoOn(CBaseEntity* pPartner) const
{
    if (remainingTime <= 0.0f || !pPartner || !pPartner->IsAlive() || !Talks(pPartner->ai))
        return false;
    if (FlatSquaredDistance(pPartner->position, partnerPosition) > PARTNER_DRIFT * PARTNER_DRIFT)
        return false;
    CScenario* pFloor = controller->GetFloor();
    CBaseEntity* pObstacle =
        pFloor ? FindObstacle(pFloor, controller->owner, pPartner->position) : nullptr;
    // The partner's own sphere lies on the line, so finding him first means the way is clear.
    return !pObstacle || pObstacle == pPartner;
}

void CAITalkToBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    // The result is not needed, as ShouldGoOn reads the remaining time itself.
    CountDown(remainingTime, dt);
    CBaseEntity* pPartner = controller->GetTalkPartner();
    CBaseEntity* pOwner = controller->owner;
    if (ShouldGoOn(pPartner))
    {
        Face(pOwner, pPartner->position);
        return;
    }
    // If another activity has already taken over, its action and decision must not be overwritten.
    if (controller->currentBehaviour == this)
    {
        PlayDefault(pOwner);
        controller->TakeDecision();
    }
    // Ends the other side as well, so he is not left talking alone. If he has already moved on to
    // something else, he is left in peace.
    if (pPartner && pPartner->kind == EEntityKind::OfficeWorker && Talks(pPartner->ai))
        if (auto* pPartnerAi = dynamic_cast<CAIPawn*>(pPartner->ai))
            pPartnerAi->EndTalk();
}

void CAITalkToBehaviour::Exit()
{
    // Noted on leaving, whatever ended the talk, so an interrupted conversation counts too.
    if (auto* pPawnAi = dynamic_cast<CAIPawn*>(controller))
        pPawnAi->lastConversationEnd = PlayClock();
}
