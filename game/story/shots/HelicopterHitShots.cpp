/*
 * The camera rows of the HelicopterHit sequence; its shot 0 is a routine of the camera.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"

using namespace ShotKit;

namespace
{
// Keeps the eye 200 units from the look point, on the line towards a fixed far point. In shot 1
// that puts it near (28, 163, -279); in shot 2 the look point is the player, so the eye moves
// along with it.
const STShotRow ROWS[] = {
    {1, SHOT({
         pose.look = CVector3D(-20, 30, -138);
         pose.eye = pose.look + Normalized(CVector3D(100, 360, -488) - pose.look) * 200.0f;
         in.camera.positionRate = 1.0f;
         return true;
     }),
     5, 2, EBlend::Smooth, true, true},
    {2, SHOT({
         if (!in.player)
             return false;
         const CVector3D p = in.player->position;
         Fixed(pose, p + Normalized(CVector3D(-80, 260, -438) - p) * 200.0f, p);
         in.camera.positionRate = 1.0f;
         return true;
     }),
     5, 2, EBlend::Smooth, true, true},
};
} // namespace

// FindShotRow returns null for shot 0 just as for a number that freezes the camera, so null alone
// does not tell the two apart.
extern const STSequenceShots HELICOPTER_HIT_SHOTS = {
    ETimeLine::HelicopterHit, EShotKey::Number, true, {-1, -1}, ROWS, std::size(ROWS),
};
