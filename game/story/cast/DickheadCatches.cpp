/*
 * Mr. Dickhead's catch: he leaps at the victim's head and both play "zombiecatchdickhead" in
 * step; the victim's side decides how it ends.
 */
#include "story/cast/Dickhead.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/SyncedAction.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "story/kit/StorySettings.h"

namespace
{
constexpr const char* CATCH_ACTION = "zombiecatchdickhead";
constexpr float VIEW_ANGLE = 30.0f;
constexpr float VIEW_RANGE = 32.0f;
// A victim this far into another struggle is left to it.
constexpr int JOIN_BEFORE_FRAME = 40;
// The drop comes off the victim's height and the shortfall comes off the line between the two, so
// together they place the leaper lower than the victim's own position and on his side of it.
constexpr float HEAD_DROP = 7.25f;
constexpr float HEAD_SHORT = 5.5f;
constexpr float CATCH_MOVE_SPEED = 10.0f;
constexpr float CATCH_TURN_SPEED = 20.0f;

// The height difference stays in the direction, so a leap at a higher or lower victim is tilted.
// It uses the rendered positions, as CatchSpot does.
CVector3D Towards(const CCharacterEntity& dickhead, const CCharacterEntity& victim)
{
    CVector3D d = victim.renderedPosition - dickhead.renderedPosition;
    d.Normalize();
    return d;
}

// One direction is worked out before either side starts and the victim gets its exact opposite, so
// the two face each other. The victim keeps its own place; only the leaper is given another spot.
void StartBoth(CDickhead& dickhead, CCharacterEntity& victim)
{
    const CVector3D d = Towards(dickhead, victim);
    dickhead.StartSyncedAction(TextOf(victim.name), CATCH_ACTION,
                               CDickhead::CatchSpot(dickhead, victim), d, CATCH_MOVE_SPEED,
                               CATCH_TURN_SPEED, true, true, 0);
    victim.StartSyncedAction(TextOf(dickhead.name), CATCH_ACTION, victim.renderedPosition,
                             CVector3D(-d.x, -d.y, -d.z), CATCH_MOVE_SPEED, CATCH_TURN_SPEED, true,
                             true, 0);
}
} // namespace

CVector3D CDickhead::CatchSpot(const CCharacterEntity& dickhead, const CCharacterEntity& victim)
{
    // With the leaper at (0, 0, 0) and the victim at (10, 0, 0) the direction is (1, 0, 0), so the
    // spot is (4.5, -7.25, 0).
    return victim.renderedPosition - CVector3D(0.0f, HEAD_DROP, 0.0f) -
           Towards(dickhead, victim) * HEAD_SHORT;
}

bool CDickhead::TryCatch(CCharacterEntity* pVictim)
{
    if (StorySetting(EStorySetting::DickheadCatchesNobody))
        return false;
    if (!syncedAction || !pVictim || pVictim->carriedCharacter || !pVictim->syncedAction ||
        syncedAction->active || !CanCatch(pVictim) ||
        !CanSee(pVictim->renderedPosition, VIEW_ANGLE, VIEW_RANGE))
        return false;
    // A victim already in a struggle can still be taken over at frame 39 but not at 40, and not in
    // an action with "win" in its name.
    if (pVictim->syncedAction->active)
    {
        const int frame = pVictim->actions ? pVictim->actions->GetFrame() : 0;
        const char* pszAction = pVictim->actions && pVictim->actions->current
                                    ? TextOf(pVictim->actions->current->name)
                                    : "";
        if (frame >= JOIN_BEFORE_FRAME || Contains(pszAction, "win"))
            return false;
    }
    if (!ClearCatchSpot(CatchSpot(*this, *pVictim), pVictim))
        return false;
    StartBoth(*this, *pVictim);
    return true;
}

void CDickhead::StartCatch(CCharacterEntity* pVictim, int)
{
    // TryCatch's tests are not repeated here: any victim given is leapt at straight away, and the
    // variant is ignored.
    if (pVictim)
        StartBoth(*this, *pVictim);
}
