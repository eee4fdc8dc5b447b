/*
 * The security agent's body: construction and set-up with its controller and gun, its gaits
 * with the run's stopping frames, the head that looks about on patrol, the van's scripted curve,
 * the seat on the helicopter's ledge, doors it breaks, its look and its activation.
 */
#include "ai/agents/AIAgent.h"
#include "ai/agents/Agent.h"
#include "ai/workers/Pawn.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "props/Building.h"
#include "shared/Functor.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <cmath>
#include <cstdio>

namespace
{
// Run frames at which a stop ends the run on the right or on the left foot; in between the
// agent keeps running until the next listed frame.
constexpr int RUN_END_RIGHT_FIRST = 9;
constexpr int RUN_END_RIGHT_LAST = 16;
constexpr int RUN_END_LEFT_LAST = 4;
constexpr int RUN_END_LEFT_AGAIN_FIRST = 21;
constexpr int RUN_END_LEFT_AGAIN_LAST = 24;
constexpr int RUN_TO_WALK_FIRST = 9;
constexpr int RUN_TO_WALK_LAST = 11;
constexpr int WALK_STOP_BEFORE = 7;
constexpr int WALK_STOP_AFTER = 21;
// The patrol head picks a new yaw this often and turns toward it at this rate per second.
constexpr float LOOK_AROUND_SECONDS = 0.75f;
constexpr float HEAD_TURN_RATE = 5.0f;
constexpr int LOOK_AROUND_CHOICES = 3;
constexpr float LOOK_AROUND_YAWS[LOOK_AROUND_CHOICES] = {0.0f, 1.0f, -1.0f};
// The helicopter scenes' first agent sits here whatever the scene wrote.
constexpr const char* FIRST_LEDGE_AGENT = "AGENTHELI1";
const CVector3D FIRST_LEDGE_OFFSET(10.0f, -6.0f, -15.0f);
constexpr const char* LEDGE_BONE = "heliledge";
// A door is smashed toward this point of its model space.
const CVector3D DOOR_BREAK_AIM(40.0f, 0.0f, 0.0f);
constexpr int EYEBROW_LOOKS = 3;
constexpr float BLINK_SECONDS = 0.2f;

const char* CurrentName(const CActionController* pActions)
{
    return pActions && pActions->current ? TextOf(pActions->current->name) : "";
}

float Clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

} // namespace

CAgent::CAgent()
{
    SetStartValues(EEntityKind::Agent, START_HEALTH, MOVE_SPEED, RADIUS);
}

CAgent::~CAgent()
{
    delete pathEndCallback;
}

void CAgent::Init(const char* pszTypeName)
{
    // The character's set-up makes the model, the speech bubble, the blink material and the
    // agent's actions, and puts the shared materials (the "zombiedick" one on "dickhead") on
    // the item meshes; the worker's random look and name are not for agents.
    CCharacterEntity::Init(pszTypeName);
    GiveController<CAIAgent>(*this, CTile::AGENT_MASK);
    SetHeldItem(CKvoString(""));
    if (model)
    {
        model->SetMeshVisible("gun", true);
        model->SetMeshVisible("dickhead", false);
    }
}

bool CAgent::IsArmed()
{
    return model && model->IsMeshVisible("gun");
}

void CAgent::UpdateLocomotion()
{
    if (!actions)
        return;
    actions->defaultName = "relax";
    const CAction* pCurrent = actions->current;
    const char* pszCurrent = CurrentName(actions);
    const int frame = pCurrent ? actions->GetFrame() : 0;
    if (moveInput.GetSqrMagnitude() > 0.0f)
    {
        if (gait == GAIT_WALK)
        {
            if (SameText(pszCurrent, "relax"))
                actions->PlayAction("walkinit", false);
            else if (SameText(pszCurrent, "run") && frame >= RUN_TO_WALK_FIRST &&
                     frame <= RUN_TO_WALK_LAST)
                actions->PlayAction("walk", false);
        }
        else if (!Contains(pszCurrent, "run"))
            actions->PlayAction("runinit", false);
        return;
    }
    if (!pCurrent)
    {
        actions->PlayAction("runendleft", false);
        return;
    }
    if (SameText(pszCurrent, "run"))
    {
        if (frame >= RUN_END_RIGHT_FIRST && frame <= RUN_END_RIGHT_LAST)
            actions->PlayAction("runendright", false);
        else if (frame <= RUN_END_LEFT_LAST ||
                 (frame >= RUN_END_LEFT_AGAIN_FIRST && frame <= RUN_END_LEFT_AGAIN_LAST))
            actions->PlayAction("runendleft", false);
        return;
    }
    if (SameText(pszCurrent, "walk") && (frame < WALK_STOP_BEFORE || frame > WALK_STOP_AFTER))
        actions->PlayAction("walkend", false);
}

void CAgent::UpdateHeadLook()
{
    const char* pszCurrent = CurrentName(actions);
    const float t = Clamp01(frameTime * HEAD_TURN_RATE);
    const bool patrolling = ai && ai->IsBehaviour(EBehaviourType::AgentPatrol);
    if (patrolling && (Contains(pszCurrent, "walk") || SameText(pszCurrent, "relax")))
    {
        lookAroundOn = true;
        lookAroundTimer += frameTime;
        if (lookAroundTimer > LOOK_AROUND_SECONDS)
        {
            lookAroundTarget = LOOK_AROUND_YAWS[KvoRand() % LOOK_AROUND_CHOICES];
            lookAroundTimer = 0.0f;
        }
        neckYaw = Lerp(neckYaw, lookAroundTarget, t);
        if (std::isnan(lookAroundTarget))
            lookAroundTarget = 0.0f;
        if (std::isnan(neckYaw))
            neckYaw = 0.0f;
        const CVector3D neck(0.0f, neckYaw, 0.0f);
        if (model)
            model->SetBoneRotation("neck", &neck);
        return;
    }
    if (lookAroundOn)
    {
        lookAroundOn = false;
        neckYaw = 0.0f;
    }
    if (!SameText(pszCurrent, "run"))
    {
        CPawn::UpdateHeadLook();
        return;
    }
    neckYaw = (1.0f - t) * neckYaw;
    const CVector3D neck(0.0f, neckYaw, 0.0f);
    if (model)
        model->SetBoneRotation("neck", &neck);
}

