// The player's paired actions with zombies: picking up a zombie that offers itself to be
// carried, and the struggle when a zombie catches him (mashing a button restores health;
// enough presses free him), its outcome and the struggle prompt (see Player.h).
#include "player/Player.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "V7R/STInputState.h"
#include "gui/GUIButton.h"
#include "entities/ActionController.h"
#include "entities/SyncedAction.h"
#include "shared/maths/Matrix4x4.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "story/kit/StorySettings.h"
#include "entities/CatchOutcomes.h"

#include <algorithm>
#include <cmath>

namespace
{
// The carried zombie sits on the right forearm, offset by this (its height offset taken off
// y), turned this far from the player's yaw.
const CVector3D CARRY_OFFSET(6.25f, 1.0f, 4.0f);
constexpr float CARRY_YAW = -2.6f;
constexpr float CARRIER_MOVE_SPEED = 3.0f;
constexpr float CARRIED_MOVE_SPEED = 6.0f;
constexpr float CARRY_TURN_SPEED = 20.0f;

// The struggle: from this frame of the catch the player mashes; a staged catch loops back.
constexpr int STRUGGLE_FROM_FRAME = 12;
constexpr int STAGED_LOOP_END = 39;
constexpr int STAGED_LOOP_START = 10;
constexpr int WIN_FRAME = 49;
// Caps the drain of one long frame: at most 2.5 health with the keyboard, 5 with the pad.
constexpr float MAX_DRAIN_STEP = 1.0f / 30.0f;
constexpr float KEYBOARD_DRAIN = 75.0f; // health per second
constexpr float PAD_DRAIN = 150.0f;
// One press makes up for about 0.27 s of drain with the keyboard and 0.13 s with the pad.
constexpr float PRESS_HEALTH = 20.0f;
constexpr int PRESSES_TO_ESCAPE = 5;   // more than this always frees him
constexpr int PRESSES_WITH_HEALTH = 2; // more than this frees him once his health is back

constexpr float PROMPT_SIZE = 0.035f;
constexpr float KEYBOARD_PULSE = 0.01f;
constexpr float PAD_PULSE = 0.005f;
constexpr float PULSE_RATE = 40.0f;
constexpr float PROMPT_FADE_SPEED = 10.0f;

// False without an action controller, so a caller that gets true may use actions unchecked.
bool PlayingLike(const CBaseEntity& entity, const char* text)
{
    return entity.actions && entity.actions->IsPlayingLike(text);
}

void Fade(CGUIButton* pButton, float alpha)
{
    if (!pButton)
        return;
    pButton->m_fAlphaTarget = alpha;
    pButton->m_fFadeSpeed = PROMPT_FADE_SPEED;
}
} // namespace

// Returns true only once both characters have been given their half of the pair. A held weapon
// with an empty name counts as free hands; a synced action or carry already under way refuses the
// attempt.
bool CPlayer::TryCarry(CCharacterEntity* pZombie)
{
    if (!pZombie || (heldWeapon && heldWeapon->itemName.GetLength() > 0) || !syncedAction ||
        syncedAction->active || PlayingLike(*this, "carry") || !floor)
        return false;
    CVector3D toZombie = pZombie->position - position;
    toZombie.Normalize();

    // Where the zombie goes is worked out with the player standing in its place.
    const CVector3D keptPosition = position;
    const CVector3D keptHeading = heading;
    // The bone, LocalToWorld and the yaw below are all read between this move and the restore, so
    // they describe the player as he will stand when he lifts the zombie.
    SetPositionNow(pZombie->position);
    FaceDirection(toZombie);
    CVector3D forearm(0.0f, 0.0f, 0.0f);
    if (model)
    {
        CMatrix4x4 bone;
        model->GetBoneMatrix(&bone, "right_forearm");
        forearm = bone.GetTranslation();
    }
    CVector3D placement;
    LocalToWorld(placement,
                 forearm + CVector3D(CARRY_OFFSET.x, CARRY_OFFSET.y - pZombie->heightOffset,
                                     CARRY_OFFSET.z));
    const float yaw = renderedRotation.y + CARRY_YAW;
    const CVector3D carriedFacing(std::sin(yaw), 0.0f, std::cos(yaw));
    // Must come before the sweep, which starts at position: from the borrowed place it would have
    // no distance to cover.
    SetPositionNow(keptPosition);
    FaceDirection(keptHeading);

    // Checked before either action starts, so a blocked path never leaves one of the two in a
    // carry alone.
    if (floor->SweepSphere(position, pZombie->position, radius, nullptr, nullptr, false,
                           CScenario::SURFACE_ALL, nullptr))
        return false;
    StartSyncedAction(pZombie->name.GetText(), "carryinit", pZombie->position, toZombie,
                      CARRIER_MOVE_SPEED, CARRY_TURN_SPEED, true, true, 0);
    pZombie->StartSyncedAction(name.GetText(), "carriedinit", placement, carriedFacing,
                               CARRIED_MOVE_SPEED, CARRY_TURN_SPEED, true, true, 0);
    return true;
}

