// The player's input step: the input record of player 0 turned into his move input and into
// actions, and the three modal views (surveillance cameras, lift panel, newspaper). See
// Player.h.
#include "player/Player.h"

#include "V7R/IRenderDevice.h"
#include "V7R/STInputState.h"
#include "ai/core/AIBase.h"
#include "ai/workers/Pawn.h"
#include "gui/GUIButton.h"
#include "entities/ActionController.h"
#include "entities/Rail.h"
#include "entities/SyncedAction.h"
#include "props/Building.h"
#include "props/TVCamera.h"
#include "player/GameCamera.h"
#include "shared/KvoString.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"
#include "world/GameOverKinds.h"
#include "entities/Gaits.h"

#include <cmath>
#include <utility>

namespace
{
// Where the player walks by himself in the game over of the end (out of the front door).
const CVector3D EXIT_WALK_TARGET(-130.0f, 0.0f, -370.0f);
constexpr float MOVING_AXIS = 0.5f;
constexpr float LIFT_INPUT_GATE = 0.08f;
constexpr float VIEW_INPUT_LOCK = 0.25f;
constexpr float CAMERA_SWITCH_FADE_SECONDS = 0.5f;
// A use from cover first steps this far off the wall.
constexpr float COVER_STEP_OFF = 8.0f;
// The held item that sprays while Y is held.
constexpr const char* EXTINGUISHER_ITEM = "fireext";

CTimeLine* CurrentTimeline()
{
    return CTimeLineManager::GetInstance()->GetCurrent();
}

bool IsTimelineBlockingUse()
{
    CTimeLine* pTimeline = CurrentTimeline();
    return pTimeline && pTimeline->m_blockPick;
}

bool IsTimelineForcingWalk()
{
    return StorySetting(EStorySetting::PlayerForcedToWalk);
}

float DeadZone(float axis)
{
    return std::fabs(axis) <= CPlayer::STICK_DEAD_ZONE ? 0.0f : axis;
}

bool InTeamTutorialAlone(const CPlayer& player)
{
    return player.teamMates.GetCount() == 0 &&
           CGameStateManager::GetInstance()->m_state == STORY_STATE_SERVER_LOCKED;
}

bool IsDirectAttackBlocked(const CPlayer& player)
{
    if (InTeamTutorialAlone(player))
        return true;
    CTimeLine* pTimeline = CurrentTimeline();
    return pTimeline && pTimeline->m_blockItemAttack;
}

bool IsWideAttackBlocked(const CPlayer& player)
{
    if (InTeamTutorialAlone(player))
        return true;
    CTimeLine* pTimeline = CurrentTimeline();
    return pTimeline && pTimeline->m_blockAttack;
}

bool Runs(const CAIBase* pAI)
{
    return pAI && pAI->IsBehaviour(EBehaviourType::GoToAndCallback);
}

bool Playing(const CBaseEntity& entity, const char* text)
{
    return entity.actions && entity.actions->IsPlayingLike(text);
}

void PlayNamed(CBaseEntity& entity, const CKvoString& name, bool force)
{
    if (entity.actions && name.GetLength() > 0)
        entity.actions->PlayAction(name.GetText(), force);
}
} // namespace

