/*
 * The camera rows of the AgentsArrive sequence; its shot 0 freezes the camera.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

#include <cmath>

using namespace ShotKit;

namespace
{
// Places the camera for two numbered shots. Shot 1 aims from its fixed eye and only then adds the
// sway, so the sway does not enter that aim; at phase 0 the offset is (0, 0, 1.25). Shot 2 is
// placed relative to the player and returns false without one.
const STShotRow ROWS[] = {
    {1, SHOT({
         const float phase = Advance(in);
         Fixed(pose, CVector3D(-50, 150, -520), CVector3D(-200, -200, 40));
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye + CVector3D(1.25f * std::sin(phase), 0.5f * std::sin(phase),
                                         1.25f * std::cos(phase));
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {2, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-70, 80, -80),
               in.player->position + CVector3D(0, 0, 40));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
};
} // namespace

// A const at namespace scope is private to its file by default; extern lets other files link to
// it.
extern const STSequenceShots AGENTS_ARRIVE_SHOTS = {
    ETimeLine::AgentsArrive, EShotKey::Number, false, {0, -1}, ROWS, std::size(ROWS),
};
