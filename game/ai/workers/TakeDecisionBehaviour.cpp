// The office worker's next activity, chosen from the one that ended (see TakeDecisionBehaviour.h).
#include "ai/workers/TakeDecisionBehaviour.h"

#include "ai/workers/AIPawn.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "shared/KvoString.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "entities/Gaits.h"

#include <cstring>
#include <strings.h>

// The null at the end is required: Holds has no length and reads on until it meets it.
const char* const CAITakeDecisionBehaviour::CHAIRS[] = {"chair1", "chair2", "chair3", nullptr};
const char* const CAITakeDecisionBehaviour::DRINKS[] = {"can1", "can2", "cup", nullptr};

namespace
{
// What the player may carry off that belongs to a worker.
const char* const TAKEABLE_ITEMS[] = {"chair1",    "chair2",    "chair3",
                                      "computer1", "computer2", nullptr};
} // namespace

// Compares the held item's name exactly with each entry up to the null. A null character holds
// nothing, so a failed cast to a character may be passed in.
bool CAITakeDecisionBehaviour::Holds(const CCharacterEntity* pCharacter,
                                     const char* const* ppszNames)
{
    if (!pCharacter)
        return false;
    const char* pszHeld = pCharacter->GetHeldItemName();
    for (; *ppszNames; ++ppszNames)
        if (std::strcmp(pszHeld, *ppszNames) == 0)
            return true;
    return false;
}

// Reached after the chair has been put down in the GoToWork case below, which gives no command of
// its own and waits for this call.
void CAITakeDecisionBehaviour::OnItemPlaced(CBaseEntity* pItem)
{
    if (controller)
        controller->Wander(GAIT_WALK);
}

void CAITakeDecisionBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    CAIBase& ai = *controller;
    // Tested before all else, so that a zombie never gets an office activity.
    if (ai.IsOwnerZombie())
    {
        ai.Wander(GAIT_WALK);
        return;
    }
    // Relies on the story states being declared in order: every state below this one counts as
    // early, when work is still allowed.
    const bool early = CGameStateManager::GetInstance()->m_state < STORY_STATE_WARNING_DICK;
    const CAIBehaviour* pPrevious = ai.previousBehaviour;
    if (!pPrevious)
    {
        early ? ai.GoToWork() : ai.Wander(GAIT_WALK);
        return;
    }
    auto* pOwner = dynamic_cast<CCharacterEntity*>(ai.owner);
    CScenario* pFloor = ai.GetFloor();
    // Counts the zombies on the whole floor, whether or not he can see them.
    const bool zombiesHere = pFloor && pFloor->zombiesByName.GetCount() > 0;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // The same test as in the chase activity: a takeable item whose owner's name matches his,
    // regardless of case.
    const bool playerHasMyItem =
        pPlayer && Holds(pPlayer, TAKEABLE_ITEMS) &&
        strcasecmp(pPlayer->itemOwnerName.GetText(), ai.owner->name.GetText()) == 0;
    const bool secondModel = std::strstr(ai.owner->typeName.GetText(), "pawn2") != nullptr;
    auto backToWorkOrWander = [&] { early ? ai.GoToWork() : ai.Wander(GAIT_WALK); };
    // A drink in hand has to be disposed of before he goes to work.
    auto throwDrinkOrWork = [&] { Holds(pOwner, DRINKS) ? ai.GoToThrowDrink() : ai.GoToWork(); };

    switch (pPrevious->type)
    {
    case EBehaviourType::Work:
        // Zombies come before a stolen item, and both come before the random choice.
        if (zombiesHere)
            ai.Wander(GAIT_RUN);
        else if (playerHasMyItem)
            ai.ChasePlayerForItem();
        else
            switch (KvoRand() % 3)
            {
            case 0:
                ai.Wander(GAIT_WALK);
                break;
            case 1:
                ai.GoToDrink();
                break;
            default:
                // For a type name containing "pawn2" this third of the cases is wandering too, so
                // he wanders in two of three cases.
                secondModel ? ai.Wander(GAIT_WALK) : ai.GoToPee();
                break;
            }
        return;
    case EBehaviourType::GoToPee:
        ai.Wander(zombiesHere || !early ? GAIT_RUN : GAIT_WALK);
        return;
    case EBehaviourType::GoToWork:
        // The chair test is true only for a valid character, so pOwner may be used in that branch
        // without a check.
        if (zombiesHere)
            ai.Wander(GAIT_RUN);
        else if (Holds(pOwner, CHAIRS))
            pOwner->PlayLeaveWeaponAction(); // stays current until the chair is down
        else
            KvoRand() % 2 == 1 ? ai.GoToDrink() : ai.Wander(GAIT_WALK);
        return;
    case EBehaviourType::GoToDrink:
        // With no zombies about, one draw in three sends him wandering. The other two mean work
        // early in the story and wandering later.
        if (zombiesHere || KvoRand() % 3 == 0)
            ai.Wander(GAIT_WALK);
        else
            backToWorkOrWander();
        return;
    case EBehaviourType::Wander:
        if (zombiesHere)
            ai.Wander(GAIT_RUN);
        else if (KvoRand() % 2 == 1 || !early)
            ai.Wander(GAIT_WALK);
        else
            throwDrinkOrWork();
        return;
    case EBehaviourType::Flee:
        zombiesHere ? ai.Wander(GAIT_RUN) : backToWorkOrWander();
        return;
    case EBehaviourType::TalkTo:
        early ? throwDrinkOrWork() : ai.Wander(GAIT_WALK);
        return;
    case EBehaviourType::ChaseAndAttackEnemy:
        if (ai.owner->kind == EEntityKind::OfficeWorker)
        {
            auto* pPawnAi = dynamic_cast<CAIPawn*>(&ai);
            // A follower returns to the player's team after a fight. Workers with another kind of
            // controller wander.
            pPawnAi && pPawnAi->IsOwnerFollower() ? ai.TeamFollowPlayer() : ai.Wander(GAIT_WALK);
            return;
        }
        backToWorkOrWander();
        return;
    // Takes in the activities not named above, such as chasing the player for an item or a fixing
    // errand that was given up.
    default:
        backToWorkOrWander();
        return;
    }
}
