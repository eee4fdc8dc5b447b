// The agent's chase, shots and pistol blows (see AgentChaseBehaviour.h).
#include "ai/agents/AgentChaseBehaviour.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "ai/agents/AIAgent.h"
#include "ai/agents/Agent.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "floor/Scenario.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "world/GameWorld.h"

#include <cstring>

namespace
{
// Models seen through: desks and glass walls.
const char* const SEE_THROUGH_MODELS[] = {"desk", "crystal"};

// Matches any part of the current action's name, case included, so one word covers a family:
// "impact" finds both impactsoftfront and impact3back, and "attack" finds meleeattack. An entity
// with no controller or no current action counts as no match.
bool NameContains(const CBaseEntity* pEntity, const char* pszText)
{
    if (!pEntity || !pEntity->actions || !pEntity->actions->current)
        return false;
    const char* pszName = pEntity->actions->current->name.GetText();
    return pszName && std::strstr(pszName, pszText);
}

// Compares identity, not kind. The null test comes first because a null entity would otherwise
// equal a null player while the world has none.
bool IsPlayer(const CBaseEntity* pEntity)
{
    return pEntity && pEntity == static_cast<CBaseEntity*>(CGameWorld::GetInstance()->player);
}

// The agent's pistol blow; a controller on another character plays the blow's action alone.
void PlayMeleeAttack(CBaseEntity* pOwner)
{
    if (auto* pAgent = dynamic_cast<CAgent*>(pOwner))
        pAgent->PlayMeleeAttack();
    else if (pOwner->actions)
        pOwner->actions->PlayAction("meleeattack", false);
}
} // namespace

// Starting a shot, aiming and starting a blow go through here, so a hidden target stops all three
// even while the controller still holds it as its target.
CBaseEntity* CAIAgentChaseAndAttackEnemyBehaviour::VisibleTarget() const
{
    CBaseEntity* pTarget = controller ? controller->GetTargetEntity() : nullptr;
    return pTarget && !pTarget->hidden ? pTarget : nullptr;
}

// Sorts the distance into bands using squares, which spares a root. Exactly SHOOT_RANGE_FAR still
// counts as shooting range, while exactly MELEE_RANGE is no longer melee. Between the melee and
// near limits the answer is RANGE_NONE: too close to shoot and too far to strike, so the chase
// carries on.
int32_t CAIAgentChaseAndAttackEnemyBehaviour::GetRangeClass() const
{
    const CBaseEntity* pTarget = controller ? controller->GetTargetEntity() : nullptr;
    if (!pTarget || !controller->owner)
        return RANGE_NONE;
    const float d2 = FlatSquaredDistance(controller->owner->position, pTarget->position);
    if (d2 > SHOOT_RANGE_FAR * SHOOT_RANGE_FAR)
        return RANGE_NONE;
    if (d2 < MELEE_RANGE * MELEE_RANGE)
        return RANGE_MELEE;
    if (d2 < SHOOT_RANGE_NEAR * SHOOT_RANGE_NEAR)
        return RANGE_NONE;
    return RANGE_SHOOT;
}

bool CAIAgentChaseAndAttackEnemyBehaviour::IsLineClear(const CVector3D& from, const CVector3D& to,
                                                       CBaseEntity* pIgnored) const
{
    return IsLineClear(from, to, pIgnored, 0);
}

// Casts a ray and, when it meets a see-through model, casts again from the hit point with that
// model ignored; otherwise the new ray could meet the same desk at once. The count bounds the
// recursion: if MAX_SEE_THROUGH_HITS were 3, hits at counts 0 and 1 would continue and the third
// would block the line.
bool CAIAgentChaseAndAttackEnemyBehaviour::IsLineClear(const CVector3D& from, const CVector3D& to,
                                                       CBaseEntity* pIgnored,
                                                       int nSeeThroughHits) const
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return false;
    CVector3D hit;
    CPolygon* pWall =
        pFloor->RayCast(from, to, &hit, nullptr, true, CScenario::SURFACE_WALLS, pIgnored);
    if (!pWall)
        return true;
    auto* pOwner = static_cast<CBaseEntity*>(pWall->GetOwner());
    if (!pOwner)
        return true;
    // The type name only has to contain the word, so every variant with "desk" in its name is seen
    // through.
    for (const char* pszModel : SEE_THROUGH_MODELS)
        if (std::strstr(pOwner->typeName.GetText(), pszModel))
            return nSeeThroughHits + 1 < MAX_SEE_THROUGH_HITS &&
                   IsLineClear(hit, to, pOwner, nSeeThroughHits + 1);
    return false;
}

bool CAIAgentChaseAndAttackEnemyBehaviour::HasLineOfSight() const
{
    const CBaseEntity* pTarget = controller ? controller->GetTargetEntity() : nullptr;
    if (!pTarget || !controller->owner)
        return false;
    CBaseEntity* pOwner = controller->owner;
    return IsLineClear(BoneWorldPoint(pOwner->model, "head", pOwner->position), pTarget->position,
                       nullptr);
}

