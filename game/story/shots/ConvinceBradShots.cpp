/*
 * The camera rows of the ConvinceBrad sequence.
 */
#include "story/shots/SequenceShots.h"

using namespace ShotKit;

namespace
{
// Frames the scene from three fixed poses, each blended from the stored pose with the shake
// offset. Shot 0 also sways: 0.01 of its look point moves the eye by up to 1.35 in x, while the
// aim stays that of the unswayed eye.
const STShotRow ROWS[] = {
    {0, SHOT({
         Fixed(pose, CVector3D(180, 140, -120), CVector3D(135, -20, 40));
         SwayAfterAim(in, pose, 0.01f);
         return true;
     }),
     0.5f, 1, EBlend::Smooth, true, true},
    {1, SHOT({
         Fixed(pose, CVector3D(250, 100, -80), CVector3D(350, -100, 100));
         return true;
     }),
     1, 1, EBlend::Smooth, true, true},
    {2, SHOT({
         Fixed(pose, CVector3D(210, 120, -100), CVector3D(320, -100, 100));
         return true;
     }),
     2, 2, EBlend::Smooth, true, true},
};
} // namespace

// Numbers other than 0 to 2 leave the camera alone.
extern const STSequenceShots CONVINCE_BRAD_SHOTS = {
    ETimeLine::ConvinceBrad, EShotKey::Number, true, {-1, -1}, ROWS, std::size(ROWS),
};
