/*
 * The lift's calls, its use at the call button and the panel, the refusal while the lifts are
 * out of order, the zombies it may bring up and the start of the ride.
 */
#include "props/Building.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "shared/maths/Polygon.h"

#include "entities/EntityKind.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/ObjMeshLoader.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "ai/core/AIBase.h"
#include "story/StoryStates.h"
#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"
#include "entities/Gaits.h"

#include <algorithm>

namespace
{
// The story states in which the lifts are out of order.
constexpr float AUTO_ARRIVAL_MIN = 60.0f;
constexpr float AUTO_ARRIVAL_MAX = 120.0f;
// A pressed call button brings the cabin in 3 to 6 seconds: this minimum plus a random part of the
// spread.
constexpr float CALL_ARRIVAL_MIN = 3.0f;
constexpr float CALL_ARRIVAL_SPREAD = 3.0f;
// Twelve units, squared so that IsNear needs no square root.
constexpr float SPOT_REACH_SQUARED = 144.0f;
constexpr float CELL = 16.0f;
constexpr float ZOMBIE_MARGIN = 24.0f;
constexpr int MAX_ARRIVAL_ZOMBIES = 4;
// The roof shade: a quad just under the cabin's top, inset from its walls.
constexpr float ROOF_SHADE_DROP = 2.0f;
constexpr float ROOF_SHADE_INSET = 8.0f;
constexpr float ROOF_SHADE_RATE = 5.0f;
// The cabins of the new floor this close to the ride's cabin are the one it arrives in.
constexpr float RIDE_ARRIVAL_REACH_SQUARED = 64.0f;
constexpr float BORDER_NUDGE = 0.5f;

// Both spots are in the lift's own axes; OccupyCurrentTile turns them into the world positions
// that the reach tests use.
const CVector3D CALL_BUTTON_SPOT(-24.0f, 0.0f, 60.0f);
const CVector3D PANEL_SPOT(24.0f, 0.0f, 20.0f);
// Where the button hint shows at either spot, model-local.
const CVector3D CALL_BUTTON_HINT_RAISE(0.0f, 25.0f, -10.0f);
const CVector3D PANEL_HINT_SHIFT(25.0f, 0.0f, 0.0f);

const char* const REFUSAL_LINES[] = {
    "They seem to be out of order.",
    "Someone has blocked the lifts!",
    "Not working...",
    "The lifts are no longer working!",
};

// Both ends of the range count, so the test depends on the order of the story states: a state
// inserted between these two also puts the lifts out of order.
bool IsOutOfOrder()
{
    const int state = CGameStateManager::GetInstance()->m_state;
    return state >= STORY_STATE_AGENTS_ARRIVE && state <= STORY_STATE_BUILDING_EXPLODES;
}

// Measures on the ground plane only, so a difference in height never matters. A null entity is
// near nothing.
bool IsNear(const CBaseEntity* pEntity, const CVector3D& spot)
{
    if (!pEntity)
        return false;
    const float dx = pEntity->position.x - spot.x;
    const float dz = pEntity->position.z - spot.z;
    return dx * dx + dz * dz < SPOT_REACH_SQUARED;
}

// A random fraction for scaling ranges. Both sides are cast first, since dividing the integers
// would give 0 for nearly every draw.
float Unit()
{
    return static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX);
}
} // namespace

// The first arrival by itself is drawn here, 60 to 120 seconds ahead, and only if the lifts work
// at that moment; Update draws the later ones.
CLift::CLift()
{
    kind = EEntityKind::Wall;
    castsShadow = false;
    castsStaticShadow = true;
    if (CGameStateManager::GetInstance()->AreLiftsWorking())
        arrivalCountdown = AUTO_ARRIVAL_MIN + (AUTO_ARRIVAL_MAX - AUTO_ARRIVAL_MIN) * Unit();
}

// The cabin cells hold a pointer back to this lift, so they must be released before it goes. The
// two leaves belong to the lift and are deleted with it.
CLift::~CLift()
{
    ReleaseCabinCells();
    delete doorLeafA;
    delete doorLeafB;
}

