/*
 * The server-room door's scan: the user held before the scanner under a sweeping green beam
 * for two seconds, then the door opens with a chime or refuses the player with a buzz.
 */
#include "props/Walls.h"

#include "sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include "V7R/IRenderDevice.h"

#include <algorithm>
#include <cmath>

namespace
{
// Share of the remaining way per second; a frame of 0.05 s or longer covers all of it (0.05 * 20 =
// 1).
constexpr float kHoldRate = 20.0f;
constexpr float kUserTimerSeconds = 0.25f;
constexpr float kBeamHeight = 28.0f;
constexpr float kDickheadBeamHeight = 15.0f;
constexpr int kBeamLayers = 40;
constexpr float kBeamColour[4] = {0.0f, 1.0f, 0.0f, 0.01f};
const CVector3D kHoldLocal(-30.0f, 0.0f, 25.0f);

} // namespace

// The emitter is fixed in the door's local space. The sweep raises or lowers both far corners
// together, and halfWidth spreads them evenly about local x = -28.
void CServerEntrance::DrawBeam(float height, float sweep, float halfWidth)
{
    if (!device)
        return;
    CVector3D emitter, left, right;
    LocalToWorld(emitter, CVector3D(-28.0f, 23.0f, 9.0f));
    LocalToWorld(left, CVector3D(-28.0f - halfWidth, height + sweep, 28.0f));
    LocalToWorld(right, CVector3D(halfWidth - 28.0f, height + sweep, 28.0f));
    // Nested faint triangles make a fan that is densest near the emitter.
    for (int k = 0; k < kBeamLayers; ++k)
    {
        // Layer 0 has no area and layer 39 reaches 0.975 of the way to the corners. A spot near
        // the emitter lies in nearly all the layers, so their 0.01 alphas add up there.
        const float f = 0.025f * static_cast<float>(k);
        const CVector3D r = emitter + (right - emitter) * f;
        const CVector3D l = emitter + (left - emitter) * f;
        device->AddFilledTriangle(&emitter, &r, &l, kBeamColour);
    }
}

// Called each frame while a scan runs. Until the time is up it only holds the user and draws the
// beam; afterwards it takes one of the three endings below.
void CServerEntrance::UpdateScan(float dt)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // An empty name stands for the player. Any other user is looked up by name on each call, so no
    // pointer is kept between frames.
    CBaseEntity* pUser = scanUserName.GetLength() == 0
                             ? static_cast<CBaseEntity*>(pWorld->player)
                             : pWorld->FindEntity(scanUserName.GetText(), false);
    if (!pUser)
    {
        // The user is gone: the scan ends rather than running for ever.
        StopScanSound();
        state = EClosableWallState::Closed;
        SetLights(ELights::Red);
        return;
    }
    const bool isPlayer = pUser == pWorld->player;
    // The null test on the current action matters: if GetAction found nothing, a user without an
    // action would otherwise compare equal to it.
    const bool usesDickhead = pUser->actions && pUser->actions->current &&
                              pUser->actions->current == pUser->actions->GetAction("usedickhead");
    // Written again on each call. CStairs::OnClimbUp turns the player away while this timer is
    // above zero.
    pUser->timer = kUserTimerSeconds;
    auto* pCharacter = dynamic_cast<CCharacterEntity*>(pUser);
    if (pCharacter)
        pCharacter->scanned = true;
    // Agents are turned but not moved to the hold point.
    if (pUser->kind != EEntityKind::Agent)
    {
        CVector3D hold;
        LocalToWorld(hold, kHoldLocal);
        // The clamp prevents overshooting on a slow frame: 0.1 s would give 2, which is cut to 1.
        pUser->SetPosition(
            LerpVector(pUser->renderedPosition, hold, std::clamp(dt * kHoldRate, 0.0f, 1.0f)));
    }
    pUser->FaceDirection(placeFacing);
    if (isPlayer)
        pUser->heading = placeFacing;
    pUser->facing = placeFacing;

    movementTimer += dt;
    const float t = movementTimer;
    // The sweep swings 8 either way, so the far edge runs between 20 and 36, or 7 and 23 at the
    // lower height. The half width pulses between 2 and 7.
    const float sweep = std::sin(2.5f * t) * 8.0f;
    const float halfWidth = std::fabs(std::sin(5.0f * t)) * 5.0f + 2.0f;
    DrawBeam(usesDickhead ? kDickheadBeamHeight : kBeamHeight, sweep, halfWidth);
    if (t <= SCAN_SECONDS)
        return;

    StopScanSound();
    if (pCharacter)
        pCharacter->scanned = false;
    const int storyState = CGameStateManager::GetInstance()->m_state;
    const bool floor0 = OnFloor(0);
    // This ending serves the player and others alike: either the action is enough on any floor, or
    // the story has gone far enough on floor 0.
    if (usesDickhead || (floor0 && storyState >= STORY_STATE_DICK_WENT_DOWN))
    {
        PlaySoundAt(this, "labdoording");
        if (storyState == STORY_STATE_DICKHEAD_ESCAPED && floor0)
            CTimeLineManager::GetInstance()->Play(ETimeLine::OpenServer);
        Open();
        return;
    }
    // Users other than the player get through whatever the story state.
    if (!isPlayer)
    {
        PlaySoundAt(this, "labdoording");
        Open();
        return;
    }
    // Only the player gets this far, without the action and without the story's leave.
    PlaySoundAt(this, "labdoorfail");
    CTimeLineManager::GetInstance()->Play(ETimeLine::CannotOpenServer);
    state = EClosableWallState::Closed;
    SetLights(ELights::Red);
}
