/*
 * The security agent's action set: it makes its own action controller and registers only
 * these, with the ground flags of the helicopter jumps and the fall from the building.
 */
#include "ai/agents/Agent.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"

namespace
{
// These names fill the four boolean columns of the rows below: LOOP or ONCE in the third, LOCKED
// or FREE in the sixth, SOLID or GHOST in the seventh, PUSHED or FIRM in the eighth. All are plain
// bool, so a name put in the wrong column still compiles and silently sets another flag.
constexpr bool LOOP = true;
constexpr bool ONCE = false;
constexpr bool LOCKED = true;
constexpr bool FREE = false;
// The seventh column asks whether collision is off, so the solid case is the false one. A death
// uses both values: catchstick1 is SOLID while it plays, and the deathpose1 it leads to is GHOST.
constexpr bool SOLID = false;
constexpr bool GHOST = true; // no collision
constexpr bool PUSHED = true;
constexpr bool FIRM = false; // not pushable

// In registration order.
constexpr STActionRow AGENT_ACTION_ROWS[] = {
    {"relax", "", LOOP, 0, 0.0f, FREE, SOLID, PUSHED},
    {"walk", "", LOOP, 0, 1.0f, FREE, SOLID, PUSHED},
    {"walkinit", "walk", ONCE, 1, 0.25f, FREE, SOLID, PUSHED},
    {"walkend", "relax", ONCE, 1, 0.125f, FREE, SOLID, PUSHED},
    {"run", "", LOOP, 0, 3.0f, FREE, SOLID, PUSHED},
    {"runinit", "run", ONCE, 1, 0.5f, FREE, SOLID, PUSHED},
    {"runendleft", "relax", ONCE, 1, 0.2f, FREE, SOLID, PUSHED},
    {"runendright", "relax", ONCE, 1, 0.2f, FREE, SOLID, PUSHED},
    {"shoot", "relax", ONCE, 2, 0.0f, FREE, SOLID, PUSHED},
    {"meleeattack", "relax", ONCE, 2, 0.25f, FREE, SOLID, PUSHED},
    {"dickheadgrab", "drawweapon", ONCE, 2, 0.0f, FREE, SOLID, PUSHED},
    {"drawweaponinit", "drawweapon", ONCE, 2, 0.25f, FREE, SOLID, PUSHED},
    {"drawweapon", "", LOOP, 2, 0.25f, FREE, SOLID, PUSHED},
    {"impactsoftfront", "", ONCE, 3, 0.0f, LOCKED, SOLID, PUSHED},
    {"impactsoftback", "", ONCE, 3, 0.0f, LOCKED, SOLID, PUSHED},
    {"alert", "relax", ONCE, 3, 0.0f, LOCKED, SOLID, PUSHED},
    {"helisitrelax", "", LOOP, 3, 0.0f, LOCKED, GHOST, PUSHED},
    {"jumpoutofheli", "relax", ONCE, 3, 0.0f, LOCKED, GHOST, PUSHED},
    {"jumptoheli", "relax", ONCE, 3, 0.0f, LOCKED, GHOST, PUSHED},
    {"communicateinit", "communicate", ONCE, 1, 0.0f, LOCKED, SOLID, FIRM},
    {"communicate", "", LOOP, 1, 0.0f, LOCKED, SOLID, FIRM},
    {"communicateend", "relax", ONCE, 1, 0.0f, LOCKED, SOLID, FIRM},
    {"catchstick1", "deathpose1", ONCE, 4, 1.0f, LOCKED, SOLID, FIRM},
    {"deathpose1", "", LOOP, 10, 0.0f, LOCKED, GHOST, FIRM},
    {"catchstick2", "deathpose1", ONCE, 4, 0.0f, LOCKED, SOLID, FIRM},
    {"catchstick3", "deathpose3", ONCE, 4, 0.0f, LOCKED, SOLID, FIRM},
    {"deathpose3", "", LOOP, 10, 0.0f, LOCKED, GHOST, FIRM},
    {"catchstick4", "deathpose4", ONCE, 4, 0.0f, LOCKED, SOLID, FIRM},
    {"deathpose4", "", LOOP, 10, 0.0f, LOCKED, GHOST, FIRM},
    {"catchplank1", "deathpose6", ONCE, 4, 0.0f, LOCKED, SOLID, FIRM},
    {"deathpose6", "", LOOP, 10, 0.0f, LOCKED, GHOST, FIRM},
    {"catchplank2", "deathpose5", ONCE, 4, 0.0f, LOCKED, SOLID, FIRM},
    {"catchplank2_2", "deathpose4", ONCE, 4, 0.0f, LOCKED, SOLID, FIRM},
    {"deathpose5", "", LOOP, 10, 0.0f, LOCKED, GHOST, FIRM},
    {"catchchair", "deathpose1", ONCE, 4, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchfront", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchfrontwin", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchfrontfail", "", ONCE, 3, 0.0f, LOCKED, GHOST, PUSHED},
    {"zombiecatchfront2", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchfront2win", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchfront2fail", "", ONCE, 3, 0.0f, LOCKED, GHOST, PUSHED},
    {"zombiecatchback", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchbackchair", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchbackwin", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchbackfail", "", ONCE, 3, 0.0f, LOCKED, GHOST, PUSHED},
    {"zombiecatchfloor", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchfloorwin", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"zombiecatchfloorfail", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"impact1front", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"impact2front", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"impact3front", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"impact4front", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"impact1back", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"impact2back", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"impact3back", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"impact4back", "", ONCE, 2, 0.0f, LOCKED, SOLID, PUSHED},
    {"breakdoor", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"dodge", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"complain", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"talksorry", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"nono", "", ONCE, 3, 0.0f, LOCKED, SOLID, FIRM},
    {"fallfrombuilding", "fallfrombuildingloop", ONCE, 3, 0.0f, LOCKED, GHOST, FIRM},
    {"fallfrombuildingloop", "", LOOP, 3, 0.0f, LOCKED, GHOST, FIRM},
};

// These strings must match row names exactly, since the flags are set by looking each one up. A
// renamed row that is not renamed here too loses its flag without any error.
constexpr const char* KEEPS_HEIGHT[] = {"helisitrelax", "jumpoutofheli", "fallfrombuilding"};
// The fall has two stages: fallfrombuilding plays once with its height kept, then its follow-up
// fallfrombuildingloop carries the falls flag. Swapping the two lists would swap those stages.
constexpr const char* FALLS[] = {"fallfrombuildingloop"};
} // namespace

// Builds the whole set from nothing on each call, in a fixed order: controller, rows, extra flags,
// starting action. Pointers to the earlier controller are dead afterwards, so callers must fetch
// it again through the agent.
void CAgent::CreateActions()
{
    // Deleting a null pointer does nothing, so a first call with no controller and a later rebuild
    // take the same path.
    delete actions;
    actions = new CActionController(this);
    // The rows have to be in before the loops below, because GetAction can only find actions that
    // are already registered.
    AddActionRows(*actions, AGENT_ACTION_ROWS);
    // The rows have no column for these flags, so they are set on the registered actions. A name
    // that is not found is skipped.
    for (const char* pszName : KEEPS_HEIGHT)
        if (CAction* pAction = actions->GetAction(pszName))
            pAction->keepsHeight = true;
    // An action in neither list, such as jumptoheli, keeps whatever its flags held after
    // registration.
    for (const char* pszName : FALLS)
        if (CAction* pAction = actions->GetAction(pszName))
            pAction->falls = true;
    // The agent starts out in relax. The pointer comparison leaves it alone if registration
    // already made it current, so SetAction is not run a second time on the same action.
    CAction* pRelax = actions->GetAction("relax");
    if (pRelax && actions->current != pRelax)
        actions->SetAction(pRelax);
}
