/*
 * The wall picture: it hangs on its wall until someone facing it with a clear view takes it
 * down, never blocks anyone and takes no cell; set down it lies on the floor. Also the
 * hanging items' shared landing and laying-down steps.
 */
#include "props/Decor.h"

#include "entities/FloorQueries.h"
#include "floor/Scenario.h"
#include "world/GameWorld.h"

#include <cmath>

namespace
{
constexpr float PICTURE_RADIUS = 5.0f;
constexpr float TAKE_REACH = 10.0f;
// A checkpoint brings the picture back with a wider reach than it had at first.
constexpr float RESTORED_REACH = 20.0f;
constexpr const char* HANGING_USE = "pickpicture";
constexpr const char* PICTURE_CLASS = "picture";
// A facing component this close to 1 or -1 counts as pointing along that axis.
constexpr float AXIS_TOLERANCE = 0.01f;
constexpr float HALF_PI = 1.5707963f;
constexpr float PI = 3.1415927f;
// Taken only by someone facing it: the two facings' dot product below this.
constexpr float FACING_DOT = -0.5f;
// The line of sight runs at this height, from just in front of the picture.
constexpr float SIGHT_HEIGHT = 10.0f;
constexpr float SIGHT_FRONT = 5.0f;
// An item laid down sits this far above the floor, found by a ray from above to below it.
constexpr float LAID_HEIGHT = 2.5f;
constexpr float FLOOR_PROBE_UP = 10.0f;
constexpr float FLOOR_PROBE_DOWN = 50.0f;
// Rotation modes of the entity base.
constexpr int32_t ROTATE_AT_ONCE = 1;
constexpr int32_t ROTATE_LERP = 2;
} // namespace

void EndHangingOnLanding(bool on, bool& hanging)
{
    if (!on)
        hanging = false;
}

void LayDownItem(CBaseEntity& item, bool& hanging, CBaseEntity* pHolder)
{
    item.heightOffset = LAID_HEIGHT;
    hanging = false;
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    CVector3D hit;
    if (pFloor && RayFloors(pFloor, item.position + CVector3D(0.0f, FLOOR_PROBE_UP, 0.0f),
                            item.position - CVector3D(0.0f, FLOOR_PROBE_DOWN, 0.0f), &hit))
        item.SetPositionNow(hit + CVector3D(0.0f, LAID_HEIGHT, 0.0f));
    item.SetRotationNow(CVector3D(0.0f, pHolder ? pHolder->rotation.y : 0.0f, 0.0f));
}

CPicture::CPicture()
{
    radius = PICTURE_RADIUS;
    heightOffset = 0.0f;
    castsShadow = false;
    noCollision = true;
}

void CPicture::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    useActions = HANGING_USE;
    itemClass = PICTURE_CLASS;
    useReach = TAKE_REACH;
    SetUsable(true);
}

CVector3D CPicture::HangingRotation(const CVector3D& facing)
{
    auto along = [](float component, float sign)
    { return std::fabs(component - sign) <= AXIS_TOLERANCE; };
    if (along(facing.z, -1.0f))
        return CVector3D(-HALF_PI, 0.0f, -PI);
    if (along(facing.z, 1.0f))
        return CVector3D(HALF_PI, 0.0f, 0.0f);
    if (along(facing.x, -1.0f))
        return CVector3D(0.0f, -HALF_PI, HALF_PI);
    if (along(facing.x, 1.0f))
        return CVector3D(0.0f, HALF_PI, -HALF_PI);
    return CVector3D(0.0f, 0.0f, 0.0f);
}

void CPicture::Update(float dt)
{
    if (flying)
    {
        rotationMode = ROTATE_LERP;
        hanging = false;
        CBaseEntity::Update(dt);
        return;
    }
    if (!hanging)
    {
        CBaseEntity::Update(dt);
        return;
    }
    // On the wall nothing moves it: its pose comes from its facing, only the highlight runs.
    HoldOnWall();
    UpdateHighlight(dt);
}

void CPicture::HoldOnWall()
{
    rotationMode = ROTATE_AT_ONCE;
    SetRotationNow(HangingRotation(facing));
    SetPositionNow(CVector3D(position.x, HANGING_HEIGHT, position.z));
}

void CPicture::ApplyWeaponDefinition()
{
    CBaseEntity::ApplyWeaponDefinition();
    // The floor's record of a hanging picture is its pose on the wall, not on the floor.
    if (hanging && !flying)
        HoldOnWall();
}

bool CPicture::IgnoresCollisionWith(CBaseEntity*)
{
    return true;
}

void CPicture::SetPhysicsEnabled(bool on)
{
    EndHangingOnLanding(on, hanging);
    CBaseEntity::SetPhysicsEnabled(on);
}

void CPicture::BreakIntoPieces() {}

bool CPicture::CanOccupyTile(CTile*)
{
    return true;
}

bool CPicture::CanOccupyCurrentTile()
{
    return true;
}

void CPicture::OccupyCurrentTile() {}

bool CPicture::CanBeUsedBy(CBaseEntity* pUser, const char* pszFilter)
{
    if (!CBaseEntity::CanBeUsedBy(pUser, pszFilter))
        return false;
    if (!hanging)
        return true;
    if (facing * pUser->facing >= FACING_DOT)
        return false;
    CScenario* pFloor = floor ? floor : CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return true;
    const CVector3D up(0.0f, SIGHT_HEIGHT, 0.0f);
    const CVector3D from = position + up + facing * SIGHT_FRONT;
    const CVector3D to = pUser->position + up;
    return !pFloor->RayCast(from, to, nullptr, nullptr, false, 0, nullptr);
}

void CPicture::OnDropped(CBaseEntity* pHolder)
{
    LayDownItem(*this, hanging, pHolder);
}

void CPicture::RestoreSpawnState()
{
    hanging = true;
    rotationMode = ROTATE_AT_ONCE;
    CBaseEntity::RestoreSpawnState();
    useActions = HANGING_USE;
    itemClass = PICTURE_CLASS;
    useReach = RESTORED_REACH;
    SetUsable(true);
}
