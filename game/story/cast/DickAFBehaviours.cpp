// Dick's decisions, wandering and flight after the finale (see DickAFBehaviours.h).
#include "story/cast/DickAFBehaviours.h"

#include "ai/core/AIBase.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

namespace
{
// Mood 3 is the last row of MOOD_LOOKS in DickLooks.cpp: calm eyebrows with face 3.
constexpr int FRIGHTENED_MOOD = 3;
constexpr float FRIGHTENED_SECONDS = 1.0f;

// The player's horizontal squared distance to the owner; false without a player or owner.
bool PlayerDistanceSquared(const CAIBase* pController, float& out)
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !pController || !pController->owner)
        return false;
    const float dx = pPlayer->position.x - pController->owner->position.x;
    const float dz = pPlayer->position.z - pController->owner->position.z;
    // Left squared to save the root, so callers compare it with a squared limit, such as 60 * 60 =
    // 3600. Height is ignored.
    out = dx * dx + dz * dz;
    return true;
}

// A roll of 0 gives the minimum and KVO_RAND_MAX gives minimum + spread: Draw(1.0f, 2.0f) lies
// between 1 and 3, Draw(0.25f, 0.5f) between 0.25 and 0.75.
float Draw(float minimum, float spread)
{
    return minimum + spread * float(KvoRand()) / float(KVO_RAND_MAX);
}
} // namespace

void CAIDickAFTakeDecisionBehaviour::Update(float dt)
{
    if (!controller)
        return;
    float d2 = 0.0f;
    // The distance is measured only for a provoked Dick. If it can't be measured he wanders at a
    // walk, so d2 is never used unset.
    if (!controller->provoked || !PlayerDistanceSquared(controller, d2))
    {
        controller->Wander(GAIT_WALK);
        return;
    }
    // At 50 units he sprints away, at 100 he wanders at a run (10000 is below 22500), and at 200
    // he walks.
    if (d2 < FLEE_DISTANCE * FLEE_DISTANCE)
        controller->Flee(CGameWorld::GetInstance()->player->position, GAIT_SPRINT);
    else
        controller->Wander(d2 < HURRY_DISTANCE * HURRY_DISTANCE ? GAIT_RUN : GAIT_WALK);
}

bool CAIDickAFWanderBehaviour::IsPlayerNear() const
{
    float d2 = 0.0f;
    return controller && controller->provoked && PlayerDistanceSquared(controller, d2) &&
           d2 < NEAR_DISTANCE * NEAR_DISTANCE;
}

void CAIDickAFWanderBehaviour::Enter()
{
    // The pause is drawn when the walk starts, from where the player is then. A player who comes
    // close later doesn't shorten it until the next Enter.
    waitTime = IsPlayerNear() ? Draw(0.25f, 0.5f) : Draw(1.0f, 2.0f);
    state = WALKING;
    waitTimer = waitTime;
    if (controller && controller->owner)
        controller->PathToFreeTileAround(controller->owner->position, 100.0f, 1000.0f);
}

void CAIDickAFWanderBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    auto* pOwner = dynamic_cast<CCharacterEntity*>(controller->owner);
    if (pOwner && IsPlayerNear() && pOwner->gait > GAIT_WALK)
        pOwner->SetMood(FRIGHTENED_MOOD, FRIGHTENED_SECONDS);
    // An empty path counts as arrival, whether it was walked to its end or had no waypoints to
    // begin with, so he pauses and decides again instead of standing in WALKING.
    if (state == WALKING && controller->waypoints.GetCount() == 0)
    {
        if (CActionController* pActions = controller->owner->actions)
        {
            CAction* pDefault = pActions->GetAction(pActions->defaultName.GetText());
            // Set only if something else is playing, so the default action isn't restarted.
            if (pDefault && pActions->current != pDefault)
                pActions->SetAction(pDefault);
        }
        OnArrived();
    }
    // Tested after the arrival above, so the pause begins to run down in the same update.
    if (state != PAUSING)
        return;
    if (waitTimer > 0.0f)
    {
        waitTimer -= dt;
        // Clamped to exactly 0 because the test below is for equality: 0.01 left and a dt of 0.03
        // would otherwise end at -0.02 and never match.
        if (waitTimer < 0.0f)
            waitTimer = 0.0f;
    }
    if (waitTimer == 0.0f)
        controller->TakeDecision();
}

void CAIDickAFWanderBehaviour::OnStuck()
{
    StartOverAfterStuck();
}

void CAIDickAFFleeBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    // Renewed on each update ahead of the due check, so the frightened look doesn't lapse between
    // two checks of the distance.
    if (auto* pOwner = dynamic_cast<CCharacterEntity*>(controller->owner))
        pOwner->SetMood(FRIGHTENED_MOOD, FRIGHTENED_MOOD_SECONDS);
    if (ArrivedOrNotDue(dt))
        return;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    const float dx = pPlayer->position.x - controller->owner->position.x;
    const float dz = pPlayer->position.z - controller->owner->position.z;
    if (dx * dx + dz * dz < RECHECK_DISTANCE * RECHECK_DISTANCE)
    {
        // Stored before Enter starts the flight over, so the danger is where the player is now and
        // not where he was when the flight began.
        controller->dangerPosition = pPlayer->position;
        Enter();
    }
}
