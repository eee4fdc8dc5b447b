/*
 * The camera rows of the Final sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

using namespace ShotKit;

namespace
{
// Opens on a cut to a fixed pose, then blends from the stored pose to the player and to a high
// view at y 500. Shot 0's sway moves the eye by up to 1.5 in z, and the aim follows it. Shot 1
// uses world-axis offsets, so the player's facing does not turn it.
const STShotRow ROWS[] = {
    {0, SHOT({
         Fixed(pose, CVector3D(-180, 120, 185), CVector3D(-60, -30, 300));
         SwayBeforeAim(in, pose, 0.005f);
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {1, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-60, 120, -70),
               in.player->position + CVector3D(20, 0, -10));
         return true;
     }),
     2, 2, EBlend::Smooth, true, false},
    {2, SHOT({
         Fixed(pose, CVector3D(-300, 500, -400), CVector3D(0, -100, 0));
         return true;
     }),
     0.5f, 0.5f, EBlend::Smooth, true, false},
};
} // namespace

extern const STSequenceShots FINAL_SHOTS = {
    ETimeLine::Final, EShotKey::Number, true, {-1, -1}, ROWS, std::size(ROWS),
};
