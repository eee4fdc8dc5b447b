/*
 * The stair well: its two boxes lead the player one floor up or down through the floor-change
 * sequence, the way up also closes two story gates (floor 1 on the way to the fire, floor 6
 * while Arnold hunts), and its cells keep paths out of the well.
 */
#include "props/Building.h"

#include "V7R/IModel.h"
#include "entities/CharacterEntity.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "shared/Functor.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"

#include <cmath>
#include <cstring>
#include "story/StoryStates.h"
#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"

namespace
{
// The world's shared materials, by their row in the world's material table.
constexpr int MATERIAL_FLOORS = 3;
constexpr int MATERIAL_FLOORS2 = 4;
constexpr float PERMANENT = -1.0f;
constexpr float OUTLINE_WIDTH = 0.4f;

// The boxes: a model-local centre and a world-axis size.
const CVector3D UP_CENTRE(50.0f, 8.0f, 32.0f);
const CVector3D DOWN_CENTRE(50.0f, 0.0f, -32.0f);
const CVector3D BOX_SIZE(30.0f, 48.0f, 52.0f);
const CVector3D ROOF_DOWN_CENTRE(23.0f, 0.0f, -31.0f);
const CVector3D ROOF_DOWN_SIZE(64.0f, 80.0f, 64.0f);

// Story states of the two gates.
constexpr int ARNOLD_FLOOR = 6;
constexpr int FIRE_GATE_FLOOR = 1;
const CVector3D ARNOLD_CHECKPOINT(230.0f, 0.0f, 21.0f);
const CVector3D FIRE_GATE_CHECKPOINT(235.0f, 0.0f, 0.0f);

// The wall line along the well: eight cells at z = -16.
constexpr int WALL_LINE_CELLS = 8;
constexpr float CELL = 16.0f;
constexpr float WALL_LINE_Z = -16.0f;
// Arriving by the stairs, the player stands this far beyond a box's edge on the well's door side.
constexpr float ARRIVAL_CLEARANCE = 1.0f;
const CVector3D DOOR_SIDE(-1.0f, 0.0f, 0.0f);

bool IsExactly(const CKvoString& name, const char* text)
{
    return std::strcmp(name.GetText(), text) == 0;
}

bool Contains(const CKvoString& name, const char* text)
{
    return std::strstr(name.GetText(), text) != nullptr;
}

CTrigger* MakeTrigger(CStairs* pStairs, void (CStairs::*pfn)(CBaseEntity*))
{
    auto* pTrigger = new CTrigger(pStairs->device);
    pTrigger->floor = pStairs->floor;
    pTrigger->onEnter = new CParamFunctor<CStairs, CBaseEntity*>(pfn, pStairs);
    return pTrigger;
}

void Place(CStairs* pStairs, CTrigger* pTrigger, const CVector3D& localCentre,
           const CVector3D& size)
{
    pStairs->LocalToWorld(pTrigger->centre, localCentre);
    pTrigger->SetSize(size);
    pTrigger->floor = pStairs->floor;
}

void PlaceAndTest(CStairs* pStairs, CTrigger* pTrigger, const CVector3D& localCentre,
                  const CVector3D& size)
{
    if (!pTrigger)
        return;
    Place(pStairs, pTrigger, localCentre, size);
    // The boxes watch the player alone; a new game brings a new player, so start afresh.
    CBaseEntity* player = CGameWorld::GetInstance()->player;
    if (pTrigger->watched.GetCount() > 0 && pTrigger->watched.GetHead()->value != player)
    {
        pTrigger->watched.Clear();
        pTrigger->inside.Clear();
    }
    pTrigger->Update();
}
} // namespace

CStairs::~CStairs()
{
    delete upTrigger;
    delete downTrigger;
}

