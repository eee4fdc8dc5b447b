/*
 * The fire extinguisher: hanging on its mount until taken, then an item like any other; the
 * mounted ones of the lab floor are gone once the ambush is over.
 */
#include "props/Decor.h"

#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "props/FurnitureRules.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"

namespace
{
constexpr float EXTINGUISHER_RADIUS = 6.0f;
constexpr float EXTINGUISHER_HEALTH = 25.0f;
constexpr float TURN_SPEED = 10.0f;
constexpr float RESTORED_TURN_SPEED = 3.0f;
constexpr float POSITION_SPEED = 20.0f;
constexpr float TAKE_REACH = 10.0f;
// A checkpoint brings it back with a wider reach than it had at first.
constexpr float RESTORED_REACH = 20.0f;
constexpr const char* USE_ACTION = "pickfireext";
constexpr const char* ITEM_CLASS = "fireext";
// On its mount it leans back this far about x.
constexpr float MOUNTED_PITCH = -1.57f;
constexpr float RESTORED_PITCH = 1.57f;
// The floor whose mounted extinguishers are gone after the ambush.
constexpr int EMPTIED_FLOOR = 6;
constexpr int32_t ROTATE_LERP = 2;
} // namespace

CFireExtinguisher::CFireExtinguisher()
{
    rotationMode = ROTATE_LERP;
    radius = EXTINGUISHER_RADIUS;
    heightOffset = 0.0f;
    turnSpeed = TURN_SPEED;
    health = maxHealth = EXTINGUISHER_HEALTH;
    noCollision = true;
    positionSpeed = POSITION_SPEED;
}

void CFireExtinguisher::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (model)
        model->SetReceiveShadowFactor(FURNITURE_RECEIVE_SHADOW);
    useActions = USE_ACTION;
    itemClass = ITEM_CLASS;
    useReach = TAKE_REACH;
    SetUsable(true);
}

void CFireExtinguisher::Update(float dt)
{
    CScenario* pCurrent = CGameWorld::GetInstance()->currentScenario;
    if (hanging && fromFloorFile &&
        CGameStateManager::GetInstance()->m_state > STORY_STATE_AMBUSH && pCurrent &&
        pCurrent->name == FloorFileName(EMPTIED_FLOOR))
    {
        Kill();
        return;
    }
    if (flying)
    {
        SetRotationNow(CVector3D(0.0f, rotation.y, 0.0f));
        hanging = false;
        CBaseEntity::Update(dt);
        return;
    }
    if (!hanging)
    {
        CBaseEntity::Update(dt);
        return;
    }
    HoldOnMount();
    UpdateHighlight(dt);
}

void CFireExtinguisher::HoldOnMount()
{
    SetPositionNow(CVector3D(position.x, CPicture::HANGING_HEIGHT, position.z));
    SetRotationNow(CVector3D(MOUNTED_PITCH, rotation.y, 0.0f));
}

void CFireExtinguisher::ApplyWeaponDefinition()
{
    CBaseEntity::ApplyWeaponDefinition();
    // The floor's record of a mounted extinguisher is its pose on the mount, not on the floor.
    if (hanging && !flying)
        HoldOnMount();
}

void CFireExtinguisher::SetPhysicsEnabled(bool on)
{
    EndHangingOnLanding(on, hanging);
    CBaseEntity::SetPhysicsEnabled(on);
}

bool CFireExtinguisher::CanOccupyTile(CTile*)
{
    return true;
}

void CFireExtinguisher::OccupyCurrentTile() {}

void CFireExtinguisher::OnDropped(CBaseEntity* pHolder)
{
    LayDownItem(*this, hanging, pHolder);
}

void CFireExtinguisher::RestoreSpawnState()
{
    radius = EXTINGUISHER_RADIUS;
    heightOffset = 0.0f;
    hanging = true;
    turnSpeed = RESTORED_TURN_SPEED;
    rotationMode = ROTATE_LERP;
    SetRotationNow(CVector3D(RESTORED_PITCH, 0.0f, 0.0f));
    CBaseEntity::RestoreSpawnState();
    useActions = USE_ACTION;
    itemClass = ITEM_CLASS;
    useReach = RESTORED_REACH;
    SetUsable(true);
    pushed = true;
}

void CFireExtinguisher::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                                  const CVector3D& direction)
{
    OnFurnitureFoamHit(*this, pSprayer, point, direction);
}
