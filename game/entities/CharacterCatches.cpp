/*
 * Scenes played in step with partners: starting a synced action, switching a pair (or a whole
 * group) to the next action of the scene, the finishers a held weapon starts on a nearby victim
 * and the rules that refuse them, and how a zombie catch's struggle is decided.
 */
#include "entities/CharacterEntity.h"

#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/FloorQueries.h"
#include "entities/SyncedAction.h"
#include "shared/KvoDList.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "entities/CatchOutcomes.h"

namespace
{
constexpr float ALERT_RADIUS = 150.0f;

// Finisher candidates: in view at this angle and range.
constexpr float FINISHER_VIEW_ANGLE = 0.5f;
constexpr float FINISHER_VIEW_RANGE = 70.0f;
// Another zombie (or, for the player, an agent) this near to the victim makes a crowd.
constexpr float CROWD_RADIUS = 48.0f;
// The player may finish a zombie worn down to this share of its health, by difficulty.
constexpr float NORMAL_FINISH_SHARE = 0.9f;
constexpr float HARD_FINISH_SHARE = 0.75f;

// Both partners of a finisher: the attacker slides in and turns, the victim only turns.
constexpr float ATTACKER_MOVE_SPEED = 6.0f;
constexpr float VICTIM_TURN_SPEED = 10.0f;

// The second part of "catchstick2": the victim is pushed this far off, the attacker follows.
constexpr float CATCHSTICK2_DISTANCE = 25.0f;
constexpr float CATCHSTICK2_MOVE_SPEED = 2.0f;
constexpr float CATCHSTICK2_TURN_SPEED = 10.0f;

// Group switches start the linked characters this many frames apart.
constexpr int GROUP_FRAME_STEP = 2; // not shared: a frame step

struct STFinisher
{
    const char* action; // both partners play it (the victim's may differ, see below)
    float distance;     // from the victim at which both stand
    float attackerTurnSpeed;
};

// By finisher type 1 to 8.
constexpr STFinisher FINISHERS[] = {
    {"catchstick1", 40.0f, 10.0f}, {"catchstick2", 40.0f, 10.0f},   {"catchstick3", 20.0f, 20.0f},
    {"catchstick4", 20.0f, 10.0f}, {"catchplank1", 40.0f, 10.0f},   {"catchplank2", 20.0f, 10.0f},
    {"catchchair", 35.0f, 10.0f},  {"catchwastebin", 35.0f, 10.0f},
};
constexpr const char* PLANK2_VICTIM_ALTERNATIVE = "catchplank2_2";
constexpr const char* DICKHEAD_WASTEBIN_ACTION = "catchdickheadwastebin";
constexpr float DICKHEAD_WASTEBIN_DISTANCE = 15.0f;

bool IsPlayer(const CBaseEntity* pEntity)
{
    return pEntity && pEntity == CGameWorld::GetInstance()->GetPlayerEntity();
}

bool IsTrappedZombie(const CCharacterEntity* pVictim)
{
    return pVictim->kind == EEntityKind::Zombie && pVictim->IsTrappedInWasteBin();
}

int StoryState()
{
    return CGameStateManager::GetInstance()->m_state;
}

CVector3D UnitToward(const CVector3D& from, const CVector3D& to)
{
    CVector3D d = to - from;
    d.Normalize();
    return d;
}

int CurrentFrame(const CCharacterEntity* pCharacter)
{
    return (pCharacter->actions && pCharacter->actions->current)
               ? static_cast<int>(pCharacter->actions->current->elapsed *
                                  CSyncedAction::FRAMES_PER_SECOND)
               : 0;
}

// An agent that has chased the player long enough does not let itself be finished.
bool IsAgentTooBusyChasing(const CCharacterEntity* pVictim)
{
    return pVictim->kind == EEntityKind::Agent && pVictim->ai && pVictim->ai->RefusesFinisher();
}

// Restarts a record on a new action of the same scene, standing where it is.
void RestartRecord(CCharacterEntity* pOwner, const char* pszPartner, const char* pszAction,
                   const CVector3D& vPosition, const CVector3D& vFacing, int nFrame)
{
    pOwner->syncedAction->SetActive(false, false);
    pOwner->syncedAction->Set(pszPartner, pszAction, vPosition, vFacing, 0.0f, 0.0f, false, false,
                              nFrame);
    pOwner->syncedAction->SetActive(true, false);
}
} // namespace

