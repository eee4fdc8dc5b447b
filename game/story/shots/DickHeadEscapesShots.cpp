/*
 * The camera rows of the DickHeadEscapes sequence.
 */
#include "story/shots/SequenceShots.h"

#include <cmath>

using namespace ShotKit;

namespace
{
// Frames the escape from two fixed poses blended from the stored one. Shot 2 circles its eye by up
// to 1.25 units in x and z; AimFrom copies the eye before it moves, so the direction stays steady.
// Swapping those two steps would make the aim swing too.
const STShotRow ROWS[] = {
    {1, SHOT({
         Fixed(pose, CVector3D(120, 120, -120), CVector3D(181, 0, -23));
         return true;
     }),
     1, 1, EBlend::Smooth, true, false},
    {2, SHOT({
         const float phase = Advance(in);
         Fixed(pose, CVector3D(120, 150, -130), CVector3D(250, -60, 112));
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye + CVector3D(1.25f * std::sin(phase), 0.5f * std::sin(phase),
                                         1.25f * std::cos(phase));
         return true;
     }),
     2, 2, EBlend::Smooth, true, false},
};
} // namespace

extern const STSequenceShots DICK_HEAD_ESCAPES_SHOTS = {
    ETimeLine::DickHeadEscapes, EShotKey::Number, false, {-1, -1}, ROWS, std::size(ROWS),
};
