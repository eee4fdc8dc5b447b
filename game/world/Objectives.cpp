// The objective texts of the story states.
#include "world/Objectives.h"

#include "floor/FloorFiles.h"
#include "shared/KvoString.h"

namespace
{
constexpr float LONG_SECONDS = 6.0f;
// The state-13 sequence on the fifth floor plays the first time only.
constexpr int ZOMBIE_DICK_SEQUENCE_SHOWINGS = 2;

bool OnFloor(const char* pszFloorFile, int floor)
{
    return pszFloorFile && KvoCompareNoCase(pszFloorFile, FloorFileName(floor).GetText()) == 0;
}

STObjective Hint(const char* pszText, float seconds = STObjective::DEFAULT_SECONDS)
{
    STObjective objective;
    objective.text = pszText;
    objective.seconds = seconds;
    return objective;
}

STObjective Start(ETimeLine id)
{
    STObjective objective;
    objective.startsTimeLine = true;
    objective.timeLine = id;
    return objective;
}
} // namespace

STObjective ChooseObjective(const char* pszFloorFile, int storyState,
                            const STObjectiveCounters& counters)
{
    switch (storyState)
    {
    case 1:
    case 2:
        return OnFloor(pszFloorFile, 3)
                   ? Hint("Enter| Mr. Dick Rivuvav's| office room.")
                   : Hint("Go to| Mr. Dick Rivuvav's| office room on the| second| floor.");
    case 5:
        return Hint("Get out of here and warn |Mr. Dick|!");
    case 7:
    case 8:
        return OnFloor(pszFloorFile, 0)
                   ? Hint("Enter the| main computer room| to open the building doors.",
                          LONG_SECONDS)
                   : Hint("Go to the| basement| and enter the |main computer room|.", LONG_SECONDS);
    case 9:
        return counters.bradZombies > 0 ? Hint("Get rid of | Zombie Brad|.") : STObjective();
    case 10:
        return Hint("Enter the| main computer room|.");
    case 11:
        return Start(ETimeLine::TeamUpTutorial);
    case 12:
        return Hint("Find a way to locate |Mr. Zombie Dick|.");
    case 13:
        if (!OnFloor(pszFloorFile, 5))
            return Hint("Go to the |4th floor| and capture |Mr. Zombie Dick|!");
        return counters.zombieDickShown < ZOMBIE_DICK_SEQUENCE_SHOWINGS
                   ? Start(ETimeLine::DickFoundInFloor)
                   : Hint("Capture |Mr. Zombie Dick|!");
    case 14:
    case 15:
        return Hint("Capture |Mr. Dickhead|.");
    case 16:
        return Hint("Hack the |main computer| to open the doors.");
    case 17:
        return OnFloor(pszFloorFile, 0) ? Hint("|Get out| of the building!") : STObjective();
    case 18:
        return Start(ETimeLine::StealthTuto);
    case 19:
        return Hint("Escape from |agents| and find a |way out| of the building.");
    case 20:
    case 21:
    case 22:
        return Hint("Find a |way out| of the building.");
    case 23:
        return Hint("Find the| emergency light switch| and turn it on.");
    case 25:
    case 28:
    case 29:
        return Hint("Find a way to the |rooftop|.");
    case 26:
    case 27:
        return Hint("Escape from |agents| and find a way to the |rooftop|.");
    case 31:
        return Hint("Hide from the |agents| and get to the |chopper|.");
    case 34:
        return Hint("Save |your ass|!");
    default:
        return STObjective();
    }
}
