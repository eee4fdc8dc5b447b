// The office worker's action set on top of the characters' base set, and the AI side of its
// fighting: whether a target is in reach of the held item, the combo an armed worker chains,
// and how a worker caught by a zombie fares in the struggle.
#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "player/PlayerActions.h"
#include "shared/Random.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "entities/CatchOutcomes.h"

#include <cstring>
#include <iterator>
#include <typeinfo>

namespace
{
// Registered in this order after the base set; the throws below are locked between the two.
constexpr STActionRow WORKER_ROWS[] = {
    {"usesodamachine", "", false, 3, 0.0f, true, false, false},
    {"usecoffeemachine", "", false, 3, 0.0f, true, false, false},
    {"sit", "", true, 1, 0.0f, false, false, false},
    {"sitinit", "sit", false, 1, 0.0f, false, false, false},
    {"sitend", "relax", false, 1, 1.0f, true, false, false},
    {"sprint", "", true, 0, 1.25f, false, false, true},
    {"sprintinit", "sprint", false, 1, 1.0f, false, false, true},
    {"sprintendleft", "relax", false, 1, 0.25f, false, false, true},
    {"sprintendright", "relax", false, 1, 0.25f, false, false, true},
    {"talk", "", true, 1, 0.0f, false, false, true},
    {"talkdrink", "", true, 1, 0.0f, false, false, true},
    {"impact1front", "", false, 2, 0.0f, true, false, true},
    {"impact2front", "", false, 2, 0.0f, true, false, true},
    {"impact3front", "", false, 2, 0.0f, true, false, true},
    {"impact4front", "", false, 2, 0.0f, true, false, true},
    {"impact1back", "", false, 2, 0.0f, true, false, true},
    {"impact2back", "", false, 2, 0.0f, true, false, true},
    {"impact3back", "", false, 2, 0.0f, true, false, true},
    {"impact4back", "", false, 2, 0.0f, true, false, true},
    {"dyncolbreakinit", "dyncolbreak", false, 2, 0.0f, true, false, false},
    {"dyncolbreak", "", true, 2, 0.0f, true, false, false},
    {"dyncolbreakend", "relax", false, 2, 0.0f, true, false, false},
};
// A worker does not walk out of a throw.
constexpr const char* LOCKED_THROWS[] = {"throwchair", "throwplank", "throwstick"};
constexpr STActionRow WORKER_TOILET_ROWS[] = {
    {"peeinit", "pee", false, 1, 0.0f, false, false, false},
    {"pee", "peeend", false, 1, 0.0f, false, false, false},
    {"peeend", "", false, 1, 0.0f, false, false, false},
};
// The items a worker may take up beyond the base set's (the gun, the extinguisher, Mr.
// Dickhead, a carried body, the lighter): the same actions, with the same values, as the
// player's.
constexpr const char* HELD_ITEM_ACTIONS[] = {
    "relaxgun",
    "walkgun",
    "walkinitgun",
    "walkendgun",
    "rungun",
    "runinitgun",
    "runendgunleft",
    "runendgunright",
    "attackgun",
    "pickgun",
    "leavegun",
    "throwgun",
    "relaxfireext",
    "walkfireext",
    "walkinitfireext",
    "walkendfireext",
    "runfireext",
    "runinitfireext",
    "runendfireextleft",
    "runendfireextright",
    "attackwfireext",
    "attackw2fireext",
    "pickfireext",
    "leavefireext",
    "throwfireext",
    "relaxdickhead",
    "walkdickhead",
    "walkinitdickhead",
    "walkenddickhead",
    "rundickhead",
    "runinitdickhead",
    "runenddickheadleft",
    "runenddickheadright",
    "relaxcarry",
    "walkcarry",
    "walkinitcarry",
    "walkendcarry",
    "runcarry",
    "runinitcarry",
    "runendcarryleft",
    "runendcarryright",
    "carryinit",
    "carryend",
    "relaxlighter",
    "walklighter",
    "walkinitlighter",
    "walkendlighter",
};

// Catch struggles: the odds of escaping by reaction mode.
constexpr int MODE_ONE_CAUGHT_ONE_IN = 3;
constexpr int MODE_TWO_CAUGHT_ONE_IN = 10;

void AddHeldItemActions(CActionController& actions)
{
    size_t count = 0;
    const STPlayerActionRow* pRows = GetPlayerActionRows(&count);
    for (const char* pszName : HELD_ITEM_ACTIONS)
    {
        if (actions.GetAction(pszName))
            continue;
        for (size_t i = 0; i < count; ++i)
            if (std::strcmp(pRows[i].action.name, pszName) == 0)
            {
                AddActionRow(actions, pRows[i].action);
                break;
            }
    }
}

int CurrentFrame(const CActionController* pActions)
{
    return pActions && pActions->current ? pActions->GetFrame() : 0;
}

bool InSecondHalf(int frame, int start, int end)
{
    return frame >= (start + end) / 2 && frame <= end;
}
} // namespace

