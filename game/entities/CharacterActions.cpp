/*
 * The action set every character registers, and the melee windows of its attacks.
 */
#include "entities/CharacterActions.h"

#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"

#include <iterator>

namespace
{
// Registration order matters: it is the order the model loads the animations in.
constexpr STActionRow ACTION_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, true},
    {"walk", "", true, 0, 0.5f, false, false, true},
    {"walkinit", "walk", false, 1, 0.25f, false, false, true},
    {"walkend", "relax", false, 1, 0.1f, false, false, true},
    {"run", "", true, 0, 1.0f, false, false, true},
    {"runinit", "run", false, 1, 1.0f, false, false, true},
    {"runendleft", "relax", false, 1, 0.25f, false, false, true},
    {"runendright", "relax", false, 1, 0.25f, false, false, true},
    {"relaxstick", "", true, 0, 0.0f, false, false, true},
    {"walkstick", "", true, 0, 0.5f, false, false, true},
    {"walkinitstick", "walkstick", false, 1, 0.25f, false, false, true},
    {"walkendstick", "", false, 1, 0.125f, false, false, true},
    {"runstick", "", true, 0, 1.0f, false, false, true},
    {"runinitstick", "runstick", false, 1, 1.0f, false, false, true},
    {"runendstickleft", "", false, 1, 0.2f, false, false, true},
    {"runendstickright", "", false, 1, 0.2f, false, false, true},
    {"attackwstick", "", false, 2, 0.3f, false, false, true},
    {"attackw2stick", "", false, 2, 0.2f, false, false, true},
    {"attackdstick", "", false, 2, 0.7f, false, false, true},
    {"attackdstick3", "relax", false, 2, 0.9f, false, false, true},
    {"attackdstick4", "relax", false, 2, 0.9f, false, false, true},
    {"pickstick", "", false, 3, 0.0f, false, false, true},
    {"leavestick", "relax", false, 3, 0.2f, false, false, true},
    {"throwstick", "relax", false, 3, 0.1f, false, false, true},
    {"relaxplank", "", true, 0, 0.0f, false, false, true},
    {"walkplank", "", true, 0, 0.5f, false, false, true},
    {"walkinitplank", "walkplank", false, 1, 0.25f, false, false, true},
    {"walkendplank", "", false, 1, 0.125f, false, false, true},
    {"runplank", "", true, 0, 1.0f, false, false, true},
    {"runinitplank", "runplank", false, 1, 1.0f, false, false, true},
    {"runendplankleft", "", false, 1, 0.25f, false, false, true},
    {"runendplankright", "", false, 1, 0.25f, false, false, true},
    {"attackwplank", "", false, 2, 0.2f, false, false, true},
    {"attackw2plank", "", false, 2, 0.1f, false, false, true},
    {"attackdplank", "", false, 2, 0.8f, false, false, true},
    {"attackdplank2", "", false, 2, 0.8f, false, false, true},
    {"pickplank", "", false, 3, 0.0f, false, false, true},
    {"leaveplank", "relax", false, 3, 0.0f, false, false, true},
    {"throwplank", "relax", false, 3, 0.1f, false, false, true},
    {"relaxchair", "", true, 0, 0.0f, false, false, true},
    {"walkchair", "", true, 0, 0.5f, false, false, true},
    {"walkinitchair", "walkchair", false, 1, 0.25f, false, false, true},
    {"walkendchair", "", false, 1, 0.125f, false, false, true},
    {"runchair", "", true, 0, 0.9f, false, false, true},
    {"runinitchair", "runchair", false, 1, 0.9f, false, false, true},
    {"runendchairleft", "", false, 1, 0.2f, false, false, true},
    {"runendchairright", "", false, 1, 0.2f, false, false, true},
    {"attackwchair", "", false, 2, 0.3f, false, false, true},
    {"attackw2chair", "", false, 2, 0.1f, false, false, true},
    {"attackdchair", "", false, 2, 0.8f, false, false, true},
    {"pickchair", "", false, 3, 0.0f, false, false, true},
    {"leavechair", "relax", false, 3, 0.0f, false, false, true},
    {"throwchair", "relax", false, 3, 0.1f, false, false, true},
    {"drink", "", false, 3, 0.0f, true, false, true},
    {"relaxdrink", "", true, 0, 0.0f, false, false, true},
    {"walkdrink", "", true, 0, 0.5f, false, false, true},
    {"walkinitdrink", "walkdrink", false, 1, 0.25f, false, false, true},
    {"walkenddrink", "", false, 1, 0.125f, false, false, true},
    {"rundrink", "", true, 0, 0.9f, false, false, true},
    {"runinitdrink", "rundrink", false, 1, 0.9f, false, false, true},
    {"runenddrinkleft", "", false, 1, 0.2f, false, false, true},
    {"runenddrinkright", "", false, 1, 0.2f, false, false, true},
    {"pickdrink", "", false, 3, 0.0f, false, false, true},
    {"leavedrink", "relax", false, 3, 0.0f, true, false, true},
    {"throwdrink", "relax", false, 3, 0.1f, false, false, true},
    {"relaxwastebin", "", true, 0, 0.0f, false, false, true},
    {"walkwastebin", "", true, 0, 0.5f, false, false, true},
    {"walkinitwastebin", "walkwastebin", false, 1, 0.25f, false, false, true},
    {"walkendwastebin", "", false, 1, 0.125f, false, false, true},
    {"runwastebin", "", true, 0, 0.9f, false, false, true},
    {"runinitwastebin", "runwastebin", false, 1, 0.9f, false, false, true},
    {"runendwastebinleft", "", false, 1, 0.2f, false, false, true},
    {"runendwastebinright", "", false, 1, 0.2f, false, false, true},
    {"attackwwastebin", "", false, 2, 0.3f, false, false, true},
    {"attackw2wastebin", "", false, 2, 0.1f, false, false, true},
    {"attackdwastebin", "", false, 2, 0.8f, false, false, true},
    {"pickwastebin", "", false, 3, 0.0f, false, false, true},
    {"leavewastebin", "relax", false, 3, 0.0f, false, false, true},
    {"throwwastebin", "relax", false, 3, 0.1f, false, false, true},
    {"relaxpicture", "", true, 0, 0.0f, false, false, true},
    {"walkpicture", "", true, 0, 0.5f, false, false, true},
    {"walkinitpicture", "walkpicture", false, 1, 0.25f, false, false, true},
    {"walkendpicture", "", false, 1, 0.125f, false, false, true},
    {"runpicture", "", true, 0, 1.0f, false, false, true},
    {"runinitpicture", "runpicture", false, 1, 1.0f, false, false, true},
    {"runendpictureleft", "", false, 1, 0.25f, false, false, true},
    {"runendpictureright", "", false, 1, 0.25f, false, false, true},
    {"attackwpicture", "", false, 2, 0.2f, false, false, true},
    {"attackw2picture", "", false, 2, 0.1f, false, false, true},
    {"attackdpicture", "", false, 2, 0.8f, false, false, true},
    {"pickpicture", "", false, 3, 0.0f, false, false, true},
    {"pickpicturefloor", "", false, 3, 0.0f, false, false, true},
    {"leavepicture", "relax", false, 3, 0.0f, false, false, true},
    {"throwpicture", "relax", false, 3, 0.1f, false, false, true},
    {"attackw", "relax", false, 2, 0.2f, false, false, true},
    {"attackw2", "relax", false, 2, 0.1f, false, false, true},
    {"attackd", "relax", false, 2, 0.7f, false, false, true},
    {"pick", "relax", false, 3, 0.0f, false, false, true},
    {"pickbottle", "relax", false, 3, 0.0f, false, false, true},
    {"catchstick1", "relax", false, 3, 0.0f, true, false, false},
    {"catchstick2", "relax", false, 3, 0.0f, true, false, false},
    {"catchstick2_2", "relax", false, 3, 0.0f, true, false, false},
    {"catchstick3", "relax", false, 3, 0.0f, true, false, false},
    {"catchstick4", "relax", false, 3, 0.0f, true, false, false},
    {"catchchair", "relax", false, 3, 0.0f, true, false, false},
    {"catchwastebin", "relax", false, 3, 0.0f, true, false, false},
    {"catchplank1", "relax", false, 3, 0.0f, true, false, false},
    {"catchplank2", "relax", false, 3, 0.0f, true, false, false},
    {"zombiecatchfront", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfrontwin", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfrontfail", "deathpose1", false, 3, 0.0f, true, true, true},
    {"deathpose1", "", true, 0, 0.0f, false, true, false},
    {"zombiecatchfront2", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfront2win", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfront2fail", "deathpose2", false, 3, 0.0f, true, true, true},
    {"deathpose2", "", true, 0, 0.0f, false, true, false},
    {"zombiecatchback", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchbackchair", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchbackwin", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchbackfail", "deathpose3", false, 3, 0.0f, true, true, true},
    {"deathpose3", "", true, 0, 0.0f, false, true, false},
    {"zombiecatchfloor", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfloorwin", "", false, 3, 0.0f, true, false, false},
    {"zombiecatchfloorfail", "deathpose4", false, 3, 0.0f, true, false, false},
    {"deathpose4", "", true, 0, 0.0f, false, true, false},
    {"zombiecatchdickhead", "zombiecatchdickheadwin", false, 3, 0.0f, true, false, false},
    {"zombiecatchdickheadwin", "relax", false, 3, 0.0f, true, false, false},
    {"zombiecatchdickheadfail", "deathpose4", false, 3, 0.0f, true, false, false},
    {"crashweapon", "relax", false, 2, 0.0f, true, false, false},
    {"interact", "", false, 3, 0.0f, true, false, false},
    {"place", "relax", false, 3, 0.0f, true, false, false},
    {"interactchair", "", false, 3, 0.0f, true, false, false},
};

// Both ends are frame numbers of the action's own animation: Frames(4, 8) opens at frame 4 and has
// 8 as its last. Being constexpr, it lets the table below be built at compile time, so no start-up
// order has to be minded.
constexpr STFrameWindow Frames(int first, int last)
{
    return STFrameWindow{first, last};
}

// A window with a start but no fixed end: LAST_FRAME fills the last frame, so a row need not know
// how long its animation is. From(20) on attackd holds from frame 20 for the rest of the swing.
constexpr STFrameWindow From(int first)
{
    return STFrameWindow{first, LAST_FRAME};
}

// A row's windows are independent and may overlap. At frame 2 of attackd the first no-move window
// (0 to 4) and the finisher window (0 to 9) are open. At frame 17 strike (16 to 20) and trail (10
// to 20) are open, and no window bars moving or steering; from 20 on both are barred. Finisher
// windows appear only on the attackd rows and end before the strike starts. The numbers are tied
// to the animations, so a retimed animation needs its row changed too. Names must match those in
// ACTION_ROWS.
constexpr STMeleeWindows MELEE_WINDOWS[] = {
    // action, strike, trail, no move, no move (late), no steer, finisher
    {"attackw", Frames(4, 8), Frames(3, 8), NO_FRAMES, NO_FRAMES, Frames(0, 3), NO_FRAMES},
    {"attackw2", Frames(2, 6), Frames(2, 6), NO_FRAMES, NO_FRAMES, Frames(0, 11), NO_FRAMES},
    {"attackd", Frames(16, 20), Frames(10, 20), Frames(0, 4), From(20), From(20), Frames(0, 9)},
    {"attackwstick", Frames(3, 8), Frames(3, 8), NO_FRAMES, NO_FRAMES, Frames(0, 3), NO_FRAMES},
    {"attackw2stick", Frames(2, 6), Frames(2, 6), NO_FRAMES, NO_FRAMES, Frames(0, 11), NO_FRAMES},
    {"attackdstick", Frames(16, 20), Frames(10, 20), Frames(0, 4), From(20), From(20),
     Frames(0, 9)},
    {"attackdstick3", Frames(16, 20), Frames(10, 20), Frames(0, 2), From(20), From(20),
     Frames(0, 9)},
    {"attackdstick4", Frames(16, 20), Frames(10, 20), NO_FRAMES, From(20), From(20), Frames(0, 9)},
    {"attackwplank", Frames(4, 8), Frames(5, 10), NO_FRAMES, NO_FRAMES, From(4), NO_FRAMES},
    {"attackw2plank", Frames(2, 6), Frames(2, 8), NO_FRAMES, NO_FRAMES, NO_FRAMES, NO_FRAMES},
    {"attackdplank", Frames(14, 19), Frames(10, 18), Frames(0, 4), From(17), From(11),
     Frames(0, 9)},
    {"attackdplank2", Frames(16, 19), Frames(10, 18), Frames(0, 4), From(17), From(11),
     Frames(0, 9)},
    {"attackwchair", Frames(4, 11), Frames(5, 10), NO_FRAMES, NO_FRAMES, From(4), NO_FRAMES},
    {"attackw2chair", Frames(3, 8), Frames(4, 9), NO_FRAMES, NO_FRAMES, NO_FRAMES, NO_FRAMES},
    {"attackdchair", Frames(12, 15), Frames(7, 12), Frames(0, 6), From(17), From(8), Frames(0, 7)},
    {"attackwwastebin", Frames(4, 8), Frames(5, 10), NO_FRAMES, NO_FRAMES, From(4), NO_FRAMES},
    {"attackw2wastebin", Frames(2, 6), Frames(2, 8), NO_FRAMES, NO_FRAMES, NO_FRAMES, NO_FRAMES},
    {"attackdwastebin", Frames(12, 15), Frames(7, 12), Frames(0, 6), From(17), From(8),
     Frames(0, 7)},
    {"attackwpicture", Frames(5, 9), Frames(5, 10), NO_FRAMES, NO_FRAMES, From(4), NO_FRAMES},
    {"attackw2picture", Frames(4, 8), Frames(4, 9), NO_FRAMES, NO_FRAMES, NO_FRAMES, NO_FRAMES},
    {"attackdpicture", Frames(15, 18), Frames(7, 12), NO_FRAMES, NO_FRAMES, From(8), Frames(0, 9)},
};
} // namespace

