/*
 * The fire extinguisher's spraying loop: it plays while the player sprays with charge left and
 * is stopped on the source it was started on.
 */
#include "player/Player.h"

#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"

namespace
{
constexpr const char* LOOP_SOUND = "fireextloop";
} // namespace

void CPlayer::StartExtinguisherSound()
{
    // An empty extinguisher only hisses with its puffs.
    if (heldCharge <= 0.0f)
    {
        StopExtinguisherSound();
        return;
    }
    if (extinguisherSource != -1 || !CSoundGroupManager::HasInstance())
        return;
    if (CSoundGroupManager::GetInstance()->PlaySound(this, LOOP_SOUND, true, true, nullptr) &&
        CSoundManager::HasInstance())
        extinguisherSource = static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());
}

void CPlayer::StopExtinguisherSound()
{
    StopLoopingSound(extinguisherSource);
}