void CLift::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    if (model)
    {
        model->SetMeshVisible("callerpushed", false);
        model->SetToonShadeMode(1);
    }
    // Init may run again on the same lift, so the earlier leaves go before new ones are made.
    delete doorLeafA;
    delete doorLeafB;
    doorLeafA = new CBaseEntity();
    doorLeafB = new CBaseEntity();
    for (CBaseEntity* pLeaf : {doorLeafA, doorLeafB})
    {
        // The leaves are separate entities and get the lift's device and floor before their own
        // Init runs.
        pLeaf->device = device;
        pLeaf->floor = floor;
        pLeaf->Init("liftdoor");
    }
    LoadDoorPolygons();
}

void CLift::LoadDoorPolygons()
{
    // Kept among the lift's own polygons, so they follow its placement; a lift without the
    // file simply has no door polygons.
    CKvoString path = "models/";
    path += typeName;
    path += "/liftdoorcol.obj";
    CKvoDList<CPolygon*> loaded;
    CObjMeshLoader loader;
    loader.Load(path.GetText(), &loaded);
    for (auto* node = loaded.GetHead(); node; node = node->next)
    {
        node->value->SetOwner(this);
        // SetDoorCollision returns early when its flag does not change, so freshly loaded polygons
        // must start out in agreement with the flag or they would stay wrong until the next real
        // change.
        node->value->SetCollisionEnabled(doorCollisionOn);
        doorPolygons.PushBack(node->value);
        collisionPolygons.PushBack(node->value);
    }
    if (floor)
        floor->AddPolygons(loaded);
}

void CLift::Activate()
{
    CDynamicCollisionEntity::Activate();
    // The cabin the player rode up or down in stands open for him on the new floor.
    if (!CGameWorld::GetInstance()->floorChangeByLift)
        return;
    // The cabin is recognised by its place: within 8 units of the ride's cabin on the ground
    // plane, height ignored. The ride's cabin itself is left alone.
    const CBaseEntity* pRideCabin = CGameWorld::GetInstance()->rideCabin;
    if (!pRideCabin || pRideCabin == this)
        return;
    const float dx = pRideCabin->position.x - position.x;
    const float dz = pRideCabin->position.z - position.z;
    if (dx * dx + dz * dz > RIDE_ARRIVAL_REACH_SQUARED)
        return;
    // UpdateDoors with no time puts the leaves at their shut places, so that the opening slides
    // from there. BeginOpening is called directly because Arrive would refuse during a ride, and
    // would otherwise ring and bring zombies.
    doorState = DOOR_CLOSED;
    UpdateDoors(0.0f);
    BeginOpening();
}

void CLift::AddToScene()
{
    CDynamicCollisionEntity::AddToScene();
    for (CBaseEntity* pLeaf : {doorLeafA, doorLeafB})
        if (pLeaf)
            pLeaf->AddToScene();
}

void CLift::RemoveFromScene()
{
    CDynamicCollisionEntity::RemoveFromScene();
    for (CBaseEntity* pLeaf : {doorLeafA, doorLeafB})
        if (pLeaf)
            pLeaf->RemoveFromScene();
}

void CLift::UpdateRoofShade(float dt)
{
    if (!device || !CGameWorld::GetInstance()->player)
        return;
    const CVector3D& lo = collisionBoxMinimum;
    const CVector3D& hi = collisionBoxMaximum;
    const float top = hi.y - ROOF_SHADE_DROP;
    CVector3D corners[4];
    // The corners run round the quad in order, which lets the two triangles below share the
    // diagonal from corner 0 to corner 2. They are set in the lift's own axes and so turn with it.
    LocalToWorld(corners[0], CVector3D(lo.x + ROOF_SHADE_INSET, top, lo.z + ROOF_SHADE_INSET));
    LocalToWorld(corners[1], CVector3D(hi.x - ROOF_SHADE_INSET, top, lo.z + ROOF_SHADE_INSET));
    LocalToWorld(corners[2], CVector3D(hi.x - ROOF_SHADE_INSET, top, hi.z - ROOF_SHADE_INSET));
    LocalToWorld(corners[3], CVector3D(lo.x + ROOF_SHADE_INSET, top, hi.z - ROOF_SHADE_INSET));
    // A shut cabin without the player is roofed over; with him, or open, it fades clear.
    const bool shut = doorState == DOOR_CLOSED || doorState == DOOR_CLOSING;
    roofShadeTarget = shut && !HoldsPlayer() ? 1.0f : 0.0f;
    // The shade closes a share of the remaining gap on each update: at 0.02 seconds the share is
    // 0.1, so from 0 towards 1 it goes to 0.1, then 0.19. The clamp keeps a frame longer than 0.2
    // seconds from overshooting.
    const float t = std::clamp(ROOF_SHADE_RATE * dt, 0.0f, 1.0f);
    roofShade = (1.0f - t) * roofShade + t * roofShadeTarget;
    const float colour[4] = {0.0f, 0.0f, 0.0f, roofShade};
    device->AddFilledTriangle(&corners[0], &corners[1], &corners[2], colour);
    device->AddFilledTriangle(&corners[2], &corners[3], &corners[0], colour);
}

