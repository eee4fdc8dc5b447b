/*
 * The camera rows of the ZombieFire sequence.
 */
#include "story/shots/SequenceShots.h"

using namespace ShotKit;

namespace
{
// Frames the fire from two fixed poses that need no entity, so neither can fail. Both blend from
// the device camera and leave out the shake offset.
const STShotRow ROWS[] = {
    {2, SHOT({
         Fixed(pose, CVector3D(200, 60, -30), CVector3D(250, -20, 56));
         return true;
     }),
     10, 10, EBlend::Smooth, false, false},
    {3, SHOT({
         Fixed(pose, CVector3D(180, 100, -70), CVector3D(232, -10, 20));
         return true;
     }),
     5, 5, EBlend::Smooth, false, false},
};
} // namespace

// Only 2 and 3 have rows.
extern const STSequenceShots ZOMBIE_FIRE_SHOTS = {
    ETimeLine::ZombieFire, EShotKey::Number, false, {-1, -1}, ROWS, std::size(ROWS),
};
