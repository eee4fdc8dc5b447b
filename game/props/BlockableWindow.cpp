/*
 * CExteriorBlockableWindow: the forced shutters that burst open and bang shut with their
 * swing, the desk leg the player jams between them and its 8 s hold, and the use that starts
 * the leg-jamming scene.
 */
#include "props/Walls.h"

#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "entities/CharacterEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include "V7R/IModel.h"

#include <cmath>
#include <cstring>

namespace
{
// These names serve twice: as meshes in the window's own model, and as the held item names that
// IsLegMesh accepts. A new leg needs both.
constexpr const char* kLegMeshes[] = {"desk1_leg", "desk7_leg", "desk8_leg"};
// "furniture1NS" among the world's shared materials.
constexpr int kLegMaterial = 5;
// Radians per second, so a full swing takes about 4.2 seconds.
constexpr float kSwingRate = 1.5f;
// A leg giving way leaves the shutters this far into their swing: the first bang follows soon.
constexpr float kSwingAfterBreak = -0.8f;
// The shutters are shut from this swing value up; the leg goes in only below the gape value.
constexpr float kShutSwing = 1.0f;
constexpr float kGapeSwing = 0.5f;
constexpr float kForcedLeafOut = 15.0f;
constexpr float kBlockedLeafOut = 8.0f;
constexpr float kRattle = 0.25f;
constexpr float kUseReachSquared = 225.0f;
constexpr float kZombieNearSquared = 10000.0f;
constexpr float kSceneTimerSeconds = 100.0f;
const CVector3D kPlaceLocal(0.0f, 0.0f, 22.0f);
const CVector3D kUseHintAnchor(0.0f, 5.0f, 22.0f);

// The whole name must match; a null name, as for empty hands, gives false.
bool IsLegMesh(const char* pszName)
{
    for (const char* pszLeg : kLegMeshes)
        if (pszName && std::strcmp(pszName, pszLeg) == 0)
            return true;
    return false;
}
} // namespace

void CExteriorBlockableWindow::Init(const char* pszTypeName)
{
    CExteriorWindow::Init(pszTypeName);
    if (!model)
        return;
    const int material =
        CGameWorld::HasInstance() ? CGameWorld::GetInstance()->materialIds[kLegMaterial] : 0;
    // The window's model contains every leg from the start. They stay hidden until
    // PlaceBlockingLeg shows the one the player used.
    for (const char* pszLeg : kLegMeshes)
    {
        model->SetMeshMaterial(material, pszLeg, -1.0f);
        model->SetMeshVisible(pszLeg, false);
    }
    model->SetEmergencyFactor(0.0f);
}

void CExteriorBlockableWindow::Activate()
{
    CExteriorWindow::Activate();
    if (CGameStateManager::GetInstance()->m_state == STORY_STATE_WINDOW_LOCKDOWN)
        ClearRails();
    // The spot lies 22 units out along the window's local z axis. It is worked out once here, and
    // CanInteract and BeginInteract both rely on it.
    LocalToWorld(placePoint, kPlaceLocal);
    CVector3D behind;
    LocalToWorld(behind, CVector3D(0.0f, 0.0f, -1.0f));
    // Points along local minus z, so a player standing on the spot faces the window.
    placeFacing = behind - position;
    placeFacing.Normalize();
}

float CExteriorBlockableWindow::GetShutterSwing() const
{
    // Runs from 0, wide open, to 4. Everything from 1 up counts as shut, which holds while the
    // sine is at least -0.5, or two thirds of each swing: about 2.8 of 4.2 seconds.
    return std::fabs(std::sin(swingTimer) + 1.0f) * 2.0f;
}

void CExteriorBlockableWindow::Update(float dt)
{
    CExteriorWindow::Update(dt);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (pPlayer && CanInteract())
    {
        pPlayer->targetName = name;
        pPlayer->promptAnchor = kUseHintAnchor;
    }
    // Both update methods use the two leaves without testing them, so this check must come first.
    if (!HasLeaves())
        return;
    if (state == EClosableWallState::Forced)
        UpdateForced(dt);
    else if (state == EClosableWallState::Blocked)
        UpdateBlocked(dt);
}

void CExteriorBlockableWindow::UpdateForced(float dt)
{
    SetLockCollision(false);
    const float before = GetShutterSwing();
    swingTimer += kSwingRate * dt;
    const float now = GetShutterSwing();
    swingRising = now > before;
    // Catches the one frame that crosses the shut value on the way up, as from 0.98 to 1.03. The
    // shutters therefore bang once per swing, not in each frame they stay shut, and not when they
    // open.
    if (swingRising && before < kShutSwing && now >= kShutSwing)
    {
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_WINDOW_CLOSE, this, false,
                                                          true, nullptr);
        ShakeCamera(1.0f, 0.1f);
    }
    // Values above 1 are held at 1, so the leaves rest closed instead of passing through each
    // other. At 0 each leaf is 15 units out to its side, at 0.5 it is 7.5, at 1 both are at the
    // window's position.
    const float t = std::min(now, 1.0f);
    CBaseEntity* leaves[2] = {firstLeaf, secondLeaf};
    for (int i = 0; i < 2; ++i)
    {
        CVector3D out;
        LocalToWorld(out, CVector3D(i == 0 ? -kForcedLeafOut : kForcedLeafOut, 0.0f, 0.0f));
        if (leaves[i]->model)
            leaves[i]->model->SetVisible(true);
        leaves[i]->SetPositionNow(LerpVector(out, position, t));
        leaves[i]->SetRotationNow(rotation);
    }
}