bool CLift::IsAtCallButton(const CBaseEntity* pEntity) const
{
    return IsNear(pEntity, callButtonSpot);
}

bool CLift::IsAtPanel(const CBaseEntity* pEntity) const
{
    return IsNear(pEntity, panelSpot);
}

bool CLift::HoldsPlayer() const
{
    CPlayer* player = CGameWorld::GetInstance()->player;
    return player && CBaseEntity::GetLift(player) == this;
}

// Walks the collision box in steps of one cell and samples near the middle of each. A box from -36
// to 36 gives x steps of -20, -4, 12 and 28, sampled at -27.5, -11.5, 4.5 and 20.5. The outer
// samples are occupied as walls, the inner ones only marked as cabin floor. The button and panel
// spots are worked out here too, so they are valid only once the lift has been placed.
void CLift::OccupyCurrentTile()
{
    if (!floor)
        return;
    for (float x = collisionBoxMinimum.x + CELL; x < collisionBoxMaximum.x; x += CELL)
    {
        for (float z = collisionBoxMinimum.z + CELL; z < collisionBoxMaximum.z; z += CELL)
        {
            // A cabin standing half a cell off the grid puts the sample on a cell border; taken
            // a little to the step's + side it falls in one cell whichever way it is turned.
            const CVector3D local(x - CELL / 2.0f + BORDER_NUDGE, 0.0f,
                                  z - CELL / 2.0f + BORDER_NUDGE);
            CVector3D at;
            LocalToWorld(at, local);
            CTile* pCell = floor->GetTileAt(at);
            if (!pCell)
                continue;
            // Comparing floats for equality works here because the loop starts from this very
            // expression.
            const bool edge = x == collisionBoxMinimum.x + CELL ||
                              x + CELL > collisionBoxMaximum.x ||
                              z == collisionBoxMinimum.z + CELL || z + CELL > collisionBoxMaximum.z;
            if (edge)
            {
                OccupyTile(pCell);
            }
            else
            {
                pCell->liftTile = true;
                pCell->lift = this;
                pCell->UpdateFlags();
                // Several samples, or a repeated call, can land in the same cell, which must be
                // listed only once.
                if (!cabinCells.Contains(pCell))
                    cabinCells.PushBack(pCell);
            }
        }
    }
    LocalToWorld(callButtonSpot, CALL_BUTTON_SPOT);
    CVector3D ahead;
    // A point one unit ahead, less the lift's position, leaves the direction alone, turned with
    // the lift.
    LocalToWorld(ahead, CVector3D(0.0f, 0.0f, -1.0f));
    callButtonFacing = ahead - position;
    callButtonFacing.Normalize();
    LocalToWorld(panelSpot, PANEL_SPOT);
    panelFacing = CVector3D(0.0f, 0.0f, 1.0f);
}

// Cabin cells are marked rather than occupied, so they need their own release besides the base
// class's work.
void CLift::LeaveTiles()
{
    CDynamicCollisionEntity::LeaveTiles();
    ReleaseCabinCells();
}

// Undoes the marks set by OccupyCurrentTile. The list ends up empty, so a second call, as from the
// destructor after LeaveTiles, does nothing.
void CLift::ReleaseCabinCells()
{
    for (auto* pNode = cabinCells.GetHead(); pNode; pNode = pNode->next)
    {
        CTile* pCell = pNode->value;
        // Another cabin placed over this one since keeps its mark.
        if (pCell->lift != this)
            continue;
        pCell->liftTile = false;
        pCell->lift = nullptr;
        pCell->UpdateFlags();
    }
    cabinCells.Clear();
}

// A lift is never refused its place, whatever already stands there.
bool CLift::CanOccupyArea(const CVector3D&, const CVector3D&, bool)
{
    return true;
}

