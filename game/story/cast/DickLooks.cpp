/*
 * The looks both Dicks share: the story characters' faces and eyebrows (StoryCharacter.h), the
 * moods, the pace of his gait and his footsteps.
 */
#include "ai/workers/Pawn.h"
#include "story/cast/Dick.h"
#include "story/cast/StoryCharacter.h"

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
constexpr float WALK_PACE = 1.12f;
constexpr int FOOTSTEP_FRAMES[] = {7, 21};

// Eyebrows and face of each mood; the mood time is kept for the calm mood 0.
struct STMoodLook
{
    int eyebrows;
    int face;
};
// Indexed by mood: mood 1 shows eyebrows 1 with face 1, mood 3 eyebrows 0 with face 3. A new row
// extends the range that SetMoodOf accepts.
constexpr STMoodLook MOOD_LOOKS[] = {{0, 0}, {1, 1}, {0, 2}, {0, 3}};
} // namespace

void CDick::SetMoodOf(CPawn& character, int nMood, float fSeconds)
{
    // A mood outside the table leaves the look alone, yet its time is still stored below. SetSkin
    // picks the face here, as both Dicks override it to show one.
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
    // A running synced action comes first and plays at normal speed, so his pace can't pull him
    // out of step with it. Outside walking and running the last speed is left as it was.
    if (character.syncedAction && character.syncedAction->active)
        character.animationSpeed = 1.0f;
    else if (character.actions &&
             (character.actions->IsPlayingLike("walk") || character.actions->IsPlayingLike("run")))
        character.animationSpeed = WALK_PACE;
}

void CDick::PlayFootsteps(CPawn& character, const char* pszAction, int nFrame)
{
    // The name only has to contain "walk", so "walkinit" and "walkend" also sound at frames 7 and
    // 21, while "run" and "sprint" make no footsteps here.
    if (!Contains(pszAction, "walk") || !CSoundGroupManager::HasInstance())
        return;
    for (int frame : FOOTSTEP_FRAMES)
        if (nFrame == frame)
            CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_FOOTSTEPS, &character,
                                                              false, true, nullptr);
}

void CDick::PickRandomEyebrows()
{
    // The work is in StoryCharacter, so that characters without a common story base class can
    // share it.
    StoryCharacter::PickRandomEyebrows(*this);
}

void CDick::PickRandomFace()
{
    StoryCharacter::PickRandomFace(*this);
}

void CDick::SetMood(int nMood, float fSeconds)
{
    SetMoodOf(*this, nMood, fSeconds);
}

void CDick::SetSkin(int nSkin)
{
    StoryCharacter::ShowFace(*this, nSkin);
}

void CDickAfterFinal::PickRandomFace()
{
    StoryCharacter::PickRandomFace(*this);
}

void CDickAfterFinal::SetSkin(int nSkin)
{
    StoryCharacter::ShowFace(*this, nSkin);
}
