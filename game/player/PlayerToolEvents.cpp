/*
 * The player's tools on given frames of their animations: the extinguisher's foam, the
 * detonator, the lighter and the dynamite found, lit and thrown.
 */
#include "player/PlayerFrameEventKit.h"

#include "V7R/RenderValues.h"
#include "V7R/IModel.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "world/GameWorld.h"
#include "sound/SoundGroupManager.h"

using namespace PlayerEventKit;

namespace
{
// The extinguisher sprays until this charge: far below 0, so the foam never runs out.
constexpr float EXTINGUISHER_LOWEST_CHARGE = -10000000.0f;
// Taken from heldCharge once per spray, which is every fourth frame and not every frame.
constexpr float FOAM_PER_SPRAY = 0.1f;
constexpr float FOAM_LENGTH = 60.0f;
constexpr float DYNAMITE_THROW_DISTANCE = 60.0f;
} // namespace

// Works on frames divisible by 4 while spraying is set. Each path returns Next, so the event never
// stops the flow here.
EFrameFlow STPlayerFrameEvents::Extinguisher(CPlayer& self, const char*, int frame)
{
    if (frame % 4 != 0 || !self.spraying)
        return EFrameFlow::Next;
    const bool moving = self.currentSpeed > 0.0f;
    if (self.heldCharge > EXTINGUISHER_LOWEST_CHARGE)
    {
        // The nozzle point lies farther forward when he moves, 10 instead of 6; the foam then runs
        // FOAM_LENGTH along the rendered facing.
        const CVector3D p =
            self.BonePoint("right_hand", CVector3D(3.0f, 5.0f, moving ? 10.0f : 6.0f));
        CGameWorld::GetInstance()->SprayFoam(p, p + self.renderedFacing * FOAM_LENGTH, &self);
        self.heldCharge -= FOAM_PER_SPRAY;
    }
    else if (frame < 10)
    {
        const CVector3D q =
            self.BonePoint("right_hand", CVector3D(3.0f, 5.0f, moving ? 18.0f : 10.5f));
        const CVector3D rise(0.0f, 20.0f, 0.0f);
        Effect(q, EFFECT_SMOKE_WISP, 0.2f, &rise);
    }
    return EFrameFlow::Next;
}

// The visible mesh doubles as the mark that the detonator is already taken, so later frames
// neither look for the entity nor kill it again.
EFrameFlow STPlayerFrameEvents::TakeDetonator(CPlayer& self, const char*, int)
{
    if (!self.model || self.model->IsMeshVisible("detonator"))
        return EFrameFlow::Next;
    if (CBaseEntity* pDetonator = Find("DETONATOR"))
        pDetonator->Kill();
    ShowMesh(self.model, "detonator", true);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::TakeLighter(CPlayer& self, const char*, int)
{
    ShowMesh(self.model, "lighter", true);
    if (CBaseEntity* pLighter = Find("LIGHTER"))
        pLighter->Kill();
    return EFrameFlow::Next;
}

// Shared by both lighter animations, which differ only in the flame's offset and size. The sound
// plays at each call.
void STPlayerFrameEvents::LighterFlame(CPlayer& self, const CVector3D& offset, float scale)
{
    const CVector3D rise(0.0f, 0.5f, 0.0f);
    Effect(self.BonePoint("right_hand", offset), EFFECT_FLAME_WISP, scale, &rise);
    PlaySoundAt(&self, "lighter");
}

EFrameFlow STPlayerFrameEvents::PickedLighterFlame(CPlayer& self, const char*, int)
{
    LighterFlame(self, CVector3D(2.0f, 1.5f, 0.8f), 0.65f);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::DynamiteLighterFlame(CPlayer& self, const char*, int)
{
    LighterFlame(self, CVector3D(2.0f, 5.0f, 3.0f), 0.5f);
    return EFrameFlow::Next;
}

// The mesh is set on each frame, not just at the changes: shown up to 87, hidden from 88 on. Frame
// 46 adds the spoken line and frame 88 the throw.
EFrameFlow STPlayerFrameEvents::DynamiteInHand(CPlayer& self, const char*, int frame)
{
    if (frame == 46)
    {
        self.Say(CKvoString("Hey Brad, look!|A protein bar!"), CKvoString(""), nullptr, false, 0.0f,
                 0.0f);
        ShowMesh(self.model, "dynamite", true);
    }
    else if (frame == 88)
    {
        self.ThrowDynamite();
        ShowMesh(self.model, "dynamite", false);
    }
    else
        ShowMesh(self.model, "dynamite", frame < 88);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::LighterInHand(CPlayer& self, const char*, int frame)
{
    // Still visible on frame 100, hidden from 101.
    ShowMesh(self.model, "lighter", frame <= 100);
    return EFrameFlow::Next;
}

EFrameFlow STPlayerFrameEvents::DynamiteFound(CPlayer& self, const char*, int)
{
    self.Say(CKvoString("Mr. Dick had DYNAMITE|in the cupboard?!"), CKvoString(""), nullptr, false,
             0.0f, 0.0f);
    return EFrameFlow::Next;
}

// The dynamite changes hands by its meshes: shown on the player, hidden in the cupboard if that is
// found.
EFrameFlow STPlayerFrameEvents::DynamiteTaken(CPlayer& self, const char*, int)
{
    ShowMesh(self.model, "dynamite", true);
    if (CBaseEntity* pCupboard = Find("DICKCUPBOARD"))
        ShowMesh(pCupboard->model, "dynamite", false);
    return EFrameFlow::Next;
}

// The offset is added to the bone's translation before LocalToWorld, so it follows the player's
// own axes and not the turn of the bone.
CVector3D CPlayer::BonePoint(const char* bone, const CVector3D& offset)
{
    CVector3D world;
    LocalToWorld(world, BoneTranslation(model, bone) + offset);
    return world;
}

// Creates the dynamite at the left hand and sends it off along the heading.
void CPlayer::ThrowDynamite()
{
    const CVector3D hand = BonePoint("left_hand", CVector3D(0.0f, 0.0f, 0.0f));
    const CVector3D upright(0.0f, 0.0f, 0.0f);
    CBaseEntity* pEntity = CGameWorld::GetInstance()->CreateEntity(
        "dynamite", &hand, &upright, CGameWorld::GetInstance()->currentScenario);
    auto* pDynamite = dynamic_cast<CBezierEntity*>(pEntity);
    if (!pEntity)
        return;
    // Named before the type check, so an entity that is no CBezierEntity still gets the name but
    // does not fly.
    pEntity->name = "DYNAMITE";
    if (!pDynamite)
        return;
    const CVector3D ahead = position + heading * DYNAMITE_THROW_DISTANCE;
    // The target lies at height 0 whatever the player's height: from (10, 5, 20) with heading (0,
    // 0, 1) it is (10, 0, 80). It is set before Launch so that the flight starts with it.
    pDynamite->flightTarget = CVector3D(ahead.x, 0.0f, ahead.z);
    pDynamite->Launch();
}
