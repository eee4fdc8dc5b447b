/*
 * The camera rows of the Fred sequence, framed while its camera flag is set.
 */
#include "story/shots/SequenceShots.h"

using namespace ShotKit;

namespace
{
const STShotRow ROWS[] = {
    {-1, SHOT({
         Fixed(pose, CVector3D(-200, 300, -300), CVector3D(-100, 0, -150));
         return true;
     }),
     0.5f, 0.5f, EBlend::AimedAfter, false, false},
};
} // namespace

extern const STSequenceShots FRED_SHOTS = {
    ETimeLine::Fred, EShotKey::Flag, false, {-1, -1}, ROWS, std::size(ROWS),
};
