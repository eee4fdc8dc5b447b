/*
 * The building's outside: the exterior door with its doorway cells, the shell kept on the
 * building's axis, the wall corners and the roof walls that knocked characters fly over.
 */
#include "props/Walls.h"

#include "entities/CharacterEntity.h"
#include "entities/KnockBack.h"
#include "player/GameCamera.h"
#include "props/CrashThrough.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include "V7R/IModel.h"
#include "story/kit/StorySettings.h"

namespace
{
// "furniture3NS" among the world's shared materials.
constexpr int kKeysMaterial = 6;
constexpr float kOpeningSeconds = 1.5f;
constexpr float kWarningOpeningSeconds = 1.0f;
constexpr float kClosedShake = 2.0f;
constexpr float kClosedShakeSeconds = 0.3f;
// The doorway's two cells lie under these door-local points.

constexpr float kShellReceiveShadowFactor = 0.5f;
constexpr float kShellOutlineWidth = 0.4f;

// Roof walls: the flight ends this far beyond the hit point, rises at most so high and
// ends before the wall would be smashed (a roof wall does not break).
constexpr float kRoofVaultBeyond = 25.0f;
constexpr float kRoofVaultLiftCap = 15.0f;
constexpr float kRoofVaultSmashFraction = 1.0f;

// The agents come in through the open door.
bool AgentsComingIn()
{
    return StorySetting(EStorySetting::AgentsComeInByTheDoor);
}
} // namespace

void CExteriorDoor::Init(const char* pszTypeName)
{
    CClosableWall::Init(pszTypeName);
    if (model && CGameWorld::HasInstance())
        model->SetMeshMaterial(CGameWorld::GetInstance()->materialIds[kKeysMaterial], "keys",
                               -1.0f);
    hideLeavesWhenOpen = true;
}

void CExteriorDoor::Activate()
{
    if (StorySetting(EStorySetting::ExteriorDoorLeavesStay))
        hideLeavesWhenOpen = false;
    CClosableWall::Activate();
}

void CExteriorDoor::Update(float dt)
{
    hideLeavesWhenOpen = !AgentsComingIn();
    CClosableWall::Update(dt);
}

void CExteriorDoor::Open()
{
    movementDuration = StorySetting(EStorySetting::ExteriorDoorsOpenFast) ? kWarningOpeningSeconds
                                                                          : kOpeningSeconds;
    CClosableWall::Open();
    FreeDoorway();
}

void CExteriorDoor::Close()
{
    CClosableWall::Close();
    TakeDoorway();
}

void CExteriorDoor::OnClosed()
{
    if (!model || !model->IsInFrustum())
        return;
    CGameCamera* pCamera = CGameCamera::GetInstance();
    if (pCamera->shakeTime <= kClosedShakeSeconds)
    {
        pCamera->shakeAmplitude = kClosedShake;
        pCamera->shakeTime = kClosedShakeSeconds;
    }
}

void CExterior::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (model)
    {
        model->SetReceiveShadowFactor(kShellReceiveShadowFactor);
        model->SetOutlineWidth(kShellOutlineWidth);
    }
    LoadCollisionMesh();
    LoadFootprintMesh();
    noCollision = true;
    castsShadow = false;
    if (model)
    {
        // Always drawn: the view test would cull the shell from inside it.
        model->SetCullingExempt(true);
        model->SetEmergencyFactor(0.0f);
    }
}

void CExterior::Update(float)
{
    SetPositionNow(CVector3D(0.0f, position.y, 0.0f));
}

bool CExterior::CanOccupyCurrentTile()
{
    return true;
}

void CExterior::OccupyArea(const CVector3D&, const CVector3D&, bool) {}

void CExteriorWallCorner::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (!model)
        return;
    model->SetReceiveShadowFactor(1.0f);
    model->SetEmergencyFactor(0.0f);
}

bool CRoofWall::CanVaultOver(CCharacterEntity*, const CVector3D& direction)
{
    return CrashThrough::IsHeadOn(*this, direction);
}

bool CRoofWall::GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction,
                             STKnockBack& path, float& eventTime)
{
    CVector3D start, hit;
    if (!CrashThrough::FindHit(*this, pCharacter, direction, start, hit))
        return false;
    const float height = pCharacter->heightOffset;
    const CVector3D end = hit + direction * kRoofVaultBeyond + CVector3D(0.0f, height, 0.0f);
    CrashThrough::WritePath(path, start, height, end, kRoofVaultLiftCap);
    eventTime = kRoofVaultSmashFraction;
    return true;
}
