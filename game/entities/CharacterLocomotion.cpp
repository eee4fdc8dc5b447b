/*
 * Character locomotion: choosing the walk, run and sprint actions with their start and stop
 * actions in step with the feet, and the walking step that keeps the character out of walls
 * and other entities.
 */
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "ai/core/AIBase.h"
#include "entities/FloorQueries.h"
#include "shared/maths/Polygon.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "entities/Gaits.h"

namespace
{
// Feet frames of the loops, first to last: a run stops on the right foot at 9..16, on the left
// at 21..24 or 0..4; running turns into walking only at 9..11; a walk stops before 7 or after 21.
struct STFrames
{
    int first;
    int last;
};
constexpr STFrames RUN_TO_WALK = {9, 11};
constexpr STFrames RUN_STOP_RIGHT = {9, 16};
constexpr STFrames RUN_STOP_LEFT = {21, 24};
constexpr STFrames RUN_STOP_LEFT_EARLY = {0, 4};
constexpr STFrames SPRINT_STOP_LEFT = {1, 3};
constexpr STFrames SPRINT_STOP_LEFT_LATE = {13, 18};
constexpr STFrames SPRINT_STOP_RIGHT = {6, 12};
constexpr int WALK_STOP_BEFORE = 7;
constexpr int WALK_STOP_AFTER = 21;

// How far ahead of a blocked step a door behind a door frame is looked for.
constexpr float DOOR_PROBE_LENGTH = 16.0f;

bool InRange(int n, const STFrames& frames)
{
    return n >= frames.first && n <= frames.last;
}

// The ten locomotion names with the held item's suffix.
struct STLocomotionNames
{
    explicit STLocomotionNames(const char* pszSuffix)
        : relax(CKvoString("relax") + pszSuffix), walk(CKvoString("walk") + pszSuffix),
          run(CKvoString("run") + pszSuffix), sprint(CKvoString("sprint") + pszSuffix),
          walkInit(CKvoString("walkinit") + pszSuffix), runInit(CKvoString("runinit") + pszSuffix),
          sprintInit(CKvoString("sprintinit") + pszSuffix),
          walkEnd(CKvoString("walkend") + pszSuffix), runEnd(CKvoString("runend") + pszSuffix),
          sprintEnd(CKvoString("sprintend") + pszSuffix)
    {
    }

    CKvoString relax, walk, run, sprint, walkInit, runInit, sprintInit, walkEnd, runEnd, sprintEnd;
};

CBaseEntity* OwnerOf(const CPolygon* pPolygon)
{
    return pPolygon ? static_cast<CBaseEntity*>(pPolygon->GetOwner()) : nullptr;
}
} // namespace

void CCharacterEntity::UpdateLocomotion()
{
    if (!actions)
        return;
    const STLocomotionNames names(heldWeapon ? TextOf(heldWeapon->locomotionSuffix) : "");
    actions->defaultName = names.relax;

    const CAction* pCurrent = actions->current;
    const char* pszCurrent = pCurrent ? TextOf(pCurrent->name) : "";
    const int nFrame = actions->GetFrame();
    auto isCurrent = [&](const CKvoString& name) { return pCurrent && pCurrent->name == name; };
    auto play = [&](const CKvoString& name) { actions->PlayAction(name.GetText(), false); };

    if (moveInput.GetSqrMagnitude() > 0.0f)
    {
        if (kind == EEntityKind::Player && canSteer && !forcedMove.IsActive() &&
            !Contains(pszCurrent, "pick"))
        {
            // Scripted walks and attacks on a target steer by the input as it is; the stick is
            // turned by the camera's view.
            const bool bDirect =
                GetTarget() != nullptr || (ai && ai->IsBehaviour(EBehaviourType::GoToAndCallback));
            if (bDirect)
            {
                heading = moveInput;
            }
            else
            {
                heading = CGameWorld::GetInstance()->TurnByViewYaw(moveInput);
                heading.Normalize();
            }
        }
        switch (gait)
        {
        case GAIT_WALK:
            if (Contains(pszCurrent, "relax"))
                play(names.walkInit);
            else if (isCurrent(names.run) && InRange(nFrame, RUN_TO_WALK))
                play(names.walk);
            break;
        case GAIT_RUN:
            if (!Contains(pszCurrent, "run"))
                play(names.runInit);
            break;
        case GAIT_SPRINT:
            if (!Contains(pszCurrent, names.sprint.GetText()))
                play(names.sprintInit);
            break;
        default:
            break;
        }
        return;
    }

    // Standing: the stop actions wait for the right foot.
    if (isCurrent(names.run))
    {
        if (InRange(nFrame, RUN_STOP_RIGHT))
            play(names.runEnd + "right");
        else if (InRange(nFrame, RUN_STOP_LEFT) || InRange(nFrame, RUN_STOP_LEFT_EARLY))
            play(names.runEnd + "left");
    }
    else if (isCurrent(names.sprint))
    {
        if (InRange(nFrame, SPRINT_STOP_LEFT) || InRange(nFrame, SPRINT_STOP_LEFT_LATE))
            play(names.sprintEnd + "left");
        else if (InRange(nFrame, SPRINT_STOP_RIGHT))
            play(names.sprintEnd + "right");
    }
    else if (!pCurrent ||
             (isCurrent(names.walk) && (nFrame < WALK_STOP_BEFORE || nFrame > WALK_STOP_AFTER)))
    {
        play(names.walkEnd);
    }
}

