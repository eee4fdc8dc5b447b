/*
 * The agents' van: parked it sits exactly where it is put; driven by a sequence it follows a
 * curve with its engine looping, brakes in a puff of smoke, opens its doors and calls the
 * sequence back once. It never breaks.
 */
#include "props/Vehicles.h"

#include "entities/ActionController.h"
#include "entities/EntityKind.h"
#include "shared/Functor.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float VAN_HEALTH = 1000.0f;
constexpr float TURN_SPEED = 4.0f;
// A whole drive takes 1 / DRIVE_RATE seconds.
constexpr float DRIVE_RATE = 0.4f;
// The van faces the point this much further along the curve.
constexpr float LOOK_AHEAD = 0.1f;
// The curve bends this far short of the destination, along z.
constexpr float BEND_BEFORE = 100.0f;
constexpr const char* ENGINE_LOOP = "vanloop";
constexpr const char* BRAKE_SOUND = "vanbrake";
constexpr const char* DOOR_SOUND = "vandooropen";
constexpr const char* OPEN_ACTION = "open";
constexpr const char* MOVE_ACTION = "move";
constexpr const char* BRAKE_ACTION = "brake";
constexpr const char* PARKED_ACTION = "relaxclosed";
// Where the brake smoke rises, in model space, and the three puffs beside it.
const CVector3D SMOKE_POINT(18.0f, 0.0f, 80.0f);
struct STSmokePuff
{
    CVector3D offset; // taken from the smoke point
    float scale;
};
const STSmokePuff SMOKE_PUFFS[] = {
    {CVector3D(0.0f, 10.0f, 0.0f), 0.5f},
    {CVector3D(5.0f, 10.0f, 0.0f), 0.5f},
    {CVector3D(10.0f, 10.0f, 0.0f), 0.75f},
};

struct STVanAction
{
    const char* name;
    const char* next;
    int loop;
    int priority;
};
// Nothing in the game plays "close"; the van starts closed and ends open.
const STVanAction VAN_ACTIONS[] = {
    {MOVE_ACTION, "", 1, 0}, {BRAKE_ACTION, OPEN_ACTION, 0, 1}, {OPEN_ACTION, "relaxopen", 0, 1},
    {"relaxopen", "", 1, 0}, {"close", PARKED_ACTION, 0, 1},    {PARKED_ACTION, "", 1, 0},
};

void PlayUnlessCurrent(CActionController* pActions, const char* pszName)
{
    if (!pActions)
        return;
    CAction* pAction = pActions->GetAction(pszName);
    if (pAction && pActions->current != pAction)
        pActions->SetAction(pAction);
}

void StopSource(int32_t& source)
{
    if (source != -1 && CSoundManager::HasInstance())
        CSoundManager::GetInstance()->StopSource(static_cast<unsigned int>(source));
    source = -1;
}
} // namespace

CVan::CVan()
{
    kind = EEntityKind::Van;
    health = maxHealth = VAN_HEALTH;
    renderedPositionSnaps = 0;
    rotationMode = 0;
    castsShadow = true;
    castsStaticShadow = false;
    heightOffset = 0.0f;
    turnSpeed = TURN_SPEED;
}

CVan::~CVan()
{
    delete onArrival;
}

void CVan::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    delete actions;
    actions = new CActionController(this);
    for (const STVanAction& row : VAN_ACTIONS)
        actions->AddAction(row.name, row.next, row.loop, row.priority, 1.0f, false, false, true);
    PlayUnlessCurrent(actions, PARKED_ACTION);
    castsShadow = true;
    castsStaticShadow = false;
    if (model)
    {
        model->SetShadowCaster(true);
        model->SetStaticShadowCaster(false);
    }
}

void CVan::DriveTo(const CVector3D& destination, IFunctor* pOnArrival)
{
    // A new drive before the last one arrived replaces it: its loop and callback go.
    StopSource(engineSource);
    if (onArrival != pOnArrival)
        delete onArrival;
    if (CSoundManager::HasInstance() &&
        CSoundManager::GetInstance()->Play2D(ENGINE_LOOP, 1.0f, true))
        engineSource = static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());
    PlayUnlessCurrent(actions, MOVE_ACTION);
    driveStart = position;
    driveControl = CVector3D(position.x, position.y, destination.z - BEND_BEFORE);
    driveEnd = destination;
    driveProgress = 0.0f;
    onArrival = pOnArrival;
    driveState = DRIVING;
}

void CVan::Update(float dt)
{
    SaveSpawnState();
    frameTime = dt;
    UpdateMovement();
    UpdateModelPosition();
    if (driveProgress >= 1.0f)
    {
        if (IFunctor* pCall = onArrival)
        {
            onArrival = nullptr;
            pCall->Call();
            delete pCall;
        }
    }
    else
        UpdateModelRotation();
    if (actions)
        actions->Update(dt);
}

void CVan::UpdateMovement()
{
    if (driveState == PARKED)
    {
        SetPositionNow(position);
        FaceDirection(facing);
    }
    else if (driveState == DRIVING)
        UpdateDrive();
}

void CVan::UpdateDrive()
{
    const CVector3D here = QuadraticBezier(driveStart, driveControl, driveEnd, driveProgress);
    driveProgress = std::min(driveProgress + frameTime * DRIVE_RATE, 1.0f);
    const CVector3D ahead =
        QuadraticBezier(driveStart, driveControl, driveEnd, driveProgress + LOOK_AHEAD);
    CVector3D direction = ahead - here;
    direction.y = 0.0f;
    direction.Normalize();
    SetDirection(direction);
    SetPosition(here);
    if (driveProgress == 1.0f)
        Arrive();
}

void CVan::Arrive()
{
    if (actions)
        actions->PlayAction(BRAKE_ACTION, false);
    StopSource(engineSource);
    if (CSoundManager::HasInstance())
        CSoundManager::GetInstance()->Play2D(BRAKE_SOUND, 1.0f, false);
    CVector3D smoke;
    LocalToWorld(smoke, SMOKE_POINT);
    for (const STSmokePuff& puff : SMOKE_PUFFS)
        CGameWorld::GetInstance()->SpawnEffect(smoke - puff.offset, EFFECT_SMOKE_TRAIL, puff.scale,
                                               nullptr, nullptr, nullptr);
    driveState = ARRIVED;
}

void CVan::BreakIntoPieces() {}

void CVan::OnActionChanged(const char*, const char* pszNewAction)
{
    if (pszNewAction && std::strcmp(pszNewAction, OPEN_ACTION) == 0 &&
        CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlaySound(this, DOOR_SOUND, false, true, nullptr);
}
