/*
 * The camera rows of the StealthTuto sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

using namespace ShotKit;

namespace
{
// Looks past the player at the agent: the eye is offset from the player, the look point lies 60
// below the agent's position. Both must exist, or the camera stays for the frame.
const STShotRow ROWS[] = {
    {-1, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a || !in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(20, 90, 100),
               a->position + CVector3D(0, -60, 0));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
};
} // namespace

// Keyed Always, so the shot number plays no part.
extern const STSequenceShots STEALTH_TUTO_SHOTS = {
    ETimeLine::StealthTuto, EShotKey::Always, false, {-1, -1}, ROWS, std::size(ROWS),
};