// catchActive is 1 from the start of the catch (see CatchStruggle), 2 while presses count and 0
// when there is no struggle. Each call drains health first, then adds a press, then tests for
// escape.
void CPlayer::UpdateCatchStruggle()
{
    if (!PlayingLike(*this, "zombiecatch"))
        return;
    const float dt = frameTime;
    catchTime += dt;
    const int frame = actions->GetFrame();
    // Strictly later than the constant: frame 13 is the first that opens the mashing.
    if (catchActive == 1 && frame > STRUGGLE_FROM_FRAME)
    {
        catchPresses = 0;
        catchActive = 2;
    }
    if (catchActive != 2)
        return;
    if (scriptedEngagement)
    {
        // Frame 40 goes back to 10. catchActive stays 2, so the loop doesn't restart the struggle,
        // and neither drain nor presses apply here.
        if (frame > STAGED_LOOP_END && syncedAction)
            syncedAction->SetFrame(STAGED_LOOP_START);
        return;
    }
    // Without a device the pad's faster drain applies.
    const bool keyboard = device && device->IsKeyboardInUse();
    health -= std::min(dt, MAX_DRAIN_STEP) * (keyboard ? KEYBOARD_DRAIN : PAD_DRAIN);
    if (health <= 0.0f)
    {
        health = 0.0f;
        // The frame that records the loss skips the input; after that, presses are read again.
        if (catchResult != CATCH_LOST)
        {
            catchResult = CATCH_LOST;
            return;
        }
    }
    STInputState* pInput = device ? device->GetInputState() : nullptr;
    if (pInput && pInput->players[0].released[keyboard ? PAD_BUTTON_Y : PAD_BUTTON_X])
    {
        ++catchPresses;
        health += PRESS_HEALTH;
    }
    // Caught with 100 health, three presses add 60, so with the keyboard they free him only within
    // 0.8 s of drain. The sixth press frees him whatever his health.
    if (catchPresses > PRESSES_TO_ESCAPE ||
        (health > catchHealth && catchPresses > PRESSES_WITH_HEALTH))
    {
        health = std::min(health, catchHealth);
        // Jumps once; repeating it on every call would hold the animation at the win frame.
        if (catchResult != CATCH_ESCAPED)
        {
            catchResult = CATCH_ESCAPED;
            if (syncedAction)
                syncedAction->SetFrame(WIN_FRAME);
        }
    }
}

// Grants the escape whatever the health or presses. The floor catch has a separate winning action;
// the others continue from the win frame of the same one.
void CPlayer::WinZombieCatch()
{
    catchResult = CATCH_ESCAPED;
    if (PlayingLike(*this, "floor"))
        SwitchSyncedAction("zombiecatchfloorwin");
    else if (syncedAction)
        syncedAction->SetFrame(WIN_FRAME);
}

