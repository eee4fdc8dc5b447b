/*
 * The helicopter's set-up, its frame and its actions: what it is made with, the order of its
 * update, the landing thump, the hooks into the sequences when it lands and takes off, and the
 * cells it takes while landed.
 */
#include "props/Vehicles.h"

#include "ai/agents/Agent.h"
#include "entities/ActionController.h"
#include "entities/EntityKind.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"
#include "story/kit/StorySignals.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float HELICOPTER_HEALTH = 1000.0f;
constexpr float TURN_SPEED = 1.25f;
constexpr const char* LAND_ACTION = "land";
constexpr const char* TAKEOFF_ACTION = "takeoff";
// The frame of "land" on which the skids touch down.
constexpr int TOUCHDOWN_FRAME = 17;

struct STHelicopterAction
{
    const char* name;
    const char* next;
    int loop;
    int priority;
};
const STHelicopterAction HELICOPTER_ACTIONS[] = {
    {"fly", "", 1, 0},
    {LAND_ACTION, "relax", 0, 0},
    {TAKEOFF_ACTION, "fly", 0, 0},
    {"relax", "", 1, 0},
    {"flyburden", "", 1, 1},
    {"impact", "flyburden", 0, 2},
    {"mountorrin", "flyburden", 0, 2},
};

// The corners of the landed footprint in model space, and the step of its samples.
const CVector3D FOOTPRINT_CORNER_A(-35.0f, 0.0f, -45.0f);
const CVector3D FOOTPRINT_CORNER_B(35.0f, 0.0f, 45.0f);
constexpr float FOOTPRINT_STEP = 16.0f;

bool Named(const char* pszName, const char* pszWanted)
{
    return pszName && std::strcmp(pszName, pszWanted) == 0;
}
} // namespace

CHelicopter::CHelicopter()
{
    kind = EEntityKind::Helicopter;
    health = maxHealth = HELICOPTER_HEALTH;
    turnSpeed = TURN_SPEED;
    rotationMode = 0;
    heightOffset = 0.0f;
    castsShadow = true;
    castsStaticShadow = false;
}

void CHelicopter::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    delete actions;
    actions = new CActionController(this);
    for (const STHelicopterAction& row : HELICOPTER_ACTIONS)
        actions->AddAction(row.name, row.next, row.loop, row.priority, 1.0f, false, false, true);
    actions->SetAction(actions->GetAction("fly"));
    castsShadow = true;
    castsStaticShadow = false;
    if (model)
    {
        model->SetShadowCaster(true);
        model->SetStaticShadowCaster(false);
    }
}

void CHelicopter::Update(float dt)
{
    SaveSpawnState();
    frameTime = dt;
    UpdateMovement();
    UpdateModelPosition();
    UpdateModelRotation();
    if (actions)
        actions->Update(dt);
    UpdateShots(dt);
    UpdateBurning(dt);
}

void CHelicopter::Kill()
{
    StopRotorLoop();
    SetDownLedgeRiders();
    CDynamicCollisionEntity::Kill();
}

void CHelicopter::SetDownLedgeRiders()
{
    // A seated agent is placed on the ledge bone every frame: once the helicopter is gone he
    // stands where he was, with no pointer left to it.
    auto setDown = [this](CBaseEntity* pEntity)
    {
        auto* pAgent = pEntity && pEntity->kind == EEntityKind::Agent
                           ? dynamic_cast<CAgent*>(pEntity)
                           : nullptr;
        if (pAgent && pAgent->ledgeHelicopter == this)
            pAgent->ledgeHelicopter = nullptr;
    };
    CGameWorld* pWorld = CGameWorld::GetInstance();
    for (auto* pEntry = pWorld->agentsByName.GetHead(); pEntry; pEntry = pEntry->next)
        setDown(pEntry->value);
    for (auto* pNode = pWorld->pendingEntities.GetHead(); pNode; pNode = pNode->next)
        setDown(pNode->value);
}

void CHelicopter::BreakIntoPieces() {}

void CHelicopter::SetPosition(const CVector3D& value)
{
    CBaseEntity::SetPosition(value);
}

void CHelicopter::SetPositionNow(const CVector3D& value)
{
    CBaseEntity::SetPositionNow(value);
}

void CHelicopter::SetRotation(const CVector3D& value)
{
    CBaseEntity::SetRotation(value);
}

void CHelicopter::SetRotationNow(const CVector3D& value)
{
    CBaseEntity::SetRotationNow(value);
}

void CHelicopter::TakeHit(float, CBaseEntity*, const CVector3D&) {}

bool CHelicopter::CanOccupyArea(const CVector3D&, const CVector3D&, bool)
{
    return true;
}

void CHelicopter::OnActionFrame(const char* pszAction, int frame)
{
    if (frame == TOUCHDOWN_FRAME && Named(pszAction, LAND_ACTION) &&
        CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_BODY_FALL, this, false, true,
                                                          nullptr);
}

void CHelicopter::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    CDynamicCollisionEntity::OnActionChanged(pszOldAction, pszNewAction);
    if (Named(pszOldAction, LAND_ACTION))
        RaiseStorySignal(EStorySignal::HelicopterLanded, this);
    if (Named(pszOldAction, TAKEOFF_ACTION))
    {
        StartRotorLoop();
        StartStrafingRun();
    }
}

void CHelicopter::OccupyCurrentTile()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    CVector3D a, b;
    LocalToWorld(a, FOOTPRINT_CORNER_A);
    LocalToWorld(b, FOOTPRINT_CORNER_B);
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float z0 = std::min(a.z, b.z), z1 = std::max(a.z, b.z);
    for (float x = x0; x <= x1; x += FOOTPRINT_STEP)
        for (float z = z0; z <= z1; z += FOOTPRINT_STEP)
        {
            // Truncated toward zero: a sample just off the grid's low edges still counts.
            const int index =
                static_cast<int>((x - CTile::GRID_ORIGIN) / CTile::SIZE) +
                static_cast<int>((z - CTile::GRID_ORIGIN) / CTile::SIZE) * CTile::GRID_SIZE;
            if (index < 0 || index >= CTile::COUNT)
                continue;
            if (CTile* pCell = pFloor->GetTile(index))
                OccupyTile(pCell);
        }
}