void CStairs::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    if (model)
    {
        const bool second = IsExactly(typeName, "stairs7") || IsExactly(typeName, "stairs8") ||
                            IsExactly(typeName, "stairsroof");
        const int row = second ? MATERIAL_FLOORS2 : MATERIAL_FLOORS;
        model->SetMeshMaterial(CGameWorld::GetInstance()->materialIds[row], "floor", PERMANENT);
        if (IsExactly(typeName, "stairsroof"))
            model->SetMeshOutlineWidth("walls", OUTLINE_WIDTH);
    }
    delete upTrigger;
    delete downTrigger;
    upTrigger = downTrigger = nullptr;
    roofStairs = Contains(typeName, "roof");
    if (!roofStairs)
        upTrigger = MakeTrigger(this, &CStairs::OnClimbUp);
    if (!Contains(typeName, "basement"))
        downTrigger = MakeTrigger(this, &CStairs::OnClimbDown);
}

void CStairs::Update(float dt)
{
    CDynamicCollisionEntity::Update(dt);
    // Without a placed model there is nowhere to put the boxes (they would sit at the origin).
    if (CGameWorld::GetInstance()->IsFading() || !model || !model->GetWorldMatrix())
        return;
    PlaceAndTest(this, upTrigger, UP_CENTRE, BOX_SIZE);
    if (roofStairs)
        PlaceAndTest(this, downTrigger, ROOF_DOWN_CENTRE, ROOF_DOWN_SIZE);
    else
        PlaceAndTest(this, downTrigger, DOWN_CENTRE, BOX_SIZE);
}

void CStairs::Activate()
{
    CDynamicCollisionEntity::Activate();
    CGameWorld* world = CGameWorld::GetInstance();
    CPlayer* player = world->player;
    if (world->floorChangeByStairs && player && player->floor == floor)
        StepOutOfBoxes(player);
}

void CStairs::StepOutOfBoxes(CBaseEntity* pPlayer)
{
    if (!model || !model->GetWorldMatrix())
        return;
    // He keeps where he stood on the floor he left, which may lie in one of this floor's boxes:
    // out of the well's door he stands clear of them, or he would climb on at once.
    struct STBox
    {
        CTrigger* trigger;
        CVector3D centre, size;
    };
    const STBox boxes[] = {
        {upTrigger, UP_CENTRE, BOX_SIZE},
        {downTrigger, roofStairs ? ROOF_DOWN_CENTRE : DOWN_CENTRE,
         roofStairs ? ROOF_DOWN_SIZE : BOX_SIZE},
    };
    CVector3D origin, doorEnd;
    LocalToWorld(origin, CVector3D(0.0f, 0.0f, 0.0f));
    LocalToWorld(doorEnd, DOOR_SIDE);
    CVector3D doorSide = (doorEnd - origin).CutY();
    doorSide.Normalize();
    for (const STBox& box : boxes)
    {
        if (!box.trigger)
            continue;
        Place(this, box.trigger, box.centre, box.size);
        if (!box.trigger->IsInside(pPlayer))
            continue;
        // The door side turns with the stairs; the box keeps the world's axes, so its reach
        // toward the door is what its size spans along that direction.
        const CVector3D out = pPlayer->position - box.trigger->centre;
        const float alongDoor = out.x * doorSide.x + out.z * doorSide.z;
        const float boxReach = std::fabs(doorSide.x) * box.trigger->size.x / 2.0f +
                               std::fabs(doorSide.z) * box.trigger->size.z / 2.0f;
        const float beyond = boxReach + pPlayer->GetRadius() + ARRIVAL_CLEARANCE;
        pPlayer->SetPositionNow(pPlayer->position + doorSide * (beyond - alongDoor));
        pPlayer->heading = doorSide;
        pPlayer->FaceDirection(doorSide);
    }
}

