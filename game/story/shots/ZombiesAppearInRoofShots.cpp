/*
 * The camera rows of the ZombiesAppearInRoof sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"

using namespace ShotKit;

namespace
{
// Frames the roof scene in nine shots, numbered 0 to 8, mostly from fixed points. Shots 0 and 1
// move the eye with the player, though 1 keeps looking at a fixed point. Shot 2 stays where the
// camera is and turns towards the subject: it aims from the position without the shake, and its
// row leaves the shake flag off because the eye already includes the offset. Shots 6 and 7 share a
// look point, so the cut to 6 and the blend to 7 make a push-in from about 110 units to 49.
const STShotRow ROWS[] = {
    {0, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-80, 150, -180),
               in.player->position + in.player->facing * 30.0f - CVector3D(0, 20, 0));
         return true;
     }),
     2, 2, EBlend::Smooth, false, true},
    {1, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-60, 160, -190), CVector3D(300, -120, 10));
         return true;
     }),
     0.5f, 4, EBlend::Smooth, false, true},
    {2, SHOT({
         // The shake piles up on the stored position frame after frame.
         pose.look = in.subject->position + in.subject->facing * 20.0f;
         pose.AimFrom(in.camera.position);
         pose.eye = in.camera.position + in.camera.shakeOffset;
         return true;
     }),
     0, 2, EBlend::DirectionOnly, false, false},
    {3, SHOT({
         Fixed(pose, CVector3D(-70, 180, -180), CVector3D(-210, -30, -50));
         return true;
     }),
     0.2f, 0.2f, EBlend::Smooth, false, true},
    {4, SHOT({
         Fixed(pose, CVector3D(-50, 120, 60), CVector3D(170, -100, 220));
         return true;
     }),
     2, 4, EBlend::Smooth, false, true},
    {5, SHOT({
         Fixed(pose, CVector3D(40, 80, 120), CVector3D(170, -60, 250));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {6, SHOT({
         Fixed(pose, CVector3D(-20, 80, -40), CVector3D(7, 30, 54));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {7, SHOT({
         Fixed(pose, CVector3D(7, 30, 5), CVector3D(7, 30, 54));
         return true;
     }),
     4, 4, EBlend::Smooth, false, false},
    {8, SHOT({
         Fixed(pose, CVector3D(0, 200, -500), CVector3D(0, -60, 300));
         return true;
     }),
     4, 2, EBlend::Smooth, false, false},
};
} // namespace

// Each number from 0 to 8 has its row, and none is frozen.
extern const STSequenceShots ZOMBIES_APPEAR_IN_ROOF_SHOTS = {
    ETimeLine::ZombiesAppearInRoof, EShotKey::Number, false, {-1, -1}, ROWS, std::size(ROWS),
};
