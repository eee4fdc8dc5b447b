/*
 * The camera rows of the PickDynamite sequence, on the subject.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

using namespace ShotKit;

namespace
{
const STShotRow ROWS[] = {
    {-1, SHOT({
         pose.look = in.subject->position + CVector3D(0, 10, 0);
         pose.eye = pose.look + CVector3D(-120, 120, -80);
         return true;
     }),
     1, 1, EBlend::Smooth, false, true},
};
} // namespace

extern const STSequenceShots PICK_DYNAMITE_SHOTS = {
    ETimeLine::PickDynamite, EShotKey::Always, false, {-1, -1}, ROWS, std::size(ROWS),
};
