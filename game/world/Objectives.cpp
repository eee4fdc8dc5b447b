// The objective texts of the story states.
#include "world/Objectives.h"

#include "floor/FloorFiles.h"
#include "shared/KvoString.h"
#include "story/StoryStates.h"

namespace
{
constexpr float LONG_SECONDS = 6.0f;
// The sequence of the located zombie Dick on the fifth floor plays the first time only.
constexpr int ZOMBIE_DICK_SEQUENCE_SHOWINGS = 2;

bool OnFloor(const char* pszFloorFile, int floor)
{
    // A null file name is on no floor, so callers get the text meant for elsewhere.
    return pszFloorFile && KvoCompareNoCase(pszFloorFile, FloorFileName(floor).GetText()) == 0;
}

// Only the pointer is stored, so the text must outlive the objective; the string literals passed
// below do.
STObjective Hint(const char* pszText, float seconds = STObjective::DEFAULT_SECONDS)
{
    STObjective objective;
    objective.text = pszText;
    objective.seconds = seconds;
    return objective;
}

// The text stays null, so whoever reads the objective must look at startsTimeLine before taking a
// null text for "nothing to show".
STObjective Start(ETimeLine id)
{
    STObjective objective;
    objective.startsTimeLine = true;
    objective.timeLine = id;
    return objective;
}
} // namespace

// Depends on its arguments alone and changes no counter, so the caller has to keep the counters up
// to date before asking.
STObjective ChooseObjective(const char* pszFloorFile, int storyState,
                            const STObjectiveCounters& counters)
{
    switch (storyState)
    {
    case STORY_STATE_SENT_TO_DICK:
    case STORY_STATE_AT_DICKS_OFFICE:
        // Floor numbers in the code are one above those in the texts: 3 is the second floor and 5
        // the 4th, while 0 is the basement.
        return OnFloor(pszFloorFile, 3)
                   ? Hint("Enter| Mr. Dick Rivuvav's| office room.")
                   : Hint("Go to| Mr. Dick Rivuvav's| office room on the| second| floor.");
    case STORY_STATE_OUTBREAK:
        return Hint("Get out of here and warn |Mr. Dick|!");
    case STORY_STATE_BUILDING_SEALED:
    case STORY_STATE_BRAD_MET:
        return OnFloor(pszFloorFile, 0)
                   ? Hint("Enter the| main computer room| to open the building doors.",
                          LONG_SECONDS)
                   : Hint("Go to the| basement| and enter the |main computer room|.", LONG_SECONDS);
    // With no zombie Brad left to deal with, the state has no objective, even before the story
    // moves on to the next state.
    case STORY_STATE_BRAD_ZOMBIE:
        return counters.bradZombies > 0 ? Hint("Get rid of | Zombie Brad|.") : STObjective();
    case STORY_STATE_BRAD_ZOMBIE_DEAD:
        return Hint("Enter the| main computer room|.");
    case STORY_STATE_SERVER_LOCKED:
        return Start(ETimeLine::TeamUpTutorial);
    case STORY_STATE_LOCATE_ZOMBIE_DICK:
        return Hint("Find a way to locate |Mr. Zombie Dick|.");
    case STORY_STATE_ZOMBIE_DICK_LOCATED:
        // Away from the fifth floor the showings are not looked at, so the sequence is still to
        // come when the player gets there.
        if (!OnFloor(pszFloorFile, 5))
            return Hint("Go to the |4th floor| and capture |Mr. Zombie Dick|!");
        // The count includes this showing: the first time 1 < 2 starts the sequence, the second
        // time 2 < 2 fails and the hint appears instead.
        return counters.zombieDickShown < ZOMBIE_DICK_SEQUENCE_SHOWINGS
                   ? Start(ETimeLine::DickFoundInFloor)
                   : Hint("Capture |Mr. Zombie Dick|!");
    case STORY_STATE_DICKS_HEAD_OFF:
    case STORY_STATE_DICKHEAD_ESCAPED:
        return Hint("Capture |Mr. Dickhead|.");
    case STORY_STATE_HACK_SERVER:
        return Hint("Hack the |main computer| to open the doors.");
    case STORY_STATE_AGENTS_ARRIVE:
        // On other floors this state shows nothing.
        return OnFloor(pszFloorFile, 0) ? Hint("|Get out| of the building!") : STObjective();
    case STORY_STATE_FIRST_AGENT:
        return Start(ETimeLine::StealthTuto);
    case STORY_STATE_CAUGHT_BY_AGENT:
        return Hint("Escape from |agents| and find a |way out| of the building.");
    case STORY_STATE_UP_FROM_GROUND_FLOOR:
    case STORY_STATE_WHISKY_FIRE:
    case STORY_STATE_FIRE_OUT:
        return Hint("Find a |way out| of the building.");
    case STORY_STATE_POWER_OFF:
        return Hint("Find the| emergency light switch| and turn it on.");
    case STORY_STATE_FIND_ROOFTOP:
    case STORY_STATE_FLOOR6_BY_STAIRS:
    case STORY_STATE_WINDOW_LOCKDOWN:
        return Hint("Find a way to the |rooftop|.");
    case STORY_STATE_AMBUSH:
    case STORY_STATE_ON_THE_WAY_UP:
        return Hint("Escape from |agents| and find a way to the |rooftop|.");
    case STORY_STATE_ON_THE_ROOF:
        return Hint("Hide from the |agents| and get to the |chopper|.");
    case STORY_STATE_ROOF_BATTLE:
        return Hint("Save |your ass|!");
    // A state not listed above gets the empty objective: null text and startsTimeLine false. Its
    // timeLine still reads Intro, which means nothing while the flag is false.
    default:
        return STObjective();
    }
}
