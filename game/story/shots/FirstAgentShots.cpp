/*
 * The camera rows of the FirstAgent sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"

#include <cmath>

using namespace ShotKit;

namespace
{
// Frames the first agent from seven shots, mostly tied to the agent, the player or the point
// halfway between them. Shots 3 and 5 compute the same pose, but 3 blends to it with shake and 5
// cuts. Shot 6 adds the shake offset to the eye itself, so its row's shake flag stays false;
// setting it would add the offset twice. Shots 7 and 8 sway only the eye's x, by a share of
// look.x, so the look point must be set first: at look.x 200, shot 7 moves up to 100 units and
// shot 8 up to 5.
const STShotRow ROWS[] = {
    {2, SHOT({
         Fixed(pose, CVector3D(272, 170, -119), CVector3D(-47, -90, 114));
         return true;
     }),
     4, 4, EBlend::Smooth, false, false},
    {3, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a || !in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(30, 120, 90),
               (a->position + in.player->position) * 0.5f);
         SwayBeforeAim(in, pose, 0.025f);
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {5, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a || !in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(30, 120, 90),
               (a->position + in.player->position) * 0.5f);
         SwayBeforeAim(in, pose, 0.025f);
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {4, SHOT({
         CBaseEntity* r = Named("ARNOLD_RIZADI");
         if (!r)
             return false;
         Fixed(pose, r->position + CVector3D(50, 100, -120), r->position + CVector3D(-40, -10, 10));
         SwayBeforeAim(in, pose, 0.025f);
         in.camera.positionRate = 1.0f;
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {6, SHOT({
         Fixed(pose, CVector3D(200, 130, -80) + in.camera.shakeOffset, CVector3D(-7, -70, 54));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {7, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a)
             return false;
         pose.look =
             BonePosition(a, "left_hand") + a->heading * (5.0f * std::sin(ActionFrame(a) * 0.5f));
         pose.eye = a->position + CVector3D(20, 80, 80);
         pose.eye.x += std::sin(Advance(in, 5.0f)) * pose.look.x * 0.5f;
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {8, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a)
             return false;
         Fixed(pose, a->position + CVector3D(30, 100, 100),
               a->position + a->facing * 40.0f + CVector3D(0, 20, 0));
         pose.eye.x += std::sin(Advance(in)) * pose.look.x * 0.025f;
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
};
} // namespace

// Rows are found by number, so 5 standing before 4 does no harm. Shot 1 has no row.
extern const STSequenceShots FIRST_AGENT_SHOTS = {
    ETimeLine::FirstAgent, EShotKey::Number, false, {-1, -1}, ROWS, std::size(ROWS),
};