// Unpacks a row into the positional arguments of AddAction. The last three are all bools, so
// swapping two would still compile and quietly change how actions behave. For walkinit the call
// carries walk as the next action, 0 for the loop, priority 1 and speed factor 0.25. The action is
// handed back so that a caller can go on setting it up.
CAction* AddActionRow(CActionController& actions, const STActionRow& row)
{
    // The next action goes in by name because it may not be registered yet: zombiecatchfrontfail
    // names deathpose1, which is the row after it. Each follow-up named in ACTION_ROWS has a row
    // of its own there; keep it so when renaming or removing a row.
    return actions.AddAction(row.name, row.nextName, row.loop ? 1 : 0, row.priority,
                             row.speedFactor, row.locked, row.noCollision, row.pushable);
}

// Registers rows from first to last, so the table's order becomes the order of the AddAction
// calls. The count must not exceed the rows behind pRows, since nothing else ends the loop; a
// count of zero leaves pRows unread. The actions AddActionRow returns are dropped, so code that
// needs one has to ask the controller for it by name.
void AddActionRows(CActionController& actions, const STActionRow* pRows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        AddActionRow(actions, pRows[i]);
}

// Lends out the file's own table. The array has static storage, so the pointer stays valid for the
// whole run and must not be freed. No closing row marks the end, so a caller that walks the table
// needs the count.
const STActionRow* GetCharacterActionRows(size_t* pCount)
{
    // The count is optional and may be null. std::size takes it from the array type, so adding a
    // row needs no change here.
    if (pCount)
        *pCount = std::size(ACTION_ROWS);
    return ACTION_ROWS;
}