int CCharacterEntity::ResolveCatchStruggle()
{
    // Odd: the caught character escapes; even: it fails.
    return (KvoRand() % 2 != 0) ? CATCH_ESCAPED : CATCH_LOST;
}

void CCharacterEntity::StartSyncedAction(const char* pszPartnerName, const char* pszAction,
                                         const CVector3D& vPosition, const CVector3D& vDirection,
                                         float fMoveSpeed, float fTurnSpeed, bool bMoves,
                                         bool bTurns, int nStartFrame)
{
    if (IsPlayer(this) && StoryState() > STORY_STATE_BUILDING_EXPLODES)
        CAIBase::AlertZombiesAround(position, ALERT_RADIUS);
    if (!syncedAction)
        return;
    syncedAction->Set(pszPartnerName, pszAction, vPosition, vDirection, fMoveSpeed, fTurnSpeed,
                      bMoves, bTurns, nStartFrame);
    syncedAction->SetActive(true, false);
}

void CCharacterEntity::SwitchSyncedAction(const char* pszAction)
{
    if (!syncedAction || !syncedAction->active)
        return;
    auto* pPartner = dynamic_cast<CCharacterEntity*>(syncedAction->GetPartner());
    if (!pPartner || !pPartner->syncedAction)
        return;
    const CKvoString partnerName = pPartner->name;
    RestartRecord(this, partnerName.GetText(), pszAction, position, facing, 0);
    RestartRecord(pPartner, name.GetText(), pszAction, position, facing, 0);
}

void CCharacterEntity::SwitchSyncedActionAll(const char* pszAction)
{
    if (!syncedAction || !syncedAction->active)
        return;
    const CKvoString partnerName = syncedAction->partnerName;
    CKvoList<CCharacterEntity*> linked = syncedAction->GetLinkedEntities();
    RestartRecord(this, partnerName.GetText(), pszAction, position, facing, 0);
    // The own record keeps the whole group.
    for (auto* p = linked.GetHead(); p; p = p->next)
        syncedAction->AddLinkedName(p->value->name.GetText());
    int frame = 0;
    for (auto* p = linked.GetHead(); p; p = p->next)
    {
        if (!p->value->syncedAction)
            continue;
        RestartRecord(p->value, name.GetText(), pszAction, position, facing, frame);
        frame += GROUP_FRAME_STEP;
    }
}

bool CCharacterEntity::CanFinish(CCharacterEntity* pVictim, CCharacterEntity* pAttacker)
{
    if (!pVictim)
        return false;
    if (!IsPlayer(pAttacker))
        return true;
    if (pVictim->kind == EEntityKind::Agent)
        return true;
    if (pVictim->kind != EEntityKind::Zombie)
        return false;
    switch (CGameWorld::GetInstance()->options.difficulty)
    {
    case 0:
        return true;
    case 1:
        return pVictim->health <= NORMAL_FINISH_SHARE * pVictim->maxHealth;
    case 2:
        return pVictim->health <= HARD_FINISH_SHARE * pVictim->maxHealth;
    default:
        return false;
    }
}

