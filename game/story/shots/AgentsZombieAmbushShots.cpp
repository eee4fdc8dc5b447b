/*
 * The camera rows of the AgentsZombieAmbush sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

using namespace ShotKit;

namespace
{
// Frames the ambush with six numbered shots, four from fixed world points and two built around an
// entity. Shots 3 and 6 place the eye at a world-axis offset from the zombie or the player and
// look at the point its facing times 5 gives, so turning the entity shifts the aim but not the
// eye. Both return false while that entity is missing, which leaves the camera where it was for
// the frame. Only shot 5 takes the shake offset.
const STShotRow ROWS[] = {
    {1, SHOT({
         Fixed(pose, CVector3D(26, 120, -250), CVector3D(149, -20, -153));
         return true;
     }),
     3, 3, EBlend::Smooth, false, false},
    {2, SHOT({
         Fixed(pose, CVector3D(220, 150, -270), CVector3D(-80, -60, -136));
         return true;
     }),
     2, 5, EBlend::Smooth, false, false},
    {3, SHOT({
         CBaseEntity* z = Named("ZOMBIEAMBUSH");
         if (!z)
             return false;
         Fixed(pose, z->position + CVector3D(-60, 100, -80), z->position + z->facing * 5.0f);
         return true;
     }),
     5, 4, EBlend::Smooth, false, false},
    {4, SHOT({
         Fixed(pose, CVector3D(250, 80, -60), CVector3D(155, -10, -161));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {5, SHOT({
         Fixed(pose, CVector3D(0, 120, -250), CVector3D(180, -20, -153));
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {6, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(30, 100, -100),
               in.player->position + in.player->facing * 5.0f);
         return true;
     }),
     4, 4, EBlend::Smooth, false, false},
};
} // namespace

// No number is frozen here, so one outside 1 to 6 simply finds no row.
extern const STSequenceShots AGENTS_ZOMBIE_AMBUSH_SHOTS = {
    ETimeLine::AgentsZombieAmbush, EShotKey::Number, false, {-1, -1}, ROWS, std::size(ROWS),
};