// Searches the table from the top and returns the first match, so a second row for the same action
// would not be reached. The result points into the constant table and stays valid.
const STMeleeWindows* FindMeleeWindows(const char* pszAction)
{
    for (const STMeleeWindows& row : MELEE_WINDOWS)
        if (SameText(row.action, pszAction))
            return &row;
    // Null means the action has no melee windows, and callers must be ready for it. That covers
    // movement such as walk, but also crashweapon, which shares priority 2 with the attacks yet
    // has no row.
    return nullptr;
}

// Builds the character's controller from nothing in a fixed order: the old one goes, a new one is
// bound to this character, the rows are registered, and only then is an action played. Calling it
// again discards whatever was added to or playing in the earlier controller.
void CCharacterEntity::CreateActions()
{
    // A null pointer is fine for delete. On a repeated call, pointers to the old controller kept
    // elsewhere are dead from here on.
    delete actions;
    actions = new CActionController(this);
    // The table is passed as an array without a count, unlike the pointer form above. It has to
    // come before PlayAction, which asks for one of these rows by name.
    AddActionRows(*actions, ACTION_ROWS);
    actions->defaultName = "relax";
    // The character starts in relax, a looping row with priority 0 and speed factor 0, the same
    // action that defaultName holds.
    actions->PlayAction("relax", false);
}