void CPawn::CreateActions()
{
    CCharacterEntity::CreateActions();
    // The characters built on the worker bring their own sets.
    if (typeid(*this) != typeid(CPawn) || !actions)
        return;
    AddActionRows(*actions, WORKER_ROWS);
    for (const char* pszThrow : LOCKED_THROWS)
        if (CAction* pThrow = actions->GetAction(pszThrow))
            pThrow->locked = true;
    AddActionRows(*actions, WORKER_TOILET_ROWS);
    AddHeldItemActions(*actions);
}

bool CPawn::IsInAttackRange(CBaseEntity* pEntity)
{
    if (!pEntity || !heldWeapon)
        return false;
    const float reach = heldWeapon->reach + heldWeapon->strikeRadius;
    // Reach is measured on the floor plane: a target up a step is still in reach.
    return (pEntity->position - position).CutY().GetSqrMagnitude() <= reach * reach;
}

bool CPawn::ChainAttack()
{
    if (!heldWeapon || heldWeapon->itemName.GetLength() == 0)
        return false;
    if (ai)
    {
        CBaseEntity* pTarget = ai->GetTargetEntity();
        if (!IsInAttackRange(pTarget))
            return false;
    }
    if (!actions || !actions->current)
        return false;
    const int frame = CurrentFrame(actions);
    const STComboWindow& window = heldWeapon->comboWindow;
    const CKvoString& first = heldWeapon->wideAttack;
    const CKvoString& second = heldWeapon->secondWideAttack;
    const char* pszCurrent = TextOf(actions->current->name);
    if (first.GetLength() > 0 && SameText(pszCurrent, TextOf(first)))
    {
        if (InSecondHalf(frame, window.firstStart, window.firstEnd) && KvoRand() % 2 == 1)
        {
            actions->PlayAction(TextOf(second), false);
            return true;
        }
        return false;
    }
    if (second.GetLength() > 0 && SameText(pszCurrent, TextOf(second)) &&
        InSecondHalf(frame, window.secondStart, window.secondEnd) && KvoRand() % 2 == 1)
    {
        actions->PlayAction(TextOf(first), false);
        actions->SetFrame(window.resumeFrame);
        return true;
    }
    return false;
}

int CPawn::ResolveCatchStruggle()
{
    if (StorySetting(EStorySetting::WorkersAlwaysCaught))
        return CATCH_LOST;
    auto* pAi = dynamic_cast<CAIPawn*>(ai);
    const int mode = pAi ? pAi->attackMode : 0;
    if (mode == 1)
        return KvoRand() % MODE_ONE_CAUGHT_ONE_IN == 0 ? CATCH_LOST : CATCH_ESCAPED;
    if (mode == CAIPawn::ATTACK_MODE_FIGHT)
        return KvoRand() % MODE_TWO_CAUGHT_ONE_IN == 0 ? CATCH_LOST : CATCH_ESCAPED;
    return KvoRand() % 2 == 1 ? CATCH_ESCAPED : CATCH_LOST;
}
