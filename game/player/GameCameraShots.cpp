/*
 * The scripted camera shots of the sequences that own camera work (see GameCamera.h). While
 * such a sequence is current its shot number (or camera flag) picks a row of the shot table;
 * a row computes an eye target E and a look point L and says how the camera reaches them:
 * blended from the device camera or from the stored pose, cut at once, or blended and then
 * aimed. Four shots have routines of their own. A shot whose anchor entity is missing leaves
 * the camera alone for that frame.
 *
 * Some sways add a multiple of the look point L, an absolute world point, so their amplitude
 * grows with the distance from the world's origin; the framings were tuned that way.
 */
#include "player/GameCamera.h"

#include "V7R/IFreeCamera.h"
#include "V7R/IModel.h"
#include "ai/Pawn.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "props/Vehicles.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace
{
// The zombie form of the ZombiesKillBrad shot dollies along +x for the whole program run.
float s_fBradDolly = 0.0f;
constexpr float BRAD_DOLLY_SPEED = 22.0f;
constexpr float BRAD_DOLLY_MAX_EYE_X = 150.0f;

CVector3D Normalized(CVector3D v)
{
    v.Normalize();
    return v;
}

CBaseEntity* Named(const char* pszName)
{
    return CGameWorld::GetInstance()->FindEntity(pszName, false);
}

CVector3D BonePosition(CBaseEntity* pEntity, const char* pszBone)
{
    CVector3D local(0.0f, 0.0f, 0.0f);
    if (pEntity->model)
    {
        CMatrix4x4 bone;
        pEntity->model->GetBoneMatrix(&bone, pszBone);
        local = bone.GetTranslation();
    }
    CVector3D world;
    pEntity->LocalToWorld(world, local);
    return world;
}

float ActionFrame(CBaseEntity* pEntity)
{
    return pEntity->actions ? static_cast<float>(pEntity->actions->GetFrame()) : 0.0f;
}

// What a shot's routine gets.
struct STShotInput
{
    CGameCamera& camera;
    CBaseEntity* subject;
    CBaseEntity* player;
    CTimeLine* sequence;
    float h;
};

// What a routine computes: E and L, and where D is aimed from when that is not E.
struct STShotPose
{
    CVector3D eye;
    CVector3D look;
    bool aimFromSet = false;
    CVector3D aimFrom;

    void AimFrom(const CVector3D& point)
    {
        aimFromSet = true;
        aimFrom = point;
    }
};

using ShotPoseFn = bool (*)(STShotInput&, STShotPose&);

enum class EBlend
{
    Smooth,       // position and direction blended
    Cut,          // E and D at once
    AimedAfter,   // position blended and placed, then aimed from there
    DirectionOnly // the position is E as it is; the direction blends
};

struct STShotRow
{
    ETimeLine sequence;
    int shot;
    ShotPoseFn pose;
    float positionBlend;
    float directionBlend;
    EBlend blend;
    bool stored; // blends start from the stored pose, not the device camera's
    bool shake;  // the shake offset joins the position
};

// The sway phase advances before it is used.
float Advance(STShotInput& in, float rate = 1.0f)
{
    in.camera.sequenceSwayPhase += in.h * rate;
    return in.camera.sequenceSwayPhase;
}

// Sway after D is taken: the eye moves, the aim stays.
void SwayAfterAim(STShotInput& in, STShotPose& pose, float k)
{
    pose.AimFrom(pose.eye);
    pose.eye = pose.eye + pose.look * (k * std::sin(Advance(in)));
}

// Sway with D taken from the swayed eye.
void SwayBeforeAim(STShotInput& in, STShotPose& pose, float k)
{
    pose.eye = pose.eye + pose.look * (k * std::sin(Advance(in)));
}

CVector3D Wobble(float phase)
{
    return CVector3D(std::sin(phase), std::cos(phase), std::sin(phase));
}

void Fixed(STShotPose& pose, const CVector3D& eye, const CVector3D& look)
{
    pose.eye = eye;
    pose.look = look;
}

#define SHOT(body) [](STShotInput & in, STShotPose & pose) -> bool body

// --- Anchored looks of OrrinWarnsDick ---------------------------------------------------------
bool LookBetweenPlayerAndDick(STShotInput& in, STShotPose& pose, const CVector3D& lift)
{
    CBaseEntity* pDick = CGameWorld::GetInstance()->GetOrCreateDick();
    if (!in.player || !pDick)
        return false;
    pose.look = (in.player->position + pDick->position) * 0.5f + lift;
    return true;
}

const STShotRow SHOT_ROWS[] = {
    // Initial: over the subject's shoulder.
    {ETimeLine::Initial, -1, SHOT({
         Fixed(pose, in.subject->position + CVector3D(-80, 120, -60),
               in.subject->position + CVector3D(20, 0, -10));
         SwayBeforeAim(in, pose, 0.005f);
         in.camera.hasPreviousFrame = 1;
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    // Fred, while the flag is set.
    {ETimeLine::Fred, -1, SHOT({
         Fixed(pose, CVector3D(-200, 300, -300), CVector3D(-100, 0, -150));
         return true;
     }),
     0.5f, 0.5f, EBlend::AimedAfter, false, false},
    // OrrinWarnsDick.
    {ETimeLine::OrrinWarnsDick, 1, SHOT({
         CBaseEntity* d = Named("DICK");
         if (!d)
             return false;
         Fixed(pose, d->position + CVector3D(0, 140, -120), d->position + d->heading * 2.0f);
         SwayAfterAim(in, pose, 0.01f);
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {ETimeLine::OrrinWarnsDick, 2, SHOT({
         CBaseEntity* d = Named("DICK");
         if (!d)
             return false;
         Fixed(pose, d->position + CVector3D(-20, 140, -120),
               d->renderedPosition + d->heading * 4.0f);
         return true;
     }),
     4, 2, EBlend::Smooth, true, false},
    {ETimeLine::OrrinWarnsDick, 3, SHOT({
         CBaseEntity* d = Named("DICK");
         if (!d || !in.player)
             return false;
         Fixed(pose, d->position + CVector3D(20, 140, -120),
               (in.player->position + d->position) * 0.5f);
         return true;
     }),
     4, 2, EBlend::Smooth, true, false},
    {ETimeLine::OrrinWarnsDick, 4, SHOT({
         CBaseEntity* z = Named("ZOMBIE_WARN_DICK_1");
         if (!z || !in.player)
             return false;
         Fixed(pose, z->position + CVector3D(150, 80, 0),
               in.player->position + CVector3D(0, -70, 0));
         return true;
     }),
     2, 2, EBlend::AimedAfter, false, true},
    {ETimeLine::OrrinWarnsDick, 7, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 50)))
             return false;
         pose.eye = CVector3D(-340, 120, -70);
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye - Wobble(Advance(in, 2.0f)) * 2.0f;
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {ETimeLine::OrrinWarnsDick, 8, SHOT({
         Fixed(pose, CVector3D(250, 300, -800), CVector3D(-80, -350, 0));
         in.camera.positionRate = in.camera.directionRate = 5.0f;
         return true;
     }),
     5, 5, EBlend::AimedAfter, false, true},
    {ETimeLine::OrrinWarnsDick, 9, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 50)))
             return false;
         pose.eye = CVector3D(-400, 120, -70);
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye - Wobble(Advance(in, 2.0f)) * 2.0f;
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {ETimeLine::OrrinWarnsDick, 10, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 50)))
             return false;
         pose.eye = CVector3D(-340, 120, -70);
         pose.AimFrom(in.camera.position);
         return true;
     }),
     1, 1, EBlend::Smooth, true, true},
    {ETimeLine::OrrinWarnsDick, 11, SHOT({
         if (!LookBetweenPlayerAndDick(in, pose, CVector3D(0, -10, 10)))
             return false;
         pose.eye = CVector3D(-340, 120, -70);
         pose.AimFrom(in.camera.position);
         return true;
     }),
     1, 1, EBlend::Smooth, true, true},
    {ETimeLine::OrrinWarnsDick, 12, SHOT({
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
    {ETimeLine::OrrinWarnsDick, 13, SHOT({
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
    // BuildingExplodes.
    {ETimeLine::BuildingExplodes, 0, SHOT({
         CBaseEntity* heli = in.sequence->m_helicopterFlag ? Named("HELICOPTER") : nullptr;
         Fixed(pose, CVector3D(-200, 900, -700),
               heli ? heli->position + CVector3D(100, -300, -100) : CVector3D(0, -500, 100));
         return true;
     }),
     4, 5, EBlend::Smooth, false, true},
    {ETimeLine::BuildingExplodes, 1, SHOT({
         Fixed(pose, CVector3D(-500, 1000, -700), CVector3D(0, 1500, 100));
         return true;
     }),
     0.75f, 0.5f, EBlend::Smooth, false, true},
    // TakeDickHeadOut, on Dickhead.
    {ETimeLine::TakeDickHeadOut, -1, SHOT({
         Fixed(pose, in.subject->position + CVector3D(50, 80, -80), in.subject->position);
         return true;
     }),
     2, 2, EBlend::Smooth, false, true},
    // ZombiesAppearInRoof.
    {ETimeLine::ZombiesAppearInRoof, 0, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-80, 150, -180),
               in.player->position + in.player->facing * 30.0f - CVector3D(0, 20, 0));
         return true;
     }),
     2, 2, EBlend::Smooth, false, true},
    {ETimeLine::ZombiesAppearInRoof, 1, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-60, 160, -190), CVector3D(300, -120, 10));
         return true;
     }),
     0.5f, 4, EBlend::Smooth, false, true},
    {ETimeLine::ZombiesAppearInRoof, 2, SHOT({
         // The shake piles up on the stored position frame after frame.
         pose.look = in.subject->position + in.subject->facing * 20.0f;
         pose.AimFrom(in.camera.position);
         pose.eye = in.camera.position + in.camera.shakeOffset;
         return true;
     }),
     0, 2, EBlend::DirectionOnly, false, false},
    {ETimeLine::ZombiesAppearInRoof, 3, SHOT({
         Fixed(pose, CVector3D(-70, 180, -180), CVector3D(-210, -30, -50));
         return true;
     }),
     0.2f, 0.2f, EBlend::Smooth, false, true},
    {ETimeLine::ZombiesAppearInRoof, 4, SHOT({
         Fixed(pose, CVector3D(-50, 120, 60), CVector3D(170, -100, 220));
         return true;
     }),
     2, 4, EBlend::Smooth, false, true},
    {ETimeLine::ZombiesAppearInRoof, 5, SHOT({
         Fixed(pose, CVector3D(40, 80, 120), CVector3D(170, -60, 250));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {ETimeLine::ZombiesAppearInRoof, 6, SHOT({
         Fixed(pose, CVector3D(-20, 80, -40), CVector3D(7, 30, 54));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {ETimeLine::ZombiesAppearInRoof, 7, SHOT({
         Fixed(pose, CVector3D(7, 30, 5), CVector3D(7, 30, 54));
         return true;
     }),
     4, 4, EBlend::Smooth, false, false},
    {ETimeLine::ZombiesAppearInRoof, 8, SHOT({
         Fixed(pose, CVector3D(0, 200, -500), CVector3D(0, -60, 300));
         return true;
     }),
     4, 2, EBlend::Smooth, false, false},
    // HelicopterHit (shot 0 has its own routine).
    {ETimeLine::HelicopterHit, 1, SHOT({
         pose.look = CVector3D(-20, 30, -138);
         pose.eye = pose.look + Normalized(CVector3D(100, 360, -488) - pose.look) * 200.0f;
         in.camera.positionRate = 1.0f;
         return true;
     }),
     5, 2, EBlend::Smooth, true, true},
    {ETimeLine::HelicopterHit, 2, SHOT({
         if (!in.player)
             return false;
         const CVector3D p = in.player->position;
         Fixed(pose, p + Normalized(CVector3D(-80, 260, -438) - p) * 200.0f, p);
         in.camera.positionRate = 1.0f;
         return true;
     }),
     5, 2, EBlend::Smooth, true, true},
    // ConvinceBrad.
    {ETimeLine::ConvinceBrad, 0, SHOT({
         Fixed(pose, CVector3D(180, 140, -120), CVector3D(135, -20, 40));
         SwayAfterAim(in, pose, 0.01f);
         return true;
     }),
     0.5f, 1, EBlend::Smooth, true, true},
    {ETimeLine::ConvinceBrad, 1, SHOT({
         Fixed(pose, CVector3D(250, 100, -80), CVector3D(350, -100, 100));
         return true;
     }),
     1, 1, EBlend::Smooth, true, true},
    {ETimeLine::ConvinceBrad, 2, SHOT({
         Fixed(pose, CVector3D(210, 120, -100), CVector3D(320, -100, 100));
         return true;
     }),
     2, 2, EBlend::Smooth, true, true},
    // KillBradZombie, while the flag is set.
    {ETimeLine::KillBradZombie, -1, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(50, 120, -40), CVector3D(100, 20, 20));
         return true;
     }),
     1, 1, EBlend::Smooth, false, true},
    // AgentsZombieAmbush.
    {ETimeLine::AgentsZombieAmbush, 1, SHOT({
         Fixed(pose, CVector3D(26, 120, -250), CVector3D(149, -20, -153));
         return true;
     }),
     3, 3, EBlend::Smooth, false, false},
    {ETimeLine::AgentsZombieAmbush, 2, SHOT({
         Fixed(pose, CVector3D(220, 150, -270), CVector3D(-80, -60, -136));
         return true;
     }),
     2, 5, EBlend::Smooth, false, false},
    {ETimeLine::AgentsZombieAmbush, 3, SHOT({
         CBaseEntity* z = Named("ZOMBIEAMBUSH");
         if (!z)
             return false;
         Fixed(pose, z->position + CVector3D(-60, 100, -80), z->position + z->facing * 5.0f);
         return true;
     }),
     5, 4, EBlend::Smooth, false, false},
    {ETimeLine::AgentsZombieAmbush, 4, SHOT({
         Fixed(pose, CVector3D(250, 80, -60), CVector3D(155, -10, -161));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {ETimeLine::AgentsZombieAmbush, 5, SHOT({
         Fixed(pose, CVector3D(0, 120, -250), CVector3D(180, -20, -153));
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {ETimeLine::AgentsZombieAmbush, 6, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(30, 100, -100),
               in.player->position + in.player->facing * 5.0f);
         return true;
     }),
     4, 4, EBlend::Smooth, false, false},
    // DickHeadEscapes.
    {ETimeLine::DickHeadEscapes, 1, SHOT({
         Fixed(pose, CVector3D(120, 120, -120), CVector3D(181, 0, -23));
         return true;
     }),
     1, 1, EBlend::Smooth, true, false},
    {ETimeLine::DickHeadEscapes, 2, SHOT({
         const float phase = Advance(in);
         Fixed(pose, CVector3D(120, 150, -130), CVector3D(250, -60, 112));
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye + CVector3D(1.25f * std::sin(phase), 0.5f * std::sin(phase),
                                         1.25f * std::cos(phase));
         return true;
     }),
     2, 2, EBlend::Smooth, true, false},
    // PickDynamite, on the subject.
    {ETimeLine::PickDynamite, -1, SHOT({
         pose.look = in.subject->position + CVector3D(0, 10, 0);
         pose.eye = pose.look + CVector3D(-120, 120, -80);
         return true;
     }),
     1, 1, EBlend::Smooth, false, true},
    // FirstAgent.
    {ETimeLine::FirstAgent, 2, SHOT({
         Fixed(pose, CVector3D(272, 170, -119), CVector3D(-47, -90, 114));
         return true;
     }),
     4, 4, EBlend::Smooth, false, false},
    {ETimeLine::FirstAgent, 3, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a || !in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(30, 120, 90),
               (a->position + in.player->position) * 0.5f);
         SwayBeforeAim(in, pose, 0.025f);
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {ETimeLine::FirstAgent, 5, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a || !in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(30, 120, 90),
               (a->position + in.player->position) * 0.5f);
         SwayBeforeAim(in, pose, 0.025f);
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {ETimeLine::FirstAgent, 4, SHOT({
         CBaseEntity* r = Named("ARNOLD_RIZADI");
         if (!r)
             return false;
         Fixed(pose, r->position + CVector3D(50, 100, -120), r->position + CVector3D(-40, -10, 10));
         SwayBeforeAim(in, pose, 0.025f);
         in.camera.positionRate = 1.0f;
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {ETimeLine::FirstAgent, 6, SHOT({
         Fixed(pose, CVector3D(200, 130, -80) + in.camera.shakeOffset, CVector3D(-7, -70, 54));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {ETimeLine::FirstAgent, 7, SHOT({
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
    {ETimeLine::FirstAgent, 8, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a)
             return false;
         Fixed(pose, a->position + CVector3D(30, 100, 100),
               a->position + a->facing * 40.0f + CVector3D(0, 20, 0));
         pose.eye.x += std::sin(Advance(in)) * pose.look.x * 0.025f;
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    // StealthTuto.
    {ETimeLine::StealthTuto, -1, SHOT({
         CBaseEntity* a = Named("MRAGENT1");
         if (!a || !in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(20, 90, 100),
               a->position + CVector3D(0, -60, 0));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    // ZombieFire.
    {ETimeLine::ZombieFire, 2, SHOT({
         Fixed(pose, CVector3D(200, 60, -30), CVector3D(250, -20, 56));
         return true;
     }),
     10, 10, EBlend::Smooth, false, false},
    {ETimeLine::ZombieFire, 3, SHOT({
         Fixed(pose, CVector3D(180, 100, -70), CVector3D(232, -10, 20));
         return true;
     }),
     5, 5, EBlend::Smooth, false, false},
    // BlockWindow (shot 5 is the follow camera's).
    {ETimeLine::BlockWindow, 1, SHOT({
         Fixed(pose, CVector3D(-245, 100, -400), CVector3D(-255, -30, -300));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {ETimeLine::BlockWindow, 2, SHOT({
         Fixed(pose, CVector3D(-200, 120, -480), CVector3D(-255, -20, -300));
         return true;
     }),
     3, 2, EBlend::Smooth, false, true},
    {ETimeLine::BlockWindow, 3, SHOT({
         if (!in.player)
             return false;
         const float phase = Advance(in);
         Fixed(pose, CVector3D(10.0f * std::sin(phase) - 220.0f, 160, -410),
               CVector3D(in.player->position.x - 40.0f, -200, -250));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {ETimeLine::BlockWindow, 4, SHOT({
         if (!in.player)
             return false;
         const float phase = Advance(in);
         Fixed(pose, CVector3D(10.0f * std::sin(phase) - 220.0f, 140, -410),
               CVector3D(in.player->position.x, -100, -250));
         return true;
     }),
     1, 1, EBlend::Smooth, false, true},
    // FinalStealth.
    {ETimeLine::FinalStealth, 1, SHOT({
         const float phase = Advance(in);
         Fixed(pose, CVector3D(30.0f - 5.0f * std::sin(phase), 120, 4.25f * std::cos(phase)),
               CVector3D(-100, -50, 170));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {ETimeLine::FinalStealth, 2, SHOT({
         if (!in.player)
             return false;
         const float phase = Advance(in);
         Fixed(pose, CVector3D(10.0f * std::sin(phase) - 100.0f, 160, -240),
               in.player->position + CVector3D(0, -60, 0));
         return true;
     }),
     4, 2, EBlend::Smooth, false, true},
    // AgentsArrive (shot 0 freezes the camera).
    {ETimeLine::AgentsArrive, 1, SHOT({
         const float phase = Advance(in);
         Fixed(pose, CVector3D(-50, 150, -520), CVector3D(-200, -200, 40));
         pose.AimFrom(pose.eye);
         pose.eye = pose.eye + CVector3D(1.25f * std::sin(phase), 0.5f * std::sin(phase),
                                         1.25f * std::cos(phase));
         return true;
     }),
     0, 0, EBlend::Cut, false, true},
    {ETimeLine::AgentsArrive, 2, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-70, 80, -80),
               in.player->position + CVector3D(0, 0, 40));
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    // Final.
    {ETimeLine::Final, 0, SHOT({
         Fixed(pose, CVector3D(-180, 120, 185), CVector3D(-60, -30, 300));
         SwayBeforeAim(in, pose, 0.005f);
         return true;
     }),
     0, 0, EBlend::Cut, false, false},
    {ETimeLine::Final, 1, SHOT({
         if (!in.player)
             return false;
         Fixed(pose, in.player->position + CVector3D(-60, 120, -70),
               in.player->position + CVector3D(20, 0, -10));
         return true;
     }),
     2, 2, EBlend::Smooth, true, false},
    {ETimeLine::Final, 2, SHOT({
         Fixed(pose, CVector3D(-300, 500, -400), CVector3D(0, -100, 0));
         return true;
     }),
     0.5f, 0.5f, EBlend::Smooth, true, false},
};

#undef SHOT

// How a sequence's number picks its shot.
enum class EShotKey
{
    Number,  // the shot number picks the row
    Flag,    // the row runs while the camera flag is set
    Always,  // the one row runs
    Special, // a routine of its own
};

struct STDispatch
{
    ETimeLine sequence;
    EShotKey key;
    bool otherNumbersFreeze; // a number without a shot leaves the camera alone
    int frozenNumbers[2];    // numbers that leave it alone (-1: none)
};

constexpr STDispatch DISPATCH[] = {
    {ETimeLine::ConvinceBrad, EShotKey::Number, true, {-1, -1}},
    {ETimeLine::ZombieFire, EShotKey::Number, false, {-1, -1}},
    {ETimeLine::FirstAgent, EShotKey::Number, false, {-1, -1}},
    {ETimeLine::StealthTuto, EShotKey::Always, false, {-1, -1}},
    {ETimeLine::PickDynamite, EShotKey::Always, false, {-1, -1}},
    {ETimeLine::Initial, EShotKey::Always, false, {-1, -1}},
    {ETimeLine::JumpToHelicopter, EShotKey::Special, false, {-1, -1}},
    {ETimeLine::HelicopterHit, EShotKey::Number, true, {-1, -1}},
    {ETimeLine::AgentsArrive, EShotKey::Number, false, {0, -1}},
    {ETimeLine::DickHeadEscapes, EShotKey::Number, false, {-1, -1}},
    {ETimeLine::Fred, EShotKey::Flag, false, {-1, -1}},
    {ETimeLine::BlockWindow, EShotKey::Number, false, {-1, -1}},
    {ETimeLine::FinalStealth, EShotKey::Number, false, {-1, -1}},
    {ETimeLine::AgentsZombieAmbush, EShotKey::Number, false, {-1, -1}},
    {ETimeLine::ZombiesAppearInRoof, EShotKey::Number, false, {-1, -1}},
    {ETimeLine::OrrinWarnsDick, EShotKey::Number, true, {5, 6}},
    {ETimeLine::ZombiesKillBrad, EShotKey::Special, false, {-1, -1}},
    {ETimeLine::KillBradZombie, EShotKey::Flag, false, {-1, -1}},
    {ETimeLine::BuildingExplodes, EShotKey::Number, true, {-1, -1}},
    {ETimeLine::HelicopterArnold, EShotKey::Special, false, {-1, -1}},
    {ETimeLine::TakeDickHeadOut, EShotKey::Always, false, {-1, -1}},
    {ETimeLine::Final, EShotKey::Number, true, {-1, -1}},
};

const STShotRow* FindRow(ETimeLine sequence, int shot)
{
    for (const STShotRow& row : SHOT_ROWS)
        if (row.sequence == sequence && row.shot == shot)
            return &row;
    return nullptr;
}

// BlockWindow's shot 6 is its shot 4.
int RowNumberOf(ETimeLine sequence, int number)
{
    return sequence == ETimeLine::BlockWindow && number == 6 ? 4 : number;
}

bool IsDickhead(const CBaseEntity* pEntity)
{
    return pEntity->typeName.GetText() && strcasecmp(pEntity->typeName.GetText(), "dickhead") == 0;
}
} // namespace

void CGameCamera::SendShotPose(const CVector3D& devicePosition, const CVector3D& storedPosition,
                               const CVector3D& viewDirection, bool directionFirst)
{
    position = storedPosition;
    direction = viewDirection;
    if (!deviceCamera)
        return;
    if (directionFirst)
        deviceCamera->SetDirection(&direction);
    deviceCamera->SetPosition(&devicePosition);
    if (!directionFirst)
        deviceCamera->SetDirection(&direction);
}

CVector3D CGameCamera::DevicePosition() const
{
    return deviceCamera ? *deviceCamera->GetPosition() : position;
}

CVector3D CGameCamera::DeviceDirection() const
{
    return deviceCamera ? *deviceCamera->GetDirection() : direction;
}

bool CGameCamera::UpdateScriptedShot(CBaseEntity* pSubject, float h)
{
    CTimeLine* pSequence = CTimeLineManager::GetInstance()->GetCurrent();
    if (!pSequence || !pSubject)
        return false;
    const STDispatch* pEntry = nullptr;
    for (const STDispatch& entry : DISPATCH)
        if (entry.sequence == pSequence->m_id)
            pEntry = &entry;
    if (!pEntry)
        return false;
    CBaseEntity* pPlayer = static_cast<CBaseEntity*>(CGameWorld::GetInstance()->player);
    STShotInput in{*this, pSubject, pPlayer, pSequence, h};

    const ETimeLine id = pSequence->m_id;
    const STShotRow* pRow = nullptr;
    switch (pEntry->key)
    {
    case EShotKey::Special:
        if (id == ETimeLine::JumpToHelicopter)
        {
            ShotJumpToHelicopter(pSubject, pPlayer, h);
            return true;
        }
        if (id == ETimeLine::HelicopterArnold)
        {
            ShotHelicopterArnold(pSubject, h);
            return true;
        }
        // ZombiesKillBrad frames anyone but the player.
        if (pSubject == pPlayer)
            return false;
        ShotZombiesKillBrad(pSubject, h);
        return true;
    case EShotKey::Flag:
        if (!pSequence->m_cameraFlag)
            return false;
        pRow = FindRow(id, -1);
        break;
    case EShotKey::Always:
        if (id == ETimeLine::TakeDickHeadOut && !IsDickhead(pSubject))
            return false;
        pRow = FindRow(id, -1);
        break;
    case EShotKey::Number:
    {
        const int number = pSequence->m_shotNumber;
        for (int frozen : pEntry->frozenNumbers)
            if (frozen >= 0 && number == frozen)
                return true;
        if (id == ETimeLine::HelicopterHit && number == 0)
        {
            ShotHelicopterHitArnold(pSubject, h);
            return true;
        }
        pRow = FindRow(id, RowNumberOf(id, number));
        if (!pRow)
            return pEntry->otherNumbersFreeze;
        break;
    }
    }
    if (!pRow)
        return false;

    STShotPose pose;
    if (!pRow->pose(in, pose))
        return true; // the anchor is missing: the camera stays where it is
    const CVector3D aimFrom = pose.aimFromSet ? pose.aimFrom : pose.eye;
    const CVector3D view = Normalized(pose.look - aimFrom);
    const CVector3D shake = pRow->shake ? shakeOffset : CVector3D(0.0f, 0.0f, 0.0f);
    const CVector3D fromPosition = pRow->stored ? position : DevicePosition();
    const CVector3D fromDirection = pRow->stored ? direction : DeviceDirection();
    CVector3D placed, aimed;
    switch (pRow->blend)
    {
    case EBlend::Cut:
        placed = pose.eye + shake;
        aimed = view;
        break;
    case EBlend::Smooth:
        placed = LerpVector(fromPosition, pose.eye, pRow->positionBlend * h) + shake;
        aimed = LerpVector(fromDirection, view, pRow->directionBlend * h);
        break;
    case EBlend::DirectionOnly:
        placed = pose.eye + shake;
        aimed = LerpVector(fromDirection, view, pRow->directionBlend * h);
        break;
    case EBlend::AimedAfter:
        placed = LerpVector(fromPosition, pose.eye, pRow->positionBlend * h) + shake;
        aimed = Normalized(
            LerpVector(fromDirection, Normalized(pose.look - placed), pRow->directionBlend * h));
        break;
    }
    SendShotPose(placed, placed, aimed, false);
    return true;
}

void CGameCamera::ShotHelicopterArnold(CBaseEntity* pSubject, float h)
{
    const CVector3D p = pSubject->position;
    CVector3D eye, look;
    if (pSubject->kind == EEntityKind::Helicopter)
    {
        CActionController* pActions = pSubject->actions;
        const bool bLandsOrRests = pActions && pActions->current &&
                                   (pActions->current == pActions->GetAction("land") ||
                                    pActions->current == pActions->GetAction("relax"));
        bool bShake = false;
        if (!bLandsOrRests)
        {
            eye = p + CVector3D(100, 370, -370);
            look = p + CVector3D(0, 0, -60);
            positionRate = 5.0f;
            auto* pHelicopter = dynamic_cast<CHelicopter*>(pSubject);
            if (pHelicopter && pHelicopter->approaching)
            {
                if (pHelicopter->approachCountdown > 2.0f)
                {
                    eye = p + CVector3D(100, 380, -600);
                    look = p + CVector3D(0, -140, -80);
                    positionRate = directionRate = 2.0f;
                    bShake = true;
                }
                else
                {
                    eye = p + CVector3D(80, 150, -200);
                    look = p + CVector3D(0, 0, 50);
                    positionRate = 2.0f;
                }
            }
            sequenceSwayPhase += 5.0f * h;
            eye.x += 10.0f * std::sin(sequenceSwayPhase);
        }
        else
        {
            eye = p + CVector3D(80, 150, -200);
            look = p + CVector3D(0, 0, 50);
            positionRate = 1.0f;
        }
        const bool bSmooth = smoothing && hasPreviousFrame && snapTime == 0.0f;
        if (snapTime >= 0.0f)
            snapTime = std::max(0.0f, snapTime - h);
        CVector3D placed = bSmooth ? LerpVector(DevicePosition(), eye, positionRate * h) : eye;
        if (bShake)
            placed = placed + shakeOffset;
        const CVector3D view = Normalized(look - placed);
        const CVector3D aimed =
            bSmooth ? LerpVector(DeviceDirection(), view, directionRate * h) : view;
        SendShotPose(placed, placed, aimed, false);
        return;
    }
    eye = p + CVector3D(50, 95, -120);
    look = p + CVector3D(-40, -10, 15);
    CBaseEntity* pZombie = Named("ZOMBIEHELI");
    if (pZombie && pZombie->health > 0.0f)
    {
        eye = p + CVector3D(20, 120, -130);
        look = (p + pZombie->position) * 0.5f;
    }
    positionRate = 0.8f;
    const CVector3D view = Normalized(look - eye);
    sequenceSwayPhase += h;
    eye = eye + look * (0.025f * std::sin(sequenceSwayPhase));
    const CVector3D placed = LerpVector(DevicePosition(), eye, positionRate * h) + shakeOffset;
    const CVector3D aimed = LerpVector(DeviceDirection(), view, directionRate * h);
    SendShotPose(placed, placed, aimed, false);
}

void CGameCamera::ShotHelicopterHitArnold(CBaseEntity* pSubject, float h)
{
    const CVector3D p = pSubject->position;
    const CVector3D eye0 = p + CVector3D(100, 350, -400);
    CVector3D look = p + CVector3D(0, 0, -50);
    CVector3D eye = eye0;
    positionRate = 4.0f;
    directionRate = 1.0f;
    CBaseEntity* pArnold = Named("ARNOLD_RIZADI");
    if (pArnold && pArnold == pSubject)
    {
        auto* pFlyer = dynamic_cast<CDuvidiRoride*>(pArnold);
        if (pFlyer && pFlyer->hangingHelicopter)
        {
            look = p + CVector3D(0, 60, -20);
            eye = look + Normalized(eye0 - look) * 200.0f;
            positionRate = 4.0f;
        }
        else if (pArnold->actions && pArnold->actions->IsPlayingLike("draw"))
        {
            look = p + CVector3D(-20, 20, -50);
            eye = look + Normalized(eye0 - look) * 200.0f;
            positionRate = 1.0f;
        }
        else
        {
            look = p + CVector3D(0, 20, -40);
            eye = look + Normalized(eye0 - look) * 150.0f;
            positionRate = 10.0f;
        }
    }
    const CVector3D placed = LerpVector(DevicePosition(), eye, positionRate * h) + shakeOffset;
    const CVector3D aimed =
        Normalized(LerpVector(DeviceDirection(), Normalized(look - placed), directionRate * h));
    SendShotPose(placed, placed, aimed, true);
}

void CGameCamera::ShotJumpToHelicopter(CBaseEntity* pSubject, CBaseEntity* pPlayer, float h)
{
    const CVector3D p = pSubject->position;
    CVector3D eye, look;
    if (pSubject == pPlayer)
    {
        pSubject->LocalToWorld(eye, CVector3D(-200, 20, 30));
        look = p + CVector3D(0, 30, 0);
        positionRate = 2.0f;
        directionRate = 3.0f;
    }
    else
    {
        eye = p + CVector3D(0, 150, -300);
        look = p + CVector3D(0, -150, 100);
    }
    const CVector3D placed = LerpVector(DevicePosition(), eye, positionRate * h);
    const CVector3D aimed =
        Normalized(LerpVector(DeviceDirection(), Normalized(look - placed), directionRate * h));
    SendShotPose(placed + shakeOffset, placed, aimed, false);
}

void CGameCamera::ShotZombiesKillBrad(CBaseEntity* pSubject, float h)
{
    const CVector3D p = pSubject->position;
    if (pSubject->kind != EEntityKind::Zombie)
    {
        CVector3D eye = p + CVector3D(120, 140, -60);
        const CVector3D look = p + CVector3D(-5, -5, -20);
        const CVector3D view = Normalized(look - eye);
        sequenceSwayPhase += h;
        eye = eye + look * (0.01f * std::sin(sequenceSwayPhase));
        SendShotPose(eye, eye, view, false);
        return;
    }
    const CVector3D look(200.0f + s_fBradDolly, -50.0f, 32.0f);
    const CVector3D eye(std::min(30.0f + s_fBradDolly, BRAD_DOLLY_MAX_EYE_X), 150.0f, -70.0f);
    s_fBradDolly += BRAD_DOLLY_SPEED * h;
    const CVector3D view = Normalized(look - eye);
    const CVector3D placed = LerpVector(DevicePosition(), eye, 2.0f * h) + shakeOffset;
    const CVector3D aimed = LerpVector(DeviceDirection(), view, 1.0f * h);
    SendShotPose(placed, placed, aimed, false);
}