void CCharacterEntity::MoveStep()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (pWorld->editorEnabled || !pFloor)
        return;

    currentSpeed = GetActionSpeedFactor() * moveSpeed;
    CVector3D vResult = position;

    if (!canMove)
    {
        // Standing still, but a push may have lifted or sunk the body: ground it once.
        if (regrounding)
        {
            regrounding = false;
            AdjustToFloor(position, vResult);
        }
        SetPosition(vResult);
        return;
    }

    CVector3D vNew = position + heading * (currentSpeed * animationSpeed * frameTime);

    if (vNew != position && UsesTileNavigation())
    {
        CVector3D vDetour = vNew;
        if (!pWorld->FindDetourPoint(this, position, vNew, vDetour))
        {
            if (ai)
                ai->SnapToWalkableTile();
            AdjustToFloor(position, vResult);
            SetPosition(vResult);
            return;
        }
        vNew = vDetour;
    }

    const bool bTestWalls =
        vNew != position && (!actions || (actions->current && !actions->current->skipWallTest));
    CVector3D vContact, vNormal;
    CPolygon* pWall =
        bTestWalls ? SweepWalls(pFloor, position, vNew, radius, &vContact, &vNormal) : nullptr;
    // The sweep samples a radius apart from the start, so a shorter step is tested only where it
    // starts: where it ends is tested too, or each step would sink the body into the wall ahead.
    if (bTestWalls && !pWall)
        pWall = SweepWalls(pFloor, vNew, vNew, radius, &vContact, &vNormal);
    // A new push chain starts with this step.
    ClearPushedEntities();

    if (pWall)
    {
        CBaseEntity* pOwner = OwnerOf(pWall);
        CBaseEntity* pDoor = nullptr;
        if (pOwner && pOwner->kind == EEntityKind::Door)
        {
            pDoor = pOwner;
        }
        else if (pOwner && pOwner->kind == EEntityKind::DoorFrame)
        {
            // A door frame is in the way: the door it holds may still open.
            CBaseEntity* pBehind =
                OwnerOf(RayWalls(pFloor, vNew, vNew + moveInput * DOOR_PROBE_LENGTH, pOwner));
            if (pBehind && pBehind->kind == EEntityKind::Door)
                pDoor = pBehind;
        }
        if (pDoor && !pDoor->Push(this, vNew) && kind != EEntityKind::Player)
            OnBlockedByDoor(pDoor);

        // Standing in walls already, no slide gets out: the step along or away from them does.
        CVector3D vSlide, vClear;
        if (!FindSlidePosition(vNormal, vSlide, this, vContact) &&
            !StepOutOfWalls(pFloor, position, vNew, radius, &vSlide))
            return;
        if (!ResolveEntityOverlaps(this, vSlide, vClear, nullptr))
            return;
        AdjustToFloor(vClear, vResult);
    }
    else
    {
        CVector3D vClear;
        if (!ResolveEntityOverlaps(this, vNew, vClear, nullptr))
            return;
        AdjustToFloor(vClear, vResult);
    }
    SetPosition(vResult);
}