void CLift::Update(float dt)
{
    CDynamicCollisionEntity::Update(dt);
    CPlayer* player = CGameWorld::GetInstance()->player;
    // While the player in this cabin has the panel open, the close countdown stands still.
    const bool riderChoosing = player && player->liftPanelOpen && HoldsPlayer();

    if (doorState == DOOR_OPEN && !riderChoosing)
    {
        doorCountdown -= dt;
        if (doorCountdown <= 0.0f)
        {
            // Reset before the attempt, so that if the doorway is blocked the next try has a
            // countdown to run down; CloseDoors may lengthen it but never shortens it.
            doorCountdown = DOOR_CLOSE_SECONDS;
            CloseDoors();
        }
    }
    // The arrival countdown runs only behind shut doors. When it reaches zero the doors start to
    // open and the next automatic arrival is drawn at once, but that one waits until they have
    // shut again.
    if (doorState == DOOR_CLOSED)
    {
        if (arrivalCountdown > 0.0f)
        {
            arrivalCountdown -= dt;
            if (arrivalCountdown <= 0.0f)
            {
                arrivalCountdown = 0.0f;
                Arrive();
            }
        }
        if (arrivalCountdown <= 0.0f && CGameStateManager::GetInstance()->AreLiftsWorking())
            arrivalCountdown = RandomFloat(AUTO_ARRIVAL_MIN, AUTO_ARRIVAL_MAX);
    }
    // Placed after the countdowns and before UpdateDoors, so an opening begun above is cancelled
    // before the leaves can move. The countdown is held back anew on each update for as long as
    // the state lasts.
    if (IsOutOfOrder())
    {
        doorState = DOOR_CLOSED;
        arrivalCountdown = HOLD_BACK;
    }
    UpdateRoofShade(dt);
    UpdateDoors(dt);
    UpdateUseHint();
}

// Sets the player's target and prompt only while this lift can be used. CanInteract is true at no
// place but the two spots, so a player who is not at the button must be at the panel.
void CLift::UpdateUseHint()
{
    CPlayer* player = CGameWorld::GetInstance()->player;
    if (!player || !CanInteract())
        return;
    player->targetName = name;
    player->promptAnchor = IsAtCallButton(player) ? CALL_BUTTON_SPOT + CALL_BUTTON_HINT_RAISE
                                                  : PANEL_SPOT + PANEL_HINT_SHIFT;
}

bool CLift::CanInteract()
{
    CGameWorld* world = CGameWorld::GetInstance();
    CPlayer* player = world->player;
    if (CGameStateManager::GetInstance()->m_powerOff || !floor || !player)
        return false;
    if (IsTimelineBlockingInteraction())
        return false;
    // An automatic arrival still 80 seconds off does not block a call, because called is false.
    // Once the button is pressed, it stays unusable until the arrival clears the flag.
    if (IsAtCallButton(player))
        return doorState == DOOR_CLOSED && (arrivalCountdown <= 0.0f || !called);
    // The panel answers only while the player's selected floor is still this one, that is, before
    // another has been chosen.
    if (IsAtPanel(player))
        return player->selectedFloor == floor->floorIndex &&
               !StorySetting(EStorySetting::LiftRideUnderWay);
    return false;
}

void CLift::BeginInteract()
{
    CPlayer* player = CGameWorld::GetInstance()->player;
    if (!player)
        return;
    if (IsAtCallButton(player))
    {
        // The player is moved exactly onto the spot but keeps his own height.
        player->SetPositionNow(CVector3D(callButtonSpot.x, player->position.y, callButtonSpot.z));
        player->FaceDirection(callButtonFacing);
    }
    else if (IsAtPanel(player))
    {
        player->SetPositionNow(CVector3D(panelSpot.x, player->position.y, panelSpot.z));
        player->FaceDirection(panelFacing);
    }
}

void CLift::Interact()
{
    // Cleared before anything else, so a suppression left from earlier does not hide the panel
    // this time.
    panelSuppressed = false;
    CPlayer* player = CGameWorld::GetInstance()->player;
    if (!player)
        return;
    if (IsOutOfOrder())
    {
        const int line = KvoRand() % static_cast<int>(std::size(REFUSAL_LINES));
        player->Say(REFUSAL_LINES[line], "", nullptr, false, 0.0f, 0.0f);
        return;
    }
    // Read before Use, so the answer is for the spot where the player stood when he acted.
    const bool atButton = IsAtCallButton(player);
    Use(player);
    if (atButton)
        called = true;
}

