/*
 * The camera rows of the KillBradZombie sequence, framed while its camera flag is set.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

using namespace ShotKit;

namespace
{
const STShotRow ROWS[] = {
    {-1, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(50, 120, -40), CVector3D(100, 20, 20));
         return true;
     }),
     1, 1, EBlend::Smooth, false, true},
};
} // namespace

extern const STSequenceShots KILL_BRAD_ZOMBIE_SHOTS = {
    ETimeLine::KillBradZombie, EShotKey::Flag, false, {-1, -1}, ROWS, std::size(ROWS),
};
