/*
 * The camera rows of the OrrinWarnsDick sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"
#include "story/TimeLine.h"
#include "world/GameWorld.h"

#include <cmath>

using namespace ShotKit;

namespace
{
// The look point between the player and Dick, lifted.
bool LookBetweenPlayerAndDick(STShotInput& in, STShotPose& pose, const CVector3D& lift)
{
    // Dick comes from the world's own accessor here, not from the search by name that shots 1 to 3
    // use. The call is made even when there is no player.
    CBaseEntity* pDick = CGameWorld::GetInstance()->GetOrCreateDick();
    // On failure the pose is left untouched, so a row must test the result before it sets the eye.
    if (!in.player || !pDick)
        return false;
    // With the player at (-100, 0, 0), Dick at (-300, 0, 100) and a lift of (0, -10, 50), the look
    // point is (-200, -10, 100): a negative y lowers it.
    pose.look = (in.player->position + pDick->position) * 0.5f + lift;
    return true;
}

// Shots 7 and 9 aim from the eye before the wobble moves it, so the direction holds still. Shots
// 10 and 11 aim from the camera's current position instead of the target eye, so the direction
// suits where the camera is while it travels. Shot 12 adds up to a quarter of the absolute look
// point to the eye, timed by Dick's action frame. Shot 13 looks for Dick, then for an entity with
// the name of the sequence's zombie, and with neither falls back to a view over the player; only a
// missing player makes it return false.
const STShotRow ROWS[] = {
    {1, SHOT({
         CBaseEntity* d = Named("DICK");
         if (!d)
             return false;
         Fixed(pose, d->position + CVector3D(0, 140, -120), d->position + d->heading * 2.0f);
         SwayAfterAim(in, pose, 0.01f);
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {2, SHOT({
         CBaseEntity* d = Named("DICK");
         if (!d)
             return false;
         Fixed(pose, d->position + CVector3D(-20, 140, -120),
               d->renderedPosition + d->heading * 4.0f);
         return true;
     }),
     4, 2, EBlend::Smooth, true, false},
    {3, SHOT({
         CBaseEntity* d = Named("DICK");
         if (!d || !in.player)
             return false;
         Fixed(pose, d->position + CVector3D(20, 140, -120),
               (in.player->position + d->position) * 0.5f);
         return true;
     }),
     4, 2, EBlend::Smooth, true, false},
    {4, SHOT({
         CBaseEntity* z = Named("ZOMBIE_WARN_DICK_1");
         if (!z || !in.player)
             return false;
         Fixed(pose, z->position + CVector3D(150, 80, 0),
               in.player->position + CVector3D(0, -70, 0));
         return true;
     }),
     2, 2, EBlend::AimedAfter, false, true},
    {7, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 50)))
             return false;
         pose.eye = CVector3D(-340, 120, -70);
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye - Wobble(Advance(in, 2.0f)) * 2.0f;
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {8, SHOT({
         Fixed(pose, CVector3D(250, 300, -800), CVector3D(-80, -350, 0));
         in.camera.positionRate = in.camera.directionRate = 5.0f;
         return true;
     }),
     5, 5, EBlend::AimedAfter, false, true},
    {9, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 50)))
             return false;
         pose.eye = CVector3D(-400, 120, -70);
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye - Wobble(Advance(in, 2.0f)) * 2.0f;
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {10, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 50)))
             return false;
         pose.eye = CVector3D(-340, 120, -70);
         pose.AimFrom(in.camera.position);
         return true;
     }),
     1, 1, EBlend::Smooth, true, true},
    {11, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 10)))
             return false;
         pose.eye = CVector3D(-340, 120, -70);
         pose.AimFrom(in.camera.position);
         return true;
     }),
     1, 1, EBlend::Smooth, true, true},
    {12, SHOT({
         CBaseEntity* d = CGameWorld::GetInstance()->GetOrCreateDick();
         if (!d)
             return false;
         const float frame = ActionFrame(d);
         pose.look = BonePosition(d, "head") + d->heading * (5.0f * std::sin(frame * 0.5f));
         pose.eye =
             pose.look + CVector3D(0, 45, -85) + pose.look * (0.25f * std::sin(frame * 0.125f));
         return true;
     }),
     5, 5, EBlend::Smooth, false, true},
    {13, SHOT({
         if (!in.player)
             return false;
         CBaseEntity* x = Named("DICK");
         if (!x && in.sequence->m_zombie && in.sequence->m_zombie->name.GetText())
             x = Named(in.sequence->m_zombie->name.GetText());
         if (x)
             Fixed(pose, CVector3D(-330, 120, -140), (in.player->position + x->position) * 0.5f);
         else
             Fixed(pose, in.player->position + CVector3D(-80, 120, -60), in.player->position);
         pose.eye = pose.eye - Wobble(Advance(in)) * 0.15f;
         return true;
     }),
     2, 2, EBlend::AimedAfter, false, true},
};
} // namespace

// Numbers 5 and 6, the gap between rows 4 and 7, are frozen by name. The true does the same for a
// number without a shot, such as 14, so the camera holds its place there as well.
extern const STSequenceShots ORRIN_WARNS_DICK_SHOTS = {
    ETimeLine::OrrinWarnsDick, EShotKey::Number, true, {5, 6}, ROWS, std::size(ROWS),
};
