// Arnold on the helicopter: his seat on the ledge or the leg, taken from the helicopter's bones
// and turned with it; the jumps out and back in; and the events on the frames of his actions
// (the revolver and the detonator in his hand, the landing beside the helicopter, the pull up
// to the ledge, the shot that kills a zombie in the roof battle).
#include "ai/workers/Pawn.h"
#include "story/cast/Arnold.h"
#include "ai/zombies/Zombie.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/FrameEvents.h"
#include "floor/Scenario.h"
#include "props/Vehicles.h"
#include "shared/KvoDList.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "story/kit/SequenceKit.h"
#include "entities/ModelBones.h"

#include <algorithm>

namespace
{
constexpr const char* HELICOPTER_NAME = "HELICOPTER";
constexpr const char* LEDGE_BONE = "heliledge";
constexpr const char* LEG_BONE = "helileg";
// Where he sits or hangs, from the bones in the helicopter's model space.
const CVector3D HANGING_OFFSET(2.0f, 7.0f, 0.0f);
const CVector3D SLIDING_TO_OFFSET(5.0f, 7.0f, 0.0f);
const CVector3D LEDGE_OFFSET(8.0f, 0.0f, 0.0f);
const CVector3D LEDGE_TURNED_OFFSET(12.0f, 0.0f, 0.0f);
// Hanging and after the jump in he sits turned a quarter round.
constexpr float TURNED_YAW = 1.57f;
// The jumps: out he lands this far ahead; in he is pulled to the ledge at this smoothing.
constexpr float JUMP_OUT_DISTANCE = 16.0f;
constexpr float LANDED_SMOOTHING = 10.0f;
constexpr float PULL_IN_SMOOTHING = 6.0f;
// The revolver's shot: the muzzle in his model space, the view it kills a zombie in.
const CVector3D MUZZLE(0.0f, 15.0f, 25.0f);
constexpr float MUZZLE_FLASH_SCALE = 0.5f;
constexpr float SHOT_VIEW_ANGLE = 0.78f;
constexpr float SHOT_RANGE = 100.0f;

using namespace FrameRowWords;

bool IsCurrent(const CBaseEntity& entity, const char* pszName)
{
    return entity.actions && entity.actions->current && entity.actions->current->name == pszName;
}

void ShowMesh(CBaseEntity& self, const char* pszMesh, bool bVisible)
{
    if (self.model)
        self.model->SetMeshVisible(pszMesh, bVisible);
}
} // namespace

// The handlers of his rows.
struct STArnoldFrameEvents
{
    static EFrameFlow ShowRevolver(CDuvidiRoride& self, const char*, int)
    {
        ShowMesh(self, "revolver", true);
        return EFrameFlow::Next;
    }
    static EFrameFlow HideRevolver(CDuvidiRoride& self, const char*, int)
    {
        ShowMesh(self, "revolver", false);
        return EFrameFlow::Next;
    }
    static EFrameFlow ShowDetonator(CDuvidiRoride& self, const char*, int)
    {
        ShowMesh(self, "detonator", true);
        return EFrameFlow::Next;
    }
    static EFrameFlow HideDetonator(CDuvidiRoride& self, const char*, int)
    {
        ShowMesh(self, "detonator", false);
        return EFrameFlow::Next;
    }

    // He lands beside the helicopter, on the floor's height.
    static EFrameFlow LandBeside(CDuvidiRoride& self, const char*, int)
    {
        CVector3D landed = self.renderedPosition + self.facing * JUMP_OUT_DISTANCE;
        landed.y = self.heightOffset;
        self.positionSpeed = LANDED_SMOOTHING;
        self.SetPosition(landed);
        return EFrameFlow::Next;
    }

    static EFrameFlow PullToLedge(CDuvidiRoride& self, const char*, int)
    {
        CBaseEntity* pHelicopter = CGameWorld::GetInstance()->FindEntity(HELICOPTER_NAME, true);
        if (!pHelicopter)
            return EFrameFlow::Next;
        CVector3D ledge;
        pHelicopter->LocalToWorld(ledge, BoneModelPoint(pHelicopter->model, LEDGE_BONE));
        self.positionSpeed = PULL_IN_SMOOTHING;
        self.SetPosition(ledge);
        return EFrameFlow::Next;
    }