bool CCharacterEntity::TryFinisher()
{
    if (!heldWeapon || heldWeapon->finisherType == FinisherNone || !syncedAction ||
        syncedAction->active || !floor)
        return false;
    const int type = heldWeapon->finisherType;
    if (type < FinisherStick1 || type > FinisherWasteBin)
        return false;
    const bool bPlayer = IsPlayer(this);
    const bool bBoosted = bPlayer && CGameWorld::GetInstance()->IsPlayerCoffeeBoosted();

    CKvoDList<CBaseEntity*> candidates;
    floor->CollectEntitiesInView(
        this, bPlayer ? CScenario::FILTER_ZOMBIES_AGENTS : CScenario::FILTER_ZOMBIES, candidates,
        true, true, FINISHER_VIEW_ANGLE, FINISHER_VIEW_RANGE);
    if (!candidates.GetHead())
        return false;
    auto* pVictim = dynamic_cast<CCharacterEntity*>(candidates.GetHead()->value);
    if (!pVictim)
        return false;

    if (type == FinisherWasteBin)
    {
        if (IsTrappedZombie(pVictim))
            return false;
    }
    else
    {
        if (IsTrappedZombie(pVictim) || SameText(TextOf(pVictim->typeName), "dickhead") ||
            SameText(TextOf(pVictim->typeName), "dick_zombie"))
            return false;
        bool bCrowd = false;
        for (auto* p = floor->zombiesByName.GetHead(); p && !bCrowd; p = p->next)
        {
            const CBaseEntity* pOther = p->value;
            bCrowd = pOther && !pOther->killed && pOther != pVictim && pOther->health > 0.0f &&
                     (pOther->renderedPosition - pVictim->position).GetSqrMagnitude() <
                         CROWD_RADIUS * CROWD_RADIUS;
        }
        if (bPlayer && !bCrowd)
        {
            CKvoDList<CBaseEntity*> agents;
            floor->CollectEntitiesInRadius(pVictim->position, CROWD_RADIUS,
                                           CScenario::FILTER_AGENTS, agents, false, pVictim, true);
            bCrowd = agents.GetHead() != nullptr;
        }
        const int difficulty = CGameWorld::GetInstance()->options.difficulty;
        const bool bLoneZombie = difficulty <= 1 && pVictim->kind == EEntityKind::Zombie &&
                                 !bCrowd && candidates.GetCount() == 1;
        const bool bAllowed =
            bLoneZombie || (CanFinish(pVictim, this) && (difficulty <= 0 || !bCrowd)) || bBoosted;
        if (!bAllowed)
            return false;
    }

    if (!pVictim->syncedAction || pVictim->syncedAction->active || IsAgentTooBusyChasing(pVictim))
        return false;
    switch (type)
    {
    case FinisherStick1:
        return StartCatchStick1(pVictim);
    case FinisherStick2:
        return StartCatchStick2(pVictim);
    case FinisherStick3:
        return StartCatchStick3(pVictim);
    case FinisherStick4:
        return StartCatchStick4(pVictim);
    case FinisherPlank1:
        return StartCatchPlank1(pVictim);
    case FinisherPlank2:
        return StartCatchPlank2(pVictim);
    case FinisherChair:
        return StartCatchChair(pVictim);
    default:
        return StartCatchWastebin(pVictim);
    }
}

// The pair of a finisher: both stand at the spot D short of the victim, facing each other.
// Refused with a wall in the way or, for another than the player, a spot its AI may not enter.
static bool StartFinisherPair(CCharacterEntity* pAttacker, CCharacterEntity* pVictim,
                              const char* pszAction, const char* pszVictimAction, float fDistance,
                              float fTurnSpeed, bool bWalkTest)
{
    if (!pVictim || !pAttacker->floor)
        return false;
    const CVector3D d = UnitToward(pAttacker->position, pVictim->position);
    const CVector3D spot = pVictim->position - d * fDistance;
    if (SweepWalls(pAttacker->floor, pAttacker->position, spot, pAttacker->GetRadius(), nullptr,
                   nullptr))
        return false;
    if (bWalkTest && !IsPlayer(pAttacker) && !(pAttacker->ai && pAttacker->ai->IsWalkable(spot)))
        return false;
    const int frame = CurrentFrame(pAttacker);
    pAttacker->StartSyncedAction(pVictim->name.GetText(), pszAction, spot, d, ATTACKER_MOVE_SPEED,
                                 fTurnSpeed, true, true, frame);
    pVictim->StartSyncedAction(pAttacker->name.GetText(), pszVictimAction, spot, d * -1.0f, 0.0f,
                               VICTIM_TURN_SPEED, false, true, frame);
    return true;
}