void CAgent::UpdateMovement()
{
    if (pathActive)
    {
        gait = GAIT_RUN;
        pathProgress += pathSpeed * frameTime;
        if (pathProgress > 1.0f)
            pathProgress = 1.0f;
        const CVector3D point =
            CubicBezier(pathPoint0, pathPoint1, pathPoint2, pathPoint3, pathProgress);
        // The look-ahead steps the curve by the frame time itself, past the end if need be.
        const CVector3D ahead =
            CubicBezier(pathPoint0, pathPoint1, pathPoint2, pathPoint3, pathProgress + frameTime);
        moveInput = FlatUnit(ahead - point);
        SetPosition(point);
        if (pathProgress == 1.0f)
        {
            // Taken off first: the callback may give the agent a new path.
            IFunctor* pCallback = pathEndCallback;
            pathEndCallback = nullptr;
            moveInput = CVector3D(0.0f, 0.0f, 0.0f);
            pathActive = false;
            if (pCallback)
                pCallback->Invoke();
            delete pCallback;
        }
    }
    CPawn::UpdateMovement();
}

void CAgent::UpdateModelPosition()
{
    if (!ledgeHelicopter)
    {
        CPawn::UpdateModelPosition();
        return;
    }
    if (name == FIRST_LEDGE_AGENT)
        ledgeOffset = FIRST_LEDGE_OFFSET;
    CMatrix4x4 bone;
    bone.Identity();
    if (ledgeHelicopter->model)
        ledgeHelicopter->model->GetBoneMatrix(&bone, LEDGE_BONE);
    CVector3D seat;
    ledgeHelicopter->LocalToWorld(seat, bone.GetTranslation() + ledgeOffset);
    SetPositionNow(seat);
    SetRotationNow(CVector3D(0.0f, ledgeYaw, 0.0f));
}

void CAgent::UpdateModelRotation()
{
    if (!ledgeHelicopter)
    {
        CPawn::UpdateModelRotation();
        return;
    }
    const CMatrix4x4* pCarrier =
        ledgeHelicopter->model ? ledgeHelicopter->model->GetWorldMatrix() : nullptr;
    if (!model || !pCarrier)
        return;
    CMatrix4x4 own;
    own.Rota(renderedRotation);
    own.SetTranslation(renderedPosition, false);
    // The agent sways with the helicopter.
    CVector3D angles = (*pCarrier * own).GetEulerAngles();
    model->SetRotation(&angles);
}

void CAgent::OnBlockedByDoor(CBaseEntity* pDoor)
{
    if (!pDoor || (syncedAction && syncedAction->active))
        return;
    const char* pszCurrent = CurrentName(actions);
    if (actions && (Contains(pszCurrent, "run") || Contains(pszCurrent, "walk") ||
                    SameText(pszCurrent, "relax")))
        actions->SetAction(actions->GetAction("breakdoor"));
    targetName = pDoor->name;
    CVector3D aim;
    pDoor->LocalToWorld(aim, DOOR_BREAK_AIM);
    const CVector3D toward = FlatUnit(aim - position);
    moveInput = toward;
    SetDirection(toward);
}

bool CAgent::UsesTileNavigation()
{
    if (pathActive || ledgeHelicopter)
        return false;
    return !StorySetting(EStorySetting::AgentsOffTheTiles);
}

void CAgent::Activate()
{
    AddToScene();
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    LeaveTiles();
    delete syncedAction;
    syncedAction = new CSyncedAction(name.GetText());
    if (!ai)
        return;
    if (StorySetting(EStorySetting::AgentsStandIdle))
        ai->SetBehaviour(EBehaviourType::None);
    else if (!ai->IsBehaviour(EBehaviourType::AgentPatrol))
        ai->Wander(GAIT_WALK);
}

void CAgent::Deactivate()
{
    RemoveFromScene();
    if (ai)
        ai->ClearPath();
}

void CAgent::PickRandomEyebrows()
{
    SetEyebrows(KvoRand() % EYEBROW_LOOKS);
}

void CAgent::SetFaceExpression(int nExpression)
{
    SetSkin(nExpression);
    SetEyebrows(nExpression);
}

void CAgent::SetEyebrows(int nState)
{
    char mesh[16];
    for (int i = 0; i < EYEBROW_LOOKS; ++i)
    {
        std::snprintf(mesh, sizeof(mesh), "eyebrows%i", i);
        if (model)
            model->SetMeshVisible(mesh, false);
    }
    eyebrows = nState;
    std::snprintf(mesh, sizeof(mesh), "eyebrows%i", nState);
    if (model)
        model->SetMeshVisible(mesh, true);
}

void CAgent::Blink()
{
    if (!model)
        return;
    model->SetMeshMaterial(blinkMaterial, "eyeL", BLINK_SECONDS);
    model->SetMeshMaterial(blinkMaterial, "eyeR", BLINK_SECONDS);
}
