/*
 * The wall switch of the emergency lighting: while the power is off and the switch is down, the
 * player facing it from the front can throw it, which starts the emergency-switch sequence.
 */
#include "props/Decor.h"

#include "V7R/IModel.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/StoryStates.h"

namespace
{
// Where the player must stand (in the switch's own space), how close (squared), and how far
// he must face +z.
const CVector3D USE_POINT(12.0f, 0.0f, 8.0f);
constexpr float USE_REACH_SQUARED = 36.0f;
constexpr float LEAST_FACING_Z = 0.5f;
const CVector3D HINT_POINT(12.0f, 40.0f, 0.0f);
constexpr float USE_SECONDS = 2.0f;
constexpr const char* SPARKING_NAME = "EMERGENCYSWITCH";
// From this state on the switch sparks; in these two it is down.
} // namespace

void CEmergencySwitch::ApplySwitchState()
{
    const int state = CGameStateManager::GetInstance()->m_state;
    SetBroken(state > STORY_STATE_WHISKY_FIRE && name == SPARKING_NAME);
    switchedOn = state != STORY_STATE_FIRE_OUT && state != STORY_STATE_POWER_OFF;
    if (!model)
        return;
    model->SetMeshVisible("switchon", switchedOn);
    model->SetMeshVisible("switchoff", !switchedOn);
}

void CEmergencySwitch::Activate()
{
    CCables::Activate();
    ApplySwitchState();
}

void CEmergencySwitch::RestoreSpawnState()
{
    CCables::RestoreSpawnState();
    ApplySwitchState();
}

CKvoString CEmergencySwitch::GetInteractAction(CBaseEntity* pUser)
{
    return CKvoString("lightswitch");
}

bool CEmergencySwitch::CanInteract()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentScenario || switchedOn || CTimeLineManager::GetInstance()->GetCurrent() ||
        !CGameStateManager::GetInstance()->m_powerOff)
        return false;
    CPlayer* pPlayer = pWorld->player;
    if (!pPlayer || pPlayer->facing.z <= LEAST_FACING_Z)
        return false;
    CVector3D spot;
    LocalToWorld(spot, USE_POINT);
    const float dx = pPlayer->position.x - spot.x;
    const float dz = pPlayer->position.z - spot.z;
    return dx * dx + dz * dz < USE_REACH_SQUARED;
}

void CEmergencySwitch::Update(float dt)
{
    CCables::Update(dt);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || !CanInteract())
        return;
    pPlayer->targetName = name;
    pPlayer->promptAnchor = HINT_POINT;
}

void CEmergencySwitch::BeginInteract()
{
    if (CPlayer* pPlayer = CGameWorld::GetInstance()->player)
        pPlayer->timer = USE_SECONDS;
    CTimeLineManager::GetInstance()->Play(ETimeLine::SwitchEmergency);
}