static bool StartTableFinisher(CCharacterEntity* pAttacker, CCharacterEntity* pVictim, int nType)
{
    const STFinisher& f = FINISHERS[nType - 1];
    return StartFinisherPair(pAttacker, pVictim, f.action, f.action, f.distance,
                             f.attackerTurnSpeed, true);
}

bool CCharacterEntity::StartCatchStick1(CCharacterEntity* pVictim)
{
    return StartTableFinisher(this, pVictim, FinisherStick1);
}

bool CCharacterEntity::StartCatchStick2(CCharacterEntity* pVictim)
{
    return StartTableFinisher(this, pVictim, FinisherStick2);
}

bool CCharacterEntity::StartCatchStick3(CCharacterEntity* pVictim)
{
    return StartTableFinisher(this, pVictim, FinisherStick3);
}

bool CCharacterEntity::StartCatchStick4(CCharacterEntity* pVictim)
{
    return StartTableFinisher(this, pVictim, FinisherStick4);
}

bool CCharacterEntity::StartCatchPlank1(CCharacterEntity* pVictim)
{
    return StartTableFinisher(this, pVictim, FinisherPlank1);
}

bool CCharacterEntity::StartCatchPlank2(CCharacterEntity* pVictim)
{
    const STFinisher& f = FINISHERS[FinisherPlank2 - 1];
    // The victim falls one of two ways.
    const char* pszVictimAction = (KvoRand() % 2 == 0) ? f.action : PLANK2_VICTIM_ALTERNATIVE;
    return StartFinisherPair(this, pVictim, f.action, pszVictimAction, f.distance,
                             f.attackerTurnSpeed, true);
}

bool CCharacterEntity::StartCatchChair(CCharacterEntity* pVictim)
{
    return StartTableFinisher(this, pVictim, FinisherChair);
}

bool CCharacterEntity::StartCatchWastebin(CCharacterEntity* pVictim)
{
    // The player's alone, and never on an agent.
    if (!pVictim || !IsPlayer(this) || pVictim->kind == EEntityKind::Agent)
        return false;
    const STFinisher& f = FINISHERS[FinisherWasteBin - 1];
    const bool bDickhead = SameText(TextOf(pVictim->typeName), "dickhead");
    const char* pszAction = bDickhead ? DICKHEAD_WASTEBIN_ACTION : f.action;
    return StartFinisherPair(this, pVictim, pszAction, pszAction,
                             bDickhead ? DICKHEAD_WASTEBIN_DISTANCE : f.distance,
                             f.attackerTurnSpeed, false);
}

bool CCharacterEntity::ContinueCatchStick2()
{
    if (!syncedAction || !syncedAction->active || !floor)
        return false;
    auto* pPartner = dynamic_cast<CCharacterEntity*>(syncedAction->GetPartner());
    if (!pPartner || !pPartner->syncedAction || pPartner->kind == EEntityKind::Agent)
        return false;
    const CVector3D d = UnitToward(position, pPartner->position);
    const CVector3D spot = pPartner->position - d * CATCHSTICK2_DISTANCE;
    if (SweepWalls(floor, position, spot, GetRadius(), nullptr, nullptr))
        return false;
    syncedAction->SetActive(false, false);
    pPartner->syncedAction->SetActive(false, false);
    StartSyncedAction(pPartner->name.GetText(), "catchstick2_2", spot, d, CATCHSTICK2_MOVE_SPEED,
                      CATCHSTICK2_TURN_SPEED, true, true, 0);
    pPartner->StartSyncedAction(name.GetText(), "catchstick2_2", spot, d * -1.0f, 0.0f,
                                CATCHSTICK2_TURN_SPEED, false, true, 0);
    return true;
}
