// The player's leap at Arnold, who hangs from the leg of the leaving helicopter: the flight to
// the hold point under his feet, and the hanging on that makes the helicopter carry both away.
#include "player/Player.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "props/Vehicles.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"
#include "entities/ModelBones.h"

namespace
{
constexpr const char* ARNOLD_NAME = "ARNOLD_RIZADI";
constexpr const char* HELICOPTER_NAME = "HELICOPTER";
// The hands close this far under the middle of his feet, a little behind them.
const CVector3D HOLD_BELOW_FEET(0.0f, 9.0f, 5.0f);
// The leap flies from this frame of "jumptoarnoldinit" on; past the last one it loops back to
// frame 16 until he holds on.
constexpr int LEAP_FIRST_FRAME = 9;
constexpr int LEAP_LAST_FRAME = 18;
constexpr float LEAP_LOOP_BACK_SECONDS = 0.53333f;
constexpr float LEAP_RATE = 10.0f;
// Closer than this (squared) to where he was, the flight has reached the hold point.
constexpr float HOLD_REACHED_SQUARED = 1.0f;

void Play(CBaseEntity& entity, const char* pszAction)
{
    if (CAction* pAction = entity.actions ? entity.actions->GetAction(pszAction) : nullptr)
        entity.actions->SetAction(pAction);
}
} // namespace

CVector3D CPlayer::GetHoldPoint(CBaseEntity* pCharacter)
{
    if (!pCharacter)
        return position;
    const CVector3D feet = (BoneModelPoint(pCharacter->model, "right_foot") +
                            BoneModelPoint(pCharacter->model, "left_shoe")) *
                           0.5f;
    CVector3D hold;
    pCharacter->LocalToWorld(hold, feet - HOLD_BELOW_FEET);
    return hold;
}

bool CPlayer::TryJumpToHelicopter()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CBaseEntity* pArnold = pWorld->FindEntity(ARNOLD_NAME, false);
    auto* pHelicopter = dynamic_cast<CHelicopter*>(pWorld->FindEntity(HELICOPTER_NAME, true));
    if (!pArnold || !pHelicopter)
        return false;
    pHelicopter->state = CHelicopter::STATE_PLAYER_JUMPED;
    const CVector3D hold = GetHoldPoint(pArnold);
    CVector3D toHold = hold - renderedPosition;
    toHold.Normalize();
    SetDirection(toHold);
    UpdateModelRotation();
    if (!actions || !actions->current)
        return false;
    const int frame = actions->GetFrame();
    if (frame < LEAP_FIRST_FRAME)
        return false;
    const CVector3D at = LerpVector(position, hold, frameTime * LEAP_RATE);
    if ((at - position).GetSqrMagnitude() <= HOLD_REACHED_SQUARED)
    {
        heliJumpTarget = pArnold;
        Play(*pArnold, "helifallwithorrin");
    }
    else if (frame > LEAP_LAST_FRAME)
        actions->current->elapsed = LEAP_LOOP_BACK_SECONDS;
    Play(*pHelicopter, "mountorrin");
    pHelicopter->FlyAway();
    SetPositionNow(at);
    return true;
}
