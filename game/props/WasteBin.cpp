/*
 * The waste bin: tip pressure from whoever leans on it, falling over, catching thrown drinks,
 * and the light furniture's blows, flight and set-down.
 */
#include "props/Furniture.h"

#include "app/SteamManager.h"
#include "props/FurnitureRules.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"

#include <cmath>

namespace
{
constexpr float BIN_RADIUS = 6.0f;
constexpr float BIN_HEIGHT = 6.0f;
constexpr float BIN_HEALTH = 25.0f;
constexpr float TURN_SPEED = 3.0f;
constexpr float EDITOR_TURN_SPEED = 10.0f;
constexpr const char* USE_ACTIONS = "pickwastebin";
// Pressure gained per second of leaning, by who leans; anything else lets it ease off.
constexpr float WORKER_PRESSURE = 0.1f;
constexpr float ZOMBIE_PRESSURE = 2.0f;
constexpr float PLAYER_PRESSURE = 1.0f;
constexpr float PRESSURE_RELIEF = 0.5f;
// A caught drink makes the bin dip this much; a falling bin drops this much.
constexpr float CATCH_DIP = 2.0f;
constexpr float FALL_DROP = 6.0f;
constexpr float FALL_TILT = -0.5f;
constexpr float FALL_YAW = 1.57f;
constexpr float FALL_FORCE = 50.0f;
// A standing bin a worker walks into wobbles toward a point this far beside it.
constexpr float WOBBLE_SIDE = 16.0f;
constexpr float STANDING_TURN = 0.15f;
constexpr float LYING_TURN = 0.5f;

bool IsDrink(const CBaseEntity* pEntity)
{
    // Matched by type name, and null is answered here, so a caller needs no check of its own.
    return pEntity && (pEntity->typeName == "can1" || pEntity->typeName == "can2" ||
                       pEntity->typeName == "cup");
}

// The rate is signed: Push multiplies it by the frame time and adds it, so kinds outside the three
// cases drain pressure. Over a 0.02 s frame a zombie adds 0.04, a player 0.02 and a worker 0.002,
// while others take off 0.01. The pusher must not be null; Push has returned by then if it is.
float PressureRate(const CBaseEntity* pPusher)
{
    switch (pPusher->kind)
    {
    case EEntityKind::OfficeWorker:
        return WORKER_PRESSURE;
    case EEntityKind::Zombie:
        return ZOMBIE_PRESSURE;
    case EEntityKind::Player:
        return PLAYER_PRESSURE;
    default:
        return -PRESSURE_RELIEF;
    }
}
} // namespace

CWasteBin::CWasteBin()
{
    radius = BIN_RADIUS;
    heightOffset = BIN_HEIGHT;
    turnSpeed = TURN_SPEED;
    health = maxHealth = BIN_HEALTH;
    rotationMode = 0;
    registryFlag = true; // in the flagged registries, where blows and foam find it
}

void CWasteBin::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (model)
        model->SetReceiveShadowFactor(FURNITURE_RECEIVE_SHADOW);
    useActions = USE_ACTIONS;
    itemClass = "wastebin";
    useReach = FURNITURE_USE_SIZE;
    SetUsable(true);
}

void CWasteBin::UpdateMovement()
{
    ClearPushedEntities();
    radius = BIN_RADIUS;
    if (CGameWorld::GetInstance()->editorEnabled)
    {
        turnSpeed = EDITOR_TURN_SPEED;
        // In the editor the bin only re-applies its position. The early return leaves a raised
        // pushed flag standing until the first update outside the editor.
        SetPosition(position);
        return;
    }
    turnSpeed = TURN_SPEED;
    // Kept so that the tiles are retaken only when settling really moved the bin.
    const CVector3D before = position;
    if (pushed)
    {
        // Lowered before settling, so a push raised while the bin settles is still seen by the
        // next update.
        pushed = false;
        SettleAfterPush(*this, BIN_RADIUS);
    }
    if (!(position == before))
        RetakeCurrentTile(*this);
}

// Nudges the bin by a random turn and leaves the settling to the next UpdateMovement. A standing
// bin only yaws, by up to 0.15 either way; a lying one also rolls about x, by up to 0.5 on both
// axes.
void CWasteBin::OnPushedBy(CBaseEntity* pPusher)
{
    pushed = true;
    CVector3D turned = rotation;
    if (upright)
        turned.y += RandomFloat(-STANDING_TURN, STANDING_TURN);
    else
    {
        turned.x += RandomFloat(-LYING_TURN, LYING_TURN);
        turned.y += RandomFloat(-LYING_TURN, LYING_TURN);
    }
    SetRotation(turned);
}

