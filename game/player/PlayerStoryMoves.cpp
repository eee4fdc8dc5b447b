/*
 * The player's scripted moves on given frames of their animations: the jump to the roof, over
 * the fence onto the ledge, up the ladder, the jump to the helicopter, and the leg placed in
 * the window.
 */
#include "player/PlayerFrameEventKit.h"

#include "V7R/RenderValues.h"
#include "sound/SoundGroups.h"
#include "entities/ActionController.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/Rail.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "sound/SoundGroupManager.h"

#include <cmath>

using namespace PlayerEventKit;

namespace
{
// The roof jump and the fence jump happen at fixed places of their floors.
constexpr float ROOF_JUMP_Z_EARLY = -320.0f;
constexpr float ROOF_JUMP_Z_LATE = -300.0f;
constexpr float ROOF_JUMP_Z_LAND = -275.0f;
constexpr float ROOF_JUMP_LOWEST = 10.0f;
constexpr float ROOF_JUMP_SINK_SPEED = 240.0f;
constexpr float FENCE_X = -255.0f;
constexpr float FENCE_Z_START = -305.0f;
constexpr float FENCE_Z_TOP = -320.0f;
constexpr float FENCE_Z_LAND = -334.0f;
constexpr float FENCE_HEIGHT = 20.0f;
constexpr float LADDER_TOP = 50.0f;
constexpr float LADDER_STEP = 4.0f;
} // namespace

// The run-up of the roof jump: held on its line, sinking to the ledge.
EFrameFlow STPlayerFrameEvents::RoofRunUp(CPlayer& self, const char*, int frame)
{
    if (frame < 30)
        self.position.z = ROOF_JUMP_Z_EARLY;
    else
    {
        self.position.z = ROOF_JUMP_Z_LATE;
        self.position.y =
            std::max(ROOF_JUMP_LOWEST, self.position.y - ROOF_JUMP_SINK_SPEED * self.frameTime);
    }
    if (frame == 49)
        Effect(self.renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_BLOOD, 1.0f);
    self.SetPosition(self.position);
    self.heading = CVector3D(0.0f, 0.0f, 1.0f);
    self.SetDirection(self.heading);
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::RoofLanding(CPlayer& self, const char*, int frame)
{
    self.position.z = ROOF_JUMP_Z_LAND;
    self.SetPosition(self.position);
    if (frame == 78)
    {
        Effect(self.renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_BLOOD, 1.0f);
        self.ShakeCamera(3.0f, 0.25f);
    }
    if (frame == 109)
        self.Say(CKvoString(" Ouch! "), CKvoString(""), nullptr, false, 0.0f, 0.0f);
    return EFrameFlow::Stop;
}

// Over the fence: up, then down on the far side.
EFrameFlow STPlayerFrameEvents::FenceClimb(CPlayer& self, const char*, int frame)
{
    self.position.x = FENCE_X;
    if (frame < 25)
    {
        self.position.z = frame <= 15 ? FENCE_Z_START : FENCE_Z_TOP;
        if (frame >= 11)
            self.position.y = FENCE_HEIGHT;
    }
    else
        self.position.z = FENCE_Z_LAND;
    self.SetPosition(self.position);
    self.heading = CVector3D(0.0f, 0.0f, -1.0f);
    self.SetDirection(self.heading);
    return EFrameFlow::Stop;
}

// Over the fence onto the ledge: the player stands where his feet came down.
EFrameFlow STPlayerFrameEvents::FenceLanded(CPlayer& self, const char*, const char*)
{
    CVector3D feet =
        (BoneTranslation(self.model, "right_foot") + BoneTranslation(self.model, "left_shoe")) *
        0.5f;
    feet.y = 0.0f;
    CVector3D landed;
    self.LocalToWorld(landed, feet);
    self.SetPositionNow(landed);
    if (self.actions)
        self.actions->Update(self.frameTime);
    ShowFists(self.model, true);
    if (auto* pLogo = dynamic_cast<CDynamicCollisionEntity*>(Find("KVOLOGO")))
        if (pLogo->rails.GetHead())
            self.SetCover(pLogo->rails.GetHead()->value);
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::FenceStarted(CPlayer& self, const char*, const char*)
{
    self.onLedge = true;
    ShowFists(self.model, false);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::ClimbLadder(CPlayer& self, const char*, int frame)
{
    if (frame % 6 != 0)
        return EFrameFlow::Next;
    if (self.position.y < LADDER_TOP)
        self.SetPosition(self.position + CVector3D(0.0f, LADDER_STEP, 0.0f));
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::JumpEffort(CPlayer& self, const char*, const char*)
{
    PlayGroupAt(SOUND_GROUP_ORRIN_EFFORT, &self);
    PlayGroupAt(SOUND_GROUP_CLOTHES, &self);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::JumpCry(CPlayer& self, const char*, const char*)
{
    self.Say(CKvoString("Aaaaaaaaaaah!"), CKvoString(""), nullptr, false, 0.0f, 0.0f);
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::JumpToHelicopter(CPlayer&, const char*, const char*)
{
    CTimeLineManager::GetInstance()->Play(ETimeLine::JumpToHelicopter);
    return EFrameFlow::Stop;
}

EFrameFlow STPlayerFrameEvents::PlaceLeg(CPlayer& self, const char*, int)
{
    self.PlaceLegOnWindow();
    return EFrameFlow::Stop;
}