// At the button, open doors just get more time; otherwise the button lights and a countdown of 3
// to 6 seconds replaces any that was running. At the panel, shut or closing doors open first, then
// the panel shows. Use leaves called alone: Interact sets it.
void CLift::Use(CBaseEntity* pEntity)
{
    if (!pEntity)
        return;
    if (IsAtCallButton(pEntity))
    {
        if (doorState == DOOR_OPEN || doorState == DOOR_OPENING)
        {
            doorCountdown = DOOR_CLOSE_SECONDS;
            return;
        }
        if (model)
        {
            model->SetMeshVisible("callerpushed", true);
            model->SetMeshVisible("callernotpushed", false);
        }
        arrivalCountdown = CALL_ARRIVAL_MIN + CALL_ARRIVAL_SPREAD * Unit();
    }
    else if (IsAtPanel(pEntity))
    {
        Arrive();
        CPlayer* player = CGameWorld::GetInstance()->player;
        if (!panelSuppressed && player)
            player->SetLiftPanelVisible(true);
    }
}

// Runs when the doors have just shut. It moves nobody, but signals the story that a ride was
// chosen. HoldsPlayer must be tested before selectedFloor is read, since it also rules out a null
// player.
void CLift::StartRide()
{
    CGameWorld* world = CGameWorld::GetInstance();
    CPlayer* player = world->player;
    if (!floor || floor != world->currentScenario || !HoldsPlayer() ||
        player->selectedFloor == floor->floorIndex)
        return;
    RaiseStorySignal(EStorySignal::LiftRideChosen, this);
}

void CLift::SpawnArrivalZombies()
{
    if (!CGameStateManager::GetInstance()->AreLiftsWorking() || HoldsPlayer() || !floor)
        return;
    passengers.Clear();
    // One to four attempts, not zombies: an attempt that hits a blocked or occupied cell is not
    // repeated, so fewer may come, or none.
    const int attempts = KvoRand() % MAX_ARRIVAL_ZOMBIES + 1;
    CGameWorld* world = CGameWorld::GetInstance();
    for (int i = 0; i < attempts; ++i)
    {
        const float x0 = collisionBoxMinimum.x + ZOMBIE_MARGIN;
        const float x1 = collisionBoxMaximum.x - ZOMBIE_MARGIN;
        const float z0 = collisionBoxMinimum.z + ZOMBIE_MARGIN;
        const float z1 = collisionBoxMaximum.z - ZOMBIE_MARGIN;
        const float x = x0 + Unit() * (x1 - x0);
        const float z = z0 + Unit() * (z1 - z0);
        const CVector3D at = position + CVector3D(x, 0.0f, z);
        CTile* pCell = floor->GetTileAt(at);
        if (!pCell || pCell->blocked || pCell->occupants.GetCount() > 0)
            continue;
        CBaseEntity* pZombie = world->CreateEntity("zombie_final", &at, nullptr, floor);
        if (!pZombie)
            continue;
        CVector3D toPanel = panelSpot - at;
        toPanel.Normalize();
        pZombie->FaceDirection(toPanel);
        pZombie->Activate();
        // Names are kept instead of pointers, because a zombie may be gone by the time
        // RemovePassengers looks for it.
        passengers.PushBack(pZombie->name);
        // About half of them set off walking; the others are left as they were created.
        if (KvoRand() % 2 == 1 && pZombie->ai)
        {
            pZombie->ai->spawned = true;
            pZombie->ai->Wander(GAIT_WALK);
        }
    }
}

// Clears away arrivals that never left the cabin, once the doors are shut on them. Those who
// walked out live on, and nobody is removed while the player is inside. The list is emptied in
// either case.
void CLift::RemovePassengers()
{
    CGameWorld* world = CGameWorld::GetInstance();
    if (world->player && !HoldsPlayer())
    {
        for (auto* node = passengers.GetHead(); node; node = node->next)
        {
            const CKvoString& name = node->value;
            if (name == "DICKHEAD" || name == "DICKZOMBIE")
                continue;
            CBaseEntity* pZombie = world->FindEntity(name.GetText(), false);
            if (pZombie && !pZombie->IsKilledOrExpiring() && CBaseEntity::GetLift(pZombie) == this)
                pZombie->Kill();
        }
    }
    passengers.Clear();
}