// The range is tested first, so the ray is cast only when the distance already allows an attack. A
// blocked line turns either attack into RANGE_NONE.
int32_t CAIAgentChaseAndAttackEnemyBehaviour::GetAttackMove() const
{
    const int32_t range = GetRangeClass();
    if (range != RANGE_NONE && !HasLineOfSight())
        return RANGE_NONE;
    return range;
}

// Also serves as the way back to chasing from the other states, so it must stay fit to call in
// mid-behaviour. It leaves the alarm time and the player chase time alone, so a restarted chase
// does not bring the next alarm forward.
void CAIAgentChaseAndAttackEnemyBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    state = CHASING;
    ApproachTarget();
    lostSightCounter = 0.0f;
    const CBaseEntity* pTarget = controller->GetTargetEntity();
    lastKnownPosition = pTarget ? pTarget->position : controller->owner->position;
}

// Relies on the caller having checked the controller and its owner, as Update does before calling.
void CAIAgentChaseAndAttackEnemyBehaviour::RaiseAlarm()
{
    CScenario* pFloor = controller->GetFloor();
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pFloor || !pPlayer)
        return;
    CBaseEntity* pOwner = controller->owner;
    CKvoList<CBaseEntity*> called;
    for (auto* pEntry = pFloor->agentsByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pAgent = pEntry->value;
        if (pAgent == pOwner || pAgent->hidden || !pAgent->IsAlive() ||
            FlatSquaredDistance(pAgent->renderedPosition, pOwner->position) >=
                ALARM_RANGE * ALARM_RANGE)
            continue;
        // The wall test comes last, so it runs only for living, visible agents in range whose
        // behaviour can perceive.
        CAIBase* pAi = pAgent->ai;
        if (pAi && pAi->currentBehaviour && pAi->currentBehaviour->CanPerceive() &&
            CAIBase::IsWallFree(pFloor, pOwner->position, pAgent->position))
            called.PushBack(pAgent);
    }
    // Called after the walk: a new chase may change the floor's lists.
    for (auto* pNode = called.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value->ai)
            pNode->value->ai->OnEnemySeen(pPlayer);
}

void CAIAgentChaseAndAttackEnemyBehaviour::Update(float dt)
{
    if (!controller || !controller->owner || controller->owner->health <= 0.0f)
        return;
    CAIBase& ai = *controller;
    CBaseEntity* pTarget = ai.GetTargetEntity();
    const bool chasingPlayer = IsPlayer(pTarget);
    // Measures one unbroken chase of the player: a single update with another target, or none,
    // sets it back to zero.
    playerChaseTime = chasingPlayer ? playerChaseTime + dt : 0.0f;

    const double now = PlayClock();
    if (chasingPlayer && now >= lastAlarmTime + ALARM_INTERVAL)
    {
        lastAlarmTime = now;
        RaiseAlarm();
    }
    // A dynamic_cast of null gives null, so this can precede the target test below.
    const auto* pCharacter = dynamic_cast<const CCharacterEntity*>(pTarget);
    if (!pTarget || pTarget->health <= 0.0f || (pCharacter && pCharacter->IsInvulnerable()))
    {
        // TakeDecision may put another behaviour in place, so nothing of this one runs after it.
        ai.TakeDecision();
        return;
    }

    switch (state)
    {
    case CHASING:
    {
        TrackTarget(dt);
        // TrackTarget can itself end the chase, hence the test that this behaviour is still
        // current. The interval then limits the sight rays to one round per CHECK_INTERVAL, while
        // tracking still runs on every update.
        if (ai.currentBehaviour != this || now < lastCheckTime + CHECK_INTERVAL)
            return;
        lastCheckTime = now;
        const int32_t move = GetAttackMove();
        if (move == RANGE_SHOOT)
        {
            // Drops the path so the agent stops walking. The shot waits for a later update, where
            // IN_RANGE tests range and sight again.
            ai.ClearPath();
            state = IN_RANGE;
        }
        else if (move == RANGE_MELEE)
            StartMelee();
        // Only the player can be lost from sight. For any other target the position is simply
        // recorded at each check.
        if (!chasingPlayer || HasLineOfSight())
        {
            lastKnownPosition = pTarget->position;
            return;
        }
        // Grows by one step per unseen check, and Enter clears it. If the limit equalled three
        // steps, the fourth such check would send the agent to the last recorded position.
        lostSightCounter += LOST_SIGHT_STEP;
        if (lostSightCounter > LOST_SIGHT_LIMIT)
            if (auto* pAgentAi = dynamic_cast<CAIAgent*>(&ai))
                pAgentAi->GoToLastKnownPosition(lastKnownPosition);
        return;
    }
    case IN_RANGE:
        switch (GetAttackMove())
        {
        case RANGE_SHOOT:
            // StartShooting may decline, for instance while the player reels. The state then stays
            // IN_RANGE and the next update tries again.
            StartShooting();
            return;
        case RANGE_MELEE:
            StartMelee();
            return;
        default:
            Enter();
            return;
        }
    case SHOOTING:
        AimAtTarget();
        if (!HasLineOfSight())
        {
            // The shot is broken off before the chase restarts, so the agent does not go on firing
            // at a wall.
            OfficeLife::PlayIfNotCurrent(ai.owner, "relax");
            Enter();
        }
        return;
    default:
        // Striking: the end of the blow moves on.
        return;
    }
}