// The order of the tests matters: pressure is updated first, then a caught drink returns before
// the tipping test, so a drink never knocks the bin over. What remains goes to the base class,
// except a worker against a standing bin, who makes it wobble.
bool CWasteBin::Push(CBaseEntity* pPusher, const CVector3D& pusherPosition)
{
    if (!pPusher)
        return false;
    if (flying)
        return true;
    const float dt = frameTime;
    // A lying bin cannot tip again, so whoever pushes it, its pressure only drains, down to zero.
    const float rate = upright ? PressureRate(pPusher) : -PRESSURE_RELIEF;
    tipPressure += dt * rate;
    if (tipPressure < 0.0f)
        tipPressure = 0.0f;

    if (upright && IsDrink(pPusher))
    {
        // Caught: the drink stops here.
        SetPositionNow(position - CVector3D(0.0f, CATCH_DIP, 0.0f));
        // Has the next UpdateMovement run SettleAfterPush on the lowered bin.
        pushed = true;
        // Only a drink thrown by the player earns the achievement, and only when a Steam manager
        // exists.
        if (IsPlayer(pPusher->GetThrower()) && CSteamManager::HasInstance())
            CSteamManager::GetInstance()->SetAchievement("CLEAN_GUY");
        return false;
    }
    if (upright && tipPressure > TIP_PRESSURE)
    {
        // It falls the way the pusher moves; a pusher standing still pushes it away.
        CVector3D d = (pusherPosition - pPusher->position).CutY();
        // Two fallbacks keep a zero vector out of Normalize: first the line from the pusher to the
        // bin, then, if both stand on one spot, plain +z.
        if (d.GetSqrMagnitude() == 0.0f)
            d = (position - pPusher->position).CutY();
        if (d.GetSqrMagnitude() == 0.0f)
            d = CVector3D(0.0f, 0.0f, 1.0f);
        d.Normalize();
        SetPositionNow(position - CVector3D(0.0f, FALL_DROP, 0.0f));
        // For a pusher moving by (3, 0, 4), d is (0.6, 0, 0.8), atan2 gives about 0.64 and the yaw
        // becomes about 2.21, a quarter turn past the direction of the fall.
        SetRotationNow(CVector3D(FALL_TILT, std::atan2(d.x, d.z) + FALL_YAW, rotation.z));
        // This also clears upright and the pressure, so the tipping branch cannot run again until
        // RestoreSpawnState stands the bin up.
        SetPhysicsEnabled(true);
        hitsEntities = false;
        // Dividing by the frame time makes force times frame time come to 50 at any frame rate: a
        // 0.02 s frame gives 2500. A zero frame time divides by 1 instead.
        SetForce(d * (FALL_FORCE / (dt > 0.0f ? dt : 1.0f)));
        return true;
    }
    if (!(upright && pPusher->kind == EEntityKind::OfficeWorker))
        return CBaseEntity::Push(pPusher, pusherPosition);
    // The facing turned a quarter in the ground plane: (0, 0, 1) gives (-1, 0, 0). A facing
    // without a horizontal part stays zero, and the bin is then drawn toward its own position.
    CVector3D side(-facing.z, 0.0f, facing.x);
    if (side.GetSqrMagnitude() > 0.0f)
        side.Normalize();
    // Only the drawn position moves; position itself is untouched, so the wobble needs no settling
    // or new tiles.
    renderedPosition = LerpVector(renderedPosition, position + side * WOBBLE_SIDE, dt);
    return true;
}

bool CWasteBin::IsPushableBy(CBaseEntity* pEntity)
{
    return true;
}

void CWasteBin::SetPhysicsEnabled(bool on)
{
    // A repeated call must not leave the tiles or start the flight a second time.
    if (flying == on)
        return;
    if (on)
        LeaveTiles();
    CBaseEntity::SetPhysicsEnabled(on);
    // Written after the base call, so the bin's own sizes hold whatever the base class set.
    flightRadius = BIN_RADIUS;
    heightOffset = BIN_HEIGHT;
    if (on)
    {
        StartSideFlight(*this, USE_ACTIONS);
        // Switching physics off does not raise this again: a bin that has landed stays lying.
        upright = false;
        // The lean that tipped it is spent: once lying it gathers none.
        tipPressure = 0.0f;
    }
}

void CWasteBin::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    TakeFurnitureBlow(*this, damage, pAttacker, from);
}

bool CWasteBin::CanOccupyTile(CTile* pCell)
{
    return CanFurnitureOccupyTile(pCell);
}

void CWasteBin::OnDropped(CBaseEntity* pHolder)
{
    // UpdateMovement retakes tiles only when settling moves the bin, so a bin set down must claim
    // its tile here.
    RetakeCurrentTile(*this);
}

void CWasteBin::RestoreSpawnState()
{
    tipPressure = 0.0f;
    radius = BIN_RADIUS;
    heightOffset = BIN_HEIGHT;
    upright = true;
    turnSpeed = TURN_SPEED;
    rotationMode = 0;
    SetRotationNow(CVector3D(0.0f, 0.0f, 0.0f));
    CBaseEntity::RestoreSpawnState();
    // Makes the first update after the restore settle the bin, as if it had been pushed.
    pushed = true;
    // The use settings from Init are repeated after the base restore, so the bin can be picked up
    // again whatever state it was left in.
    useActions = USE_ACTIONS;
    itemClass = "wastebin";
    useReach = FURNITURE_USE_SIZE;
    SetUsable(true);
}

void CWasteBin::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point, const CVector3D& direction)
{
    OnFurnitureFoamHit(*this, pSprayer, point, direction);
}