void CStairs::OccupyCurrentTile()
{
    if (!floor)
        return;
    // Wall kind for the moment, so that the line closes its cells like a wall.
    kind = EEntityKind::Wall;
    for (int i = 0; i < WALL_LINE_CELLS; ++i)
    {
        CVector3D at;
        LocalToWorld(at, CVector3D(CELL * i, 0.0f, WALL_LINE_Z));
        CTile* pCell = floor->GetTileAt(at);
        if (!pCell)
            continue;
        pCell->AddOccupant(this);
        if (!cells.Contains(pCell))
            cells.PushBack(pCell);
    }
    kind = EEntityKind::Stairs;

    for (float x = collisionBoxMinimum.x + 3.0f * CELL; x < collisionBoxMaximum.x + 2.0f * CELL;
         x += CELL)
    {
        for (float z = collisionBoxMinimum.z + CELL; z <= collisionBoxMaximum.z; z += CELL)
        {
            CVector3D at;
            LocalToWorld(at, CVector3D(x - CELL / 2.0f, 0.0f, z - CELL / 2.0f));
            CTile* pCell = floor->GetTileAt(at);
            if (!pCell)
                continue;
            // Marks of the cell's own, not recomputed from the occupants.
            pCell->stairWell = pCell->stairs = true;
            pCell->blockerMask = CTile::WORKERS_ZONE_BIT;
        }
    }
}

bool CStairs::MayClimb(CBaseEntity* pEntity, bool checkGeneralTimer) const
{
    CGameWorld* world = CGameWorld::GetInstance();
    if (world->gameOverDuration >= 0.0f)
        return false;
    CPlayer* player = world->player;
    if (!pEntity || pEntity != player)
        return false;
    if (player->burning || player->forcedMove.timeLeft > 0.0f)
        return false;
    return !(checkGeneralTimer && player->timer > 0.0f);
}

bool CStairs::LetDickFollow()
{
    if (!StorySetting(EStorySetting::StairsLetDickFollow))
        return false;
    RaiseStorySignal(EStorySignal::DickFollowRequested, this);
    return true;
}

void CStairs::OnClimbUp(CBaseEntity* pEntity)
{
    if (!MayClimb(pEntity, true) || LetDickFollow())
        return;
    CGameWorld* world = CGameWorld::GetInstance();
    CGameStateManager* story = CGameStateManager::GetInstance();
    CScenario* current = world->currentScenario;
    const bool onThisFloor = current && current == floor;
    const int state = story->m_state;
    if (onThisFloor && current->floorIndex == ARNOLD_FLOOR && state >= STORY_STATE_ON_THE_WAY_UP &&
        state <= STORY_STATE_ROOF_BATTLE)
    {
        // Arnold waits at the top: there is no way up here.
        if (story->m_arnoldCatchCount != 0)
        {
            story->SaveCheckpoint(&ARNOLD_CHECKPOINT, current);
            CTimeLineManager::GetInstance()->Play(ETimeLine::ArnoldKillsOrrin);
        }
        else
        {
            CTimeLineManager::GetInstance()->Play(ETimeLine::ArnoldGetsOrrin);
        }
        return;
    }
    if (onThisFloor && current->floorIndex == FIRE_GATE_FLOOR && state >= STORY_STATE_FIRST_AGENT &&
        state <= STORY_STATE_CAUGHT_BY_AGENT)
    {
        story->SetState(STORY_STATE_UP_FROM_GROUND_FLOOR);
        story->SaveCheckpoint(&FIRE_GATE_CHECKPOINT, current);
    }
    ChangeFloor(+1);
}

void CStairs::OnClimbDown(CBaseEntity* pEntity)
{
    if (!MayClimb(pEntity, false) || LetDickFollow())
        return;
    ChangeFloor(-1);
}

void CStairs::ChangeFloor(int delta)
{
    CScenario* current = CGameWorld::GetInstance()->currentScenario;
    if (!current || current != floor || CTimeLineManager::GetInstance()->GetCurrent())
        return;
    RaiseStorySignal(delta > 0 ? EStorySignal::StairsClimbedUp : EStorySignal::StairsClimbedDown,
                     this);
}