void CAIAgentChaseAndAttackEnemyBehaviour::StartShooting()
{
    CBaseEntity* pTarget = VisibleTarget();
    CBaseEntity* pOwner = controller ? controller->owner : nullptr;
    if (!controller->GetFloor() || !pTarget || !pOwner)
        return;
    if (IsPlayer(pTarget))
    {
        // Agents shoot the player only while he can see them, and not while he reels or is
        // held.
        const auto* pPlayer = static_cast<const CCharacterEntity*>(pTarget);
        if (!pOwner->model || !pOwner->model->IsInFrustum() || NameContains(pTarget, "impact") ||
            (pPlayer->syncedAction && pPlayer->syncedAction->active))
            return;
    }
    // A shot under way is not started over, and a blow or throw is left to finish. Every refusal
    // comes before the state changes, so the caller's state stands.
    if (!pOwner->IsAlive() || NameContains(pOwner, "attack") || NameContains(pOwner, "throw") ||
        !pOwner->actions || pOwner->actions->IsPlayingLike("shoot"))
        return;
    state = SHOOTING;
    pOwner->actions->PlayAction("shoot", false);
}

// Returns false only when there is no visible target; true does not mean the agent turned.
bool CAIAgentChaseAndAttackEnemyBehaviour::AimAtTarget()
{
    CBaseEntity* pTarget = VisibleTarget();
    if (!pTarget)
        return false;
    CBaseEntity* pOwner = controller->owner;
    const CActionController* pActions = pOwner->actions;
    if (!pActions || !pActions->current || pActions->current->name != "shoot")
        return true;
    const int frame = pActions->GetFrame();
    // The agent follows the target only in the opening frames. After AIM_LAST_FRAME the direction
    // stays fixed, so a target can still step out of the line.
    if (frame < 0 || frame > AIM_LAST_FRAME)
        return true;
    // Leads a moving target along its facing: at speed 4 and a lead of 0.5 the aim lies 2 units
    // ahead of it. A standing target is aimed at directly.
    const CVector3D aim = pTarget->position + pTarget->facing * (pTarget->currentSpeed * AIM_LEAD);
    CVector3D d = aim - pOwner->position;
    // A zero vector has no direction to normalize, so the agent keeps the one it has.
    if (d.GetSqrMagnitude() == 0.0f)
        return true;
    d.Normalize();
    pOwner->moveInput = d;
    pOwner->heading = d;
    pOwner->SetDirection(d);
    return true;
}

void CAIAgentChaseAndAttackEnemyBehaviour::StartMelee()
{
    CBaseEntity* pTarget = VisibleTarget();
    CBaseEntity* pOwner = controller ? controller->owner : nullptr;
    if (!pTarget || !pOwner || NameContains(pOwner, "attack") || NameContains(pOwner, "throw") ||
        NameContains(pOwner, "shoot"))
        return;
    const CVector3D d = FlatUnit(pTarget->position - pOwner->position);
    if (d.GetSqrMagnitude() > 0.0f)
        pOwner->SetDirection(d);
    // Update does nothing in this state, so the blow plays out until OnAttackActionEnd picks the
    // next move.
    state = STRIKING;
    PlayMeleeAttack(pOwner);
}

void CAIAgentChaseAndAttackEnemyBehaviour::OnArrived()
{
    if (!controller)
        return;
    const int32_t range = GetRangeClass();
    if (range == RANGE_SHOOT && HasLineOfSight())
    {
        StartShooting();
        return;
    }
    if (range == RANGE_MELEE && HasLineOfSight())
    {
        StartMelee();
        return;
    }
    // With waypoints left the agent keeps walking; only an exhausted path calls for a new
    // approach.
    if (controller->waypoints.GetCount() == 0)
        Enter();
}

// Chooses what follows a finished attack: a new decision if the target is gone or dead, another
// attack if range and sight allow, otherwise the chase again.
void CAIAgentChaseAndAttackEnemyBehaviour::OnAttackActionEnd()
{
    if (!controller)
        return;
    const CBaseEntity* pTarget = controller->GetTargetEntity();
    if (!pTarget || !pTarget->IsAlive())
    {
        controller->TakeDecision();
        return;
    }
    const int32_t range = GetRangeClass();
    if (range != RANGE_NONE && !HasLineOfSight())
    {
        Enter();
        return;
    }
    if (range == RANGE_SHOOT)
    {
        controller->ClearPath();
        // Goes through IN_RANGE instead of firing here, so the next shot passes the same checks as
        // the first.
        state = IN_RANGE;
    }
    else if (range == RANGE_MELEE)
        StartMelee();
    else
        Enter();
}
