/*
 * The camera rows of the Initial sequence: over the subject's shoulder.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"

using namespace ShotKit;

namespace
{
// Cuts each frame to an eye offset from the subject along the world axes, with a slight sway that
// the aim follows. The row relies on in.subject being set, and marks the camera as having a
// previous frame.
const STShotRow ROWS[] = {
    {-1, SHOT({
         Fixed(pose, in.subject->position + CVector3D(-80, 120, -60),
               in.subject->position + CVector3D(20, 0, -10));
         SwayBeforeAim(in, pose, 0.005f);
         in.camera.hasPreviousFrame = 1;
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
};
} // namespace

extern const STSequenceShots INITIAL_SHOTS = {
    ETimeLine::Initial, EShotKey::Always, false, {-1, -1}, ROWS, std::size(ROWS),
};