void CExteriorBlockableWindow::UpdateBlocked(float dt)
{
    SetLockCollision(false);
    legTimer += dt;
    // When the hold runs out, the leaves are left where they are for this frame; UpdateForced
    // moves them from the next one, as the state is Forced again.
    if (legTimer > LEG_HOLD_SECONDS)
    {
        BreakBlockingLeg();
        return;
    }
    CBaseEntity* leaves[2] = {firstLeaf, secondLeaf};
    for (int i = 0; i < 2; ++i)
    {
        // The shutters rattle against the jammed leg.
        const float x =
            (i == 0 ? -kBlockedLeafOut : kBlockedLeafOut) + RandomFloat(-kRattle, kRattle);
        // The offset is drawn anew around a fixed 8 units each frame, so a leaf stays between 7.75
        // and 8.25 and the rattle never drifts.
        CVector3D at;
        LocalToWorld(at, CVector3D(x, 0.0f, 0.0f));
        if (leaves[i]->model)
            leaves[i]->model->SetVisible(true);
        leaves[i]->SetPositionNow(at);
        leaves[i]->SetRotationNow(rotation);
    }
}

void CExteriorBlockableWindow::PlaceBlockingLeg(const char* pszLegMeshName)
{
    if (model && model->IsInFrustum())
    {
        CGameCamera* pCamera = CGameCamera::GetInstance();
        // A shake with more than 0.1 seconds to go is left alone, so this small jolt does not cut
        // it short.
        if (pCamera->shakeTime <= 0.1f)
        {
            pCamera->shakeAmplitude = 1.0f;
            pCamera->shakeTime = 0.1f;
        }
    }
    // The hold starts from zero with each call.
    legTimer = 0.0f;
    state = EClosableWallState::Blocked;
    // Without a name the window is still blocked, but no mesh is shown, and BreakBlockingLeg later
    // throws no debris.
    legMeshName = pszLegMeshName ? pszLegMeshName : "";
    if (model && legMeshName.GetLength() != 0)
        model->SetMeshVisible(legMeshName.GetText(), true);
}

void CExteriorBlockableWindow::BreakBlockingLeg()
{
    // At -0.8 the swing is about 0.57 and rising, so the first bang comes after roughly 0.18
    // seconds. That is already above the gape value, so another leg can go in only when the
    // shutters next open, about 3.2 seconds later.
    swingTimer = kSwingAfterBreak;
    state = EClosableWallState::Forced;
    if (legMeshName.GetLength() == 0)
        return;
    if (model)
        model->SetMeshVisible(legMeshName.GetText(), false);
    SpawnDebris(DebrisSpawner::GetInstance(), legMeshName, position + CVector3D(0.0f, 20.0f, 0.0f));
    // Cleared after the debris has used the name, so a second call cannot throw the same leg
    // again.
    legMeshName = "";
}

// Looks within 100 units among the zombies of the window's own floor. Hidden and dead ones do not
// count, and a window without a floor reports none.
bool CExteriorBlockableWindow::ZombieNear() const
{
    if (!floor)
        return false;
    for (auto* pEntry = floor->zombiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        const CBaseEntity* pZombie = pEntry->value;
        if (!pZombie || pZombie->hidden || pZombie->health <= 0.0f)
            continue;
        if ((pZombie->renderedPosition - position).GetSqrMagnitude() < kZombieNearSquared)
            return true;
    }
    return false;
}

// Asked each frame by Update to offer the prompt. The window must be forced, no timeline or synced
// action running, the player within 15 units of the spot with a leg in hand, and no zombie near.
bool CExteriorBlockableWindow::CanInteract()
{
    if (state != EClosableWallState::Forced || CTimeLineManager::GetInstance()->GetCurrent())
        return false;
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || (pPlayer->syncedAction && pPlayer->syncedAction->active))
        return false;
    if (FlatSquaredDistance(pPlayer->position, placePoint) > kUseReachSquared)
        return false;
    if (!IsLegMesh(pPlayer->GetHeldItemName()))
        return false;
    // The gape lasts only about one second of each 4.2 second swing, so the prompt comes and goes
    // with the shutters.
    return !ZombieNear() && GetShutterSwing() < kGapeSwing;
}

void CExteriorBlockableWindow::BeginInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    CTimeLineManager::GetInstance()->Play(ETimeLine::BlockWindow);
    pPlayer->timer = kSceneTimerSeconds;
    // The player is put exactly on the spot so that the scene lines up with the window; the height
    // is kept.
    pPlayer->SetPositionNow(CVector3D(placePoint.x, pPlayer->position.y, placePoint.z));
    pPlayer->FaceDirection(placeFacing);
    // Heading and facing are set along with the turn, so all three agree on the direction.
    pPlayer->heading = placeFacing;
    pPlayer->facing = placeFacing;
}

CKvoString CExteriorBlockableWindow::GetInteractAction(CBaseEntity*)
{
    return CKvoString("waittoplaceleg");
}
