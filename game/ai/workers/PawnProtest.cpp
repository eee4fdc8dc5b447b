// The office worker complains when the player carries off his computer or his chair.
#include "ai/workers/Pawn.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace
{
// The player must be this close horizontally to be heard.
constexpr float HEARING_DISTANCE = 100.0f;

const char* const COMPUTER_LINES[] = {"Hey! That's my computer!",  "My computer! You nerd!",
                                      "Hey you numbnuts!",         "Give my computer back!",
                                      "Dude! What are you doing?", "My computer!"};
const char* const CHAIR_LINES[] = {"What the hell dude!",       "Hey! What are you doing?",
                                   "WHAT? My chair!",           "Oh shit! Are you idiot?",
                                   "Hey man! That's my chair!", "My chair!"};
// Must match the length of both tables, because the random index is taken modulo this count for
// either one.
constexpr int LINE_COUNT = 6;

// The name must not be null, as both comparisons read it directly; the caller checks that first.
bool IsOneOf(const char* pszName, std::initializer_list<const char*> names, bool bIgnoreCase)
{
    for (const char* pszCandidate : names)
        if ((bIgnoreCase ? strcasecmp(pszName, pszCandidate)
                         : std::strcmp(pszName, pszCandidate)) == 0)
            return true;
    return false;
}
} // namespace

// Picks a table of lines by the item's type name, and a null table means no complaint: nothing is
// said and the story manager isn't told.
void CPawn::ProtestItemTaken(const char* pszItemTypeName)
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !pszItemTypeName)
        return;
    const float dx = pPlayer->position.x - position.x, dz = pPlayer->position.z - position.z;
    // Squared distances avoid a root, and height plays no part. An offset of 60 by 80 gives
    // exactly 10000, which still counts as heard.
    if (dx * dx + dz * dz > HEARING_DISTANCE * HEARING_DISTANCE)
        return;
    const char* const* ppLines = nullptr;
    // Computer names match in any letter case and whatever the worker is doing. Chair names must
    // match exactly, and he must have an action controller playing a sitting action.
    if (IsOneOf(pszItemTypeName, {"computer1", "computer2"}, true))
        ppLines = COMPUTER_LINES;
    else if (IsOneOf(pszItemTypeName, {"chair1", "chair2", "chair3"}, false) && actions &&
             actions->IsPlayingLike("sit"))
        ppLines = CHAIR_LINES;
    if (!ppLines)
        return;
    Say(CKvoString(ppLines[KvoRand() % LINE_COUNT]), pPlayer->name, nullptr, false, 0.0f, 0.0f);
    // Counts the complaint in the early states; the third one makes the boss annoyed.
    CGameStateManager::GetInstance()->OnPlaceTaken();
}