void CPlayer::Think()
{
    // 1. A dead player's input is not read.
    if (health == 0.0f)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // 2. A game over steers the player itself.
    if (pWorld->gameOverDuration >= 0.0f)
    {
        moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        if (pWorld->gameOverKind == GAME_OVER_THE_END)
        {
            CVector3D toExit(EXIT_WALK_TARGET.x - position.x, 0.0f,
                             EXIT_WALK_TARGET.z - position.z);
            toExit.Normalize();
            moveInput = toExit;
        }
        return;
    }
    // 3.
    spraying = false;
    STInputState* pInput = device ? device->GetInputState() : nullptr;
    if (!pInput)
        return;
    STPlayerInput& pad = pInput->players[0];

    // 4.-6. The modal views.
    if (watchingCameras)
    {
        moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        // Nothing is taken while a fade runs or a floor is on its way: B then would close the
        // view into a black screen that nothing fades back from, and a second A would skip a
        // camera before the first one was shown.
        CGameWorld* pWorld = CGameWorld::GetInstance();
        if (pWorld->IsFading() || pWorld->IsFloorChangePending())
            return;
        const unsigned int count = tvCameras.GetCount();
        if (tvCameraIndex >= 0 && static_cast<unsigned>(tvCameraIndex) < count)
            tvCameras.At(tvCameraIndex)->ShowFloor();
        if (pad.released[PAD_BUTTON_A] && count > 0)
        {
            // To black; the next camera shows itself once the fade is over.
            ClearSpeechBubble();
            pWorld->StartFade(0.0f, CAMERA_SWITCH_FADE_SECONDS, true);
            tvCameraIndex = static_cast<int>((tvCameraIndex + 1) % count);
        }
        else if (pad.released[PAD_BUTTON_B])
        {
            SetWatchingCameras(false);
            ClearSpeechBubble();
        }
        return;
    }
    if (liftPanelOpen)
    {
        moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        UpdateLiftPanelInput(pInput);
        return;
    }
    if (readingNewspaper)
    {
        moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        if (pad.released[PAD_BUTTON_B])
            SetReadingNewspaper(false);
        return;
    }

    // 7.-9.
    if (!heldWeapon)
        return;
    forcedMove.Update(frameTime);
    if (timer > 0.0f && !forcedMove.IsActive() && !Runs(ai))
    {
        moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        return;
    }
    if (IsActionLocked())
    {
        moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        return;
    }

    // 10., 11. The move input and the gait.
    if (forcedMove.IsActive())
        moveInput = forcedMove.direction;
    else if (!Runs(ai))
        moveInput = CVector3D(DeadZone(pad.leftStickX), 0.0f, DeadZone(pad.leftStickY));
    else
        ai->Update(); // the scripted walk steers him
    if (!Runs(ai))
    {
        gait = moveInput.GetSqrMagnitude() >= RUN_THRESHOLD_SQUARED ? GAIT_RUN : GAIT_WALK;
        if (IsTimelineForcingWalk())
            gait = GAIT_WALK;
    }

    // 12. The keyboard swaps the attacks of a waste bin.
    if (device->IsKeyboardInUse() && heldWeapon->itemName == "wastebin")
    {
        std::swap(pad.pressed[PAD_BUTTON_X], pad.pressed[PAD_BUTTON_Y]);
        std::swap(pad.held[PAD_BUTTON_X], pad.held[PAD_BUTTON_Y]);
    }

    // 13. A button acts again only after a frame without it.
    auto rearm = [&pad](bool& flag, int button)
    {
        if (!pad.pressed[button] && !pad.held[button])
            flag = true;
    };
    rearm(rearmA, PAD_BUTTON_A);
    rearm(rearmB, PAD_BUTTON_B);
    rearm(rearmX, PAD_BUTTON_X);
    rearm(rearmY, PAD_BUTTON_Y);

    const bool holding = heldWeapon->itemName.GetLength() > 0;

    // 14. Use: pick up what is in reach, or drop, throw or place what is held.
    if (pad.pressed[PAD_BUTTON_A] && rearmA && rearmY && rearmX && !IsTimelineBlockingUse())
    {
        CRail* pCoverAtPress = cover;
        HoldCoverFacing();
        rearmA = false;
        if (cover)
            return;
        if (usableName.GetLength() > 0 && !Playing(*this, "pick"))
        {
            CBaseEntity* pObject = pWorld->FindEntity(usableName.GetText(), false);
            if (pObject && pObject->CanBeUsedBy(this, ""))
            {
                // Step off the wall before reaching for it.
                if (pCoverAtPress)
                    SetPosition(position + pCoverAtPress->normal * COVER_STEP_OFF);
                StartUsing(pObject, "pick");
                return;
            }
            // What cannot be picked up leaves this button to the hands.
        }
        if (holding)
        {
            const bool moving =
                std::fabs(moveInput.x) > MOVING_AXIS || std::fabs(moveInput.z) > MOVING_AXIS;
            const bool onDesk = heldWeapon->deskPlaceable && deskCell;
            if (moving && !onDesk)
            {
                if (!InTeamTutorialAlone(*this))
                    PlayNamed(*this, heldWeapon->throwAction, false);
            }
            else if (onDesk && mayPlace)
                PlaceHeldItem();
            else if (!moving)
                PlayNamed(*this, heldWeapon->leaveAction, false);
        }
    }

    // 15. Interact.
    if (pad.pressed[PAD_BUTTON_B] && rearmB && !IsTimelineBlockingInteraction())
    {
        rearmB = false;
        CBaseEntity* pTarget = nullptr;
        if (cover)
            HoldCoverFacing();
        else if (!(pTarget = GetTarget()))
        {
            if (TryEnterCoverStealth(nullptr))
                return;
            if (HasStrayTeamMates())
                Regroup();
        }
        if (pTarget && pTarget->kind == EEntityKind::OfficeWorker)
        {
            auto* pWorker = dynamic_cast<CPawn*>(pTarget);
            if (pWorker && teamMates.GetCount() < MAX_TEAM_MATES && !IsTeamMate(pWorker) &&
                teamUpName.GetLength() == 0)
                AskToTeamUp(pWorker);
        }
        else if (pTarget)
        {
            CKvoString action = pTarget->GetInteractAction(this);
            if (action.GetLength() == 0)
                action = "interact";
            CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
            if (KvoCompareNoCase(action.GetText(), "pickdynamite") == 0)
            {
                pTimelines->Play(ETimeLine::PickDynamite);
                return;
            }
            // The vending machine's sequence plays the use; without it the use does nothing.
            if (KvoCompareNoCase(action.GetText(), "usemachine") == 0)
            {
                RaiseStorySignal(EStorySignal::VendingMachineUsed, pTarget);
                return;
            }
            if (!Playing(*this, action.GetText()))
            {
                pTarget->BeginInteract();
                if (!(action == "lightswitch") && actions)
                    if (CAction* pAction = actions->GetAction(action.GetText());
                        pAction && actions->current != pAction)
                        actions->SetAction(pAction);
            }
        }
    }

    // 16. Wide attack.
    if (pad.pressed[PAD_BUTTON_Y] && rearmY && holding && !IsWideAttackBlocked(*this))
    {
        HoldCoverFacing();
        rearmY = false;
        if (cover)
            return;
        if (Playing(*this, "attack"))
            ChainAttack();
        else
            PlayNamed(*this, heldWeapon->wideAttack, false);
    }

    // 17., 18. Spraying while Y is held, and the loop that goes with it. A frame without
    // spraying (Y let go, a hit, cover, another item) also ends the loop.
    if (syncedAction && syncedAction->active)
        StopExtinguisherSound();
    if (pad.held[PAD_BUTTON_Y] && !(syncedAction && syncedAction->active) &&
        !IsWideAttackBlocked(*this))
    {
        HoldCoverFacing();
        if (cover)
        {
            StopExtinguisherSound();
            return;
        }
        if ((Playing(*this, "walk") || Playing(*this, "run") || Playing(*this, "relax")) &&
            CKvoString(GetHeldItemName()) == EXTINGUISHER_ITEM)
        {
            StartExtinguisherSound();
            spraying = true;
        }
    }
    if (!spraying)
        StopExtinguisherSound();

    // 19. Direct attack.
    if (pad.pressed[PAD_BUTTON_X] && rearmX && !IsDirectAttackBlocked(*this))
    {
        HoldCoverFacing();
        rearmX = false;
        if (cover)
            return;
        const bool mayStart = !Playing(*this, "attackd") && holding;
        bool force = false;
        if (device->IsKeyboardInUse())
        {
            if (!mayStart)
                return;
            force = Playing(*this, "attackw") || Playing(*this, "leave") || Playing(*this, "throw");
        }
        if (mayStart)
            PlayNamed(*this, heldWeapon->directAttack, force);
    }
}