    static EFrameFlow Shoot(CDuvidiRoride& self, const char*, int)
    {
        CVector3D muzzle;
        self.LocalToWorld(muzzle, MUZZLE);
        CGameWorld* pWorld = CGameWorld::GetInstance();
        pWorld->SpawnEffect(muzzle, EFFECT_FIREBALL_SMALL_BRIGHT, MUZZLE_FLASH_SCALE, nullptr,
                            nullptr, nullptr);
        if (!StorySetting(EStorySetting::ArnoldShootsZombies))
            return EFrameFlow::Next;
        CScenario* pFloor = self.floor ? self.floor : pWorld->currentScenario;
        if (!pFloor)
            return EFrameFlow::Next;
        CKvoDList<CBaseEntity*> seen;
        pFloor->CollectEntitiesInView(&self, CScenario::FILTER_ZOMBIES, seen, true, true,
                                      SHOT_VIEW_ANGLE, SHOT_RANGE);
        if (seen.GetHead())
            if (auto* pZombie = dynamic_cast<CZombie*>(seen.GetHead()->value))
                CZombie::KillWithImpact(pZombie, self.position);
        return EFrameFlow::Next;
    }

    static EFrameFlow JumpOutEnded(CDuvidiRoride& self, const char*, const char*)
    {
        self.positionSpeed = LANDED_SMOOTHING;
        return EFrameFlow::Next;
    }

    // Back on board, the helicopter takes off with him.
    static EFrameFlow JumpInEnded(CDuvidiRoride& self, const char*, const char*)
    {
        self.hangingHelicopter = SequenceKit::Helicopter(true);
        if (self.hangingHelicopter && self.hangingHelicopter->actions)
            if (CAction* pTakeOff = self.hangingHelicopter->actions->GetAction("takeoff"))
                self.hangingHelicopter->actions->SetAction(pTakeOff);
        return EFrameFlow::Next;
    }
};

namespace
{
using A = STArnoldFrameEvents;

const STFrameEventRow<CDuvidiRoride> ARNOLD_FRAME_ROWS[] = {
    {1, WHOLE, "helifallinit", 4, 4, SOUND_GROUP_CLOTHES},
    {2, WHOLE, "helifallinit", 14, 14, SOUND_GROUP_METAL_HIT},
    {3, WHOLE, "drawinit", 20, END, -1, nullptr, {}, &A::ShowRevolver},
    {3, WHOLE, "drawend", 13, END, -1, nullptr, {}, &A::HideRevolver},
    {4, WHOLE, "shutdowninit", 21, END, -1, nullptr, {}, &A::ShowDetonator},
    {4, WHOLE, "shutdownend", 21, END, -1, nullptr, {}, &A::HideDetonator},
    {5, WHOLE, "jumpout", 13, 13, SOUND_GROUP_CLOTHES, nullptr, {}, &A::LandBeside},
    {6, WHOLE, "jumpin", 6, END, -1, nullptr, {}, &A::PullToLedge},
    {7, WHOLE, "shoot", 5, 5, -1, "arnoldshot", {}, &A::Shoot},
};

const STActionChangeRow<CDuvidiRoride> ARNOLD_CHANGE_ROWS[] = {
    {1, OLD, WHOLE, "jumpout", -1, &A::JumpOutEnded},
    {2, OLD, WHOLE, "jumpin", -1, &A::JumpInEnded},
};
} // namespace

void CDuvidiRoride::OnActionFrame(const char* pszAction, int nFrame)
{
    CPawn::OnActionFrame(pszAction, nFrame);
    CallFrameEvents(ARNOLD_FRAME_ROWS, *this, pszAction, nFrame);
}

void CDuvidiRoride::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    CPawn::OnActionChanged(pszOldAction, pszNewAction);
    CallActionChangeEvents(ARNOLD_CHANGE_ROWS, *this, pszOldAction, pszNewAction);
}

