/*
 * The looks both Dicks share: Brad's four faces, eyebrows drawn at random that avoid the
 * raised pair, the moods, and the pace of his gait.
 */
#include "ai/workers/Pawn.h"
#include "story/cast/Brad.h"
#include "story/cast/Dick.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/SyncedAction.h"
#include "shared/Random.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"

#include <iterator>

namespace
{
constexpr int EYEBROWS = 4;
// The raised eyebrows are kept for the moods that ask for them.
constexpr int RAISED_EYEBROWS = 1;
constexpr int EYEBROW_REDRAWS = 10;
constexpr float WALK_PACE = 1.12f;
constexpr int FOOTSTEP_FRAMES[] = {7, 21};

// Eyebrows and face of each mood; the mood time is kept for the calm mood 0.
struct STMoodLook
{
    int eyebrows;
    int face;
};
constexpr STMoodLook MOOD_LOOKS[] = {{0, 0}, {1, 1}, {0, 2}, {0, 3}};
} // namespace

void CDick::PickRandomEyebrowsOf(CPawn& character)
{
    int nBrows = KvoRand() % EYEBROWS;
    for (int redraws = 0; (nBrows == RAISED_EYEBROWS || nBrows == character.lastRandomEyebrows) &&
                          redraws < EYEBROW_REDRAWS;
         ++redraws)
        nBrows = KvoRand() % EYEBROWS;
    character.lastRandomEyebrows = nBrows;
    character.ShowEyebrows(nBrows);
}

void CDick::SetMoodOf(CPawn& character, int nMood, float fSeconds)
{
    if (nMood >= 0 && nMood < int(std::size(MOOD_LOOKS)))
    {
        character.ShowEyebrows(MOOD_LOOKS[nMood].eyebrows);
        character.SetSkin(MOOD_LOOKS[nMood].face);
    }
    if (nMood != 0)
        character.moodTime = fSeconds;
}

void CDick::UpdateMoveFactor()
{
    UpdateMoveFactorOf(*this);
}

void CDick::UpdateMoveFactorOf(CPawn& character)
{
    if (character.syncedAction && character.syncedAction->active)
        character.animationSpeed = 1.0f;
    else if (character.actions &&
             (character.actions->IsPlayingLike("walk") || character.actions->IsPlayingLike("run")))
        character.animationSpeed = WALK_PACE;
}

void CDick::PlayFootsteps(CPawn& character, const char* pszAction, int nFrame)
{
    if (!Contains(pszAction, "walk") || !CSoundGroupManager::HasInstance())
        return;
    for (int frame : FOOTSTEP_FRAMES)
        if (nFrame == frame)
            CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_FOOTSTEPS, &character,
                                                              false, true, nullptr);
}

void CDick::PickRandomEyebrows()
{
    PickRandomEyebrowsOf(*this);
}

void CDick::PickRandomFace()
{
    CBrad::PickRandomFaceOf(*this);
}

void CDick::SetMood(int nMood, float fSeconds)
{
    SetMoodOf(*this, nMood, fSeconds);
}

void CDick::SetSkin(int nSkin)
{
    CBrad::ShowFace(*this, nSkin);
}

void CDickAfterFinal::PickRandomFace()
{
    CBrad::PickRandomFaceOf(*this);
}

void CDickAfterFinal::SetSkin(int nSkin)
{
    CBrad::ShowFace(*this, nSkin);
}