void CPlayer::SetWatchingCameras(bool on)
{
    if (watchingCameras == on)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    watchingCameras = on;
    if (on)
    {
        pWorld->StartFade(0.0f, 0.15f, true);
        return;
    }
    if (device)
        device->EnableTVEffect(false);
    CGameCamera::GetInstance()->snapTime = 1.0f;
    if (floor && floor != pWorld->currentScenario)
    {
        pWorld->nextFloorRequest = floor->name;
        pWorld->floorChangeByLift = false;
    }
}

void CPlayer::ClearSpeechBubble()
{
    // An empty line in place of a camera's floor comment.
    Say(CKvoString(""), CKvoString(""), nullptr, false, 0.0f, 0.0f);
}

void CPlayer::SetReadingNewspaper(bool on)
{
    if (readingNewspaper == on)
        return;
    readingNewspaper = on;
    timer = VIEW_INPUT_LOCK;
}

void CPlayer::UpdateLiftPanelInput(STInputState* pInput)
{
    const float now = CTimer::GetInstance().m_fClock;
    if (now - liftInputClock < LIFT_INPUT_GATE)
        return;
    STPlayerInput& pad = pInput->players[0];
    if (pad.leftStickX != 0.0f || pad.leftStickY != 0.0f)
        liftInputClock = now;
    const bool up = pad.released[PAD_BUTTON_DPAD_UP], down = pad.released[PAD_BUTTON_DPAD_DOWN];
    if (up || down || std::fabs(pad.leftStickY) > 0.5f)
    {
        int step = pad.leftStickY >= 0.0f ? 2 : -2;
        if (up)
            step = 2;
        if (down)
            step = -2;
        if (selectedFloor + step >= 1 && selectedFloor + step <= LIFT_BUTTON_COUNT)
            selectedFloor += step;
    }
    else
    {
        const bool right = pad.pressed[PAD_BUTTON_DPAD_RIGHT];
        const bool left = pad.pressed[PAD_BUTTON_DPAD_LEFT];
        if (right || left || std::fabs(pad.leftStickX) > 0.5f)
        {
            int dir = pad.leftStickX >= 0.0f ? 1 : -1;
            if (right)
                dir = 1;
            if (left)
                dir = -1;
            // Odd floors stand in the right column, even ones in the left.
            if (selectedFloor % 2 == 1 && dir < 0)
                selectedFloor += 1;
            else if (selectedFloor % 2 == 0 && dir > 0)
                selectedFloor -= 1;
        }
    }
    auto closePanel = [this]()
    {
        liftPanelOpen = false;
        for (int i = 0; i < LIFT_BUTTON_COUNT; ++i)
            if (liftButtons[i] && i + 1 != selectedFloor)
                liftButtons[i]->m_fAlpha = liftButtons[i]->m_fAlphaTarget = 0.0f;
        timer = VIEW_INPUT_LOCK;
    };
    if (pad.pressed[PAD_BUTTON_A])
    {
        if (liftPanelOpen)
        {
            closePanel();
            // The choice is made: the doors of the cabin the player stands in close at once.
            if (auto* pLift = dynamic_cast<CLift*>(CBaseEntity::GetLift(this)))
                pLift->doorCountdown = CLift::DOOR_CLOSE_NOW;
        }
    }
    else if (pad.pressed[PAD_BUTTON_B])
    {
        closePanel();
        // Cancelled: the selection goes back to the floor the player is on.
        if (floor)
            selectedFloor = floor->floorIndex;
    }
}