// Decides by health, not by catchResult. The forced loss is tested first, so it outranks the
// setting that always lets him escape, and it also empties his health.
int CPlayer::ResolveCatchStruggle()
{
    if (CGameStateManager::GetInstance()->m_powerOff ||
        StorySetting(EStorySetting::PlayerAlwaysLosesCatches))
    {
        health = 0.0f;
        return CATCH_LOST;
    }
    return StorySetting(EStorySetting::PlayerAlwaysEscapesCatches) || health > 0.0f ? CATCH_ESCAPED
                                                                                    : CATCH_LOST;
}

// Outside a catch this clears the struggle's state and draws nothing.
void CPlayer::UpdateCatchPrompt()
{
    if (!PlayingLike(*this, "zombiecatch"))
    {
        catchActive = 0;
        catchTime = 0.0f;
        catchResult = 0;
        return;
    }
    float W = 0.0f, H = 0.0f;
    if (!GetScreenSize(W, H))
        return;
    const float aspect = W / H;
    const bool keyboard = device->IsKeyboardInUse();
    CGUIButton* pPrompt = keyboard ? catchButtonKey : catchButtonPad;
    if (!pPrompt)
        return;
    float size = 0.0f;
    if (catchActive != 0 && syncedAction && syncedAction->active)
    {
        Fade(pPrompt, 1.0f);
        Fade(catchMeterFill, 0.8f);
        Fade(catchMeterFrame, 0.6f);
        // Swings between 0.025 and 0.045 with the keyboard, 0.03 and 0.04 with the pad.
        size = PROMPT_SIZE +
               std::sin(catchTime * PULSE_RATE) * (keyboard ? KEYBOARD_PULSE : PAD_PULSE);
    }
    else
    {
        Fade(pPrompt, 0.0f);
        Fade(catchMeterFill, 0.0f);
        Fade(catchMeterFrame, 0.0f);
        // The share of the remaining size lost this frame: 0.2 at 0.02 s. The cap keeps a frame
        // longer than 0.1 s from turning the size negative.
        const float k = std::min(1.0f, frameTime * 10.0f);
        size = pPrompt->m_vSize.x + (0.0f - pPrompt->m_vSize.x) * k;
    }
    // Sizes are fractions of the screen, so the aspect keeps the prompt square: at 1600 by 900,
    // 0.035 is 56 pixels both ways.
    pPrompt->m_vSize = CVector3D(size, 0.0f, size * aspect);

    CBaseEntity* pPartner = syncedAction ? syncedAction->GetPartner() : nullptr;
    // Without a partner or either meter part, everything keeps its last place but is still
    // rendered below.
    if (pPartner && catchMeterFrame && catchMeterFill)
    {
        CVector3D middle = (renderedPosition + pPartner->renderedPosition) * 0.5f;
        int pixel[2] = {0, 0};
        device->WorldToScreen(&middle, pixel);
        const float px = float(pixel[0]) / W, py = float(pixel[1]) / H;
        // Half the size is taken off on both axes, so the prompt stays centred on its point while
        // it pulses.
        const CVector3D promptAt(px - size / 2.0f, 0.0f, py + 64.0f / H - size * aspect / 2.0f);
        pPrompt->SetPosition(&promptAt);
        const CVector3D& frameSize = catchMeterFrame->m_vSize;
        const CVector3D frameAt(promptAt.x + size / 2.0f - frameSize.x / 2.0f, 0.0f,
                                py + 0.13f + frameSize.z);
        catchMeterFrame->SetPosition(&frameAt);
        const CVector3D fillAt(frameAt.x + 1.0f / W, 0.0f, frameAt.z + 1.0f / H);
        catchMeterFill->SetPosition(&fillAt);
        // A maximum of zero gives an empty bar instead of a division by zero.
        const float share = maxHealth > 0.0f ? health / maxHealth : 0.0f;
        catchMeterFill->m_vSize =
            CVector3D(share * (frameSize.x - 1.0f / W), 0.0f, frameSize.z - 2.0f / H);
    }
    pPrompt->Render();
    if (catchMeterFrame)
        catchMeterFrame->Render();
    if (catchMeterFill)
        catchMeterFill->Render();
}
