/*
 * The camera rows of the FinalStealth sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

#include <cmath>

using namespace ShotKit;

namespace
{
// Frames the scene with two swaying shots driven by the camera's shared phase. Shot 1 cuts to an
// eye on a small ellipse about (30, 120, 0); at phase 0 it is at (30, 120, 4.25). Shot 2 swings x
// between -110 and -90 and looks 60 below the player's position.
const STShotRow ROWS[] = {
    {1, SHOT({
         const float phase = Advance(in);
         Fixed(pose, CVector3D(30.0f - 5.0f * std::sin(phase), 120, 4.25f * std::cos(phase)),
               CVector3D(-100, -50, 170));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {2, SHOT({
         if (!in.player)
             return false;
         const float phase = Advance(in);
         Fixed(pose, CVector3D(10.0f * std::sin(phase) - 100.0f, 160, -240),
               in.player->position + CVector3D(0, -60, 0));
         return true;
     }),
     4, 2, EBlend::Smooth, false, true},
};
} // namespace

extern const STSequenceShots FINAL_STEALTH_SHOTS = {
    ETimeLine::FinalStealth, EShotKey::Number, false, {-1, -1}, ROWS, std::size(ROWS),
};