void CDuvidiRoride::JumpOutOfHelicopter()
{
    FaceDirection(CVector3D(1.0f, 0.0f, 0.0f));
    hangingHelicopter = nullptr;
    positionSpeed = 0.0f;
    if (CAction* pJump = actions ? actions->GetAction("jumpout") : nullptr)
        actions->SetAction(pJump);
}

void CDuvidiRoride::JumpIntoHelicopter()
{
    FaceDirection(CVector3D(-1.0f, 0.0f, 0.0f));
    hangingHelicopter = nullptr;
    positionSpeed = 0.0f;
    if (CAction* pJump = actions ? actions->GetAction("jumpin") : nullptr)
        actions->SetAction(pJump);
}

CHelicopter* CDuvidiRoride::Helicopter()
{
    if (!hangingHelicopter)
        return nullptr;
    // The link is a plain pointer: once the helicopter has gone (crashed, or the floor left)
    // he is no longer on board, and the pointer is never followed again.
    CBaseEntity* pNamed = CGameWorld::GetInstance()->FindEntity(HELICOPTER_NAME, true);
    if (pNamed != hangingHelicopter || pNamed->killed)
        hangingHelicopter = nullptr;
    return hangingHelicopter;
}

CVector3D CDuvidiRoride::SeatPoint(CHelicopter* pHelicopter)
{
    const CVector3D ledge = BoneModelPoint(pHelicopter->model, LEDGE_BONE);
    const CVector3D leg = BoneModelPoint(pHelicopter->model, LEG_BONE);
    CVector3D local;
    if (IsCurrent(*this, "helifall") || IsCurrent(*this, "helifallwithorrin"))
    {
        local = leg + HANGING_OFFSET;
        ShowMesh(*this, "revolver", false);
    }
    else if (IsCurrent(*this, "helifallinit"))
    {
        // He slides down to the leg in the first half of the animation.
        const int count = actions->GetFrameCount();
        const float t =
            count > 0 ? std::clamp(2.0f * float(actions->GetFrame()) / float(count), 0.0f, 1.0f)
                      : 1.0f;
        local = LerpVector(ledge, leg + SLIDING_TO_OFFSET, t);
    }
    else
        local = ledge + (IsCurrent(*this, "helirelax2") ? LEDGE_TURNED_OFFSET : LEDGE_OFFSET);
    CVector3D world;
    pHelicopter->LocalToWorld(world, local);
    return world;
}

void CDuvidiRoride::UpdateModelPosition()
{
    if (!IsTalking())
        SetSkin(0);
    CHelicopter* pHelicopter = Helicopter();
    if (!pHelicopter)
    {
        CPawn::UpdateModelPosition();
        return;
    }
    const CVector3D seat = SeatPoint(pHelicopter);
    if (IsCurrent(*this, "jumpin"))
    {
        SetPosition(seat);
        CPawn::UpdateModelPosition();
    }
    else
        SetPositionNow(seat);
}

void CDuvidiRoride::UpdateModelRotation()
{
    CHelicopter* pHelicopter = Helicopter();
    if (!pHelicopter)
    {
        CPawn::UpdateModelRotation();
        return;
    }
    const bool turned =
        (actions && actions->IsPlayingLike("helifall")) || IsCurrent(*this, "helirelax2");
    SetRotationNow(CVector3D(0.0f, turned ? TURNED_YAW : 0.0f, 0.0f));
    if (!model || !pHelicopter->model)
        return;
    const CMatrix4x4* pCarrier = pHelicopter->model->GetWorldMatrix();
    if (!pCarrier)
        return;
    // His own frame: at his rendered place, turned by his rendered rotation, as the model
    // builds it.
    CMatrix4x4 y, x, z;
    y.RotaY(renderedRotation.y);
    x.RotaX(renderedRotation.x);
    z.RotaZ(renderedRotation.z);
    CMatrix4x4 own = y * x * z;
    own.SetTranslation(renderedPosition, false);
    const CVector3D angles = (*pCarrier * own).GetEulerAngles();
    model->SetRotation(&angles);
}
