/*
 * The lift's door cycle: opening on an arrival, the close countdown, the doorway sweep that
 * holds or reopens closing doors (they never crush), the leaves' slide and their collision.
 */
#include "props/Building.h"

#include "V7R/IModel.h"
#include "shared/maths/Polygon.h"

#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "story/kit/StorySettings.h"

namespace
{
// All four places are in the lift's own axes. Each leaf slides 15 units sideways, leaving 16
// between their origins when shut.
const CVector3D LEAF_A_OPEN(-23.0f, 0.0f, 44.0f);
const CVector3D LEAF_A_CLOSED(-8.0f, 0.0f, 44.0f);
const CVector3D LEAF_B_OPEN(23.0f, 0.0f, 44.0f);
const CVector3D LEAF_B_CLOSED(8.0f, 0.0f, 44.0f);
const CVector3D SWEEP_RAISE(0.0f, 20.0f, 0.0f);
// The step equals the radius, so neighbouring balls overlap and leave no gap along the line.
constexpr float SWEEP_STEP = 3.0f;
constexpr float SWEEP_RADIUS = 3.0f;
constexpr float SLIDE_RATE = 2.0f;
// Shares of the remaining slide (squared, over the full slide squared).
constexpr float COLLISION_OFF_WHILE_OPENING = 0.4f;
// With a slide of 15 units, the doorway is checked while more than about 11.6 remain, the first
// 3.4 of the closing. The 0.4 above means that opening leaves stop blocking with about 9.5 to go.
constexpr float CHECK_WHILE_CLOSING = 0.6f;
constexpr float SLIDE_DONE = 0.001f;
constexpr float RETRY_SECONDS = 1.0f;

float SquaredDistance(const CVector3D& a, const CVector3D& b)
{
    const CVector3D d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace

// First come the rules for the player and his team, then a sweep of balls between the open leaves:
// 46 units in steps of 3 make 16 balls. It is not a pure test, since a player outside the cabin
// has his distant team mates dropped. Without a floor the doorway counts as blocked.
bool CLift::IsDoorwayClear()
{
    if (!floor)
        return false;
    CPlayer* player = CGameWorld::GetInstance()->player;
    if (!panelSuppressed && player)
    {
        if (HoldsPlayer())
        {
            // The doors wait for a player inside until he has chosen another floor and closed the
            // panel.
            if (player->liftPanelOpen || player->selectedFloor == floor->floorIndex)
                return false;
        }
        else
        {
            player->DropDistantTeamMates();
        }
        if (player->IsTeamMateInLift(this) && player->selectedFloor == floor->floorIndex)
            return false;
    }
    CVector3D a, b;
    LocalToWorld(a, LEAF_A_OPEN);
    LocalToWorld(b, LEAF_B_OPEN);
    a += SWEEP_RAISE;
    b += SWEEP_RAISE;
    CVector3D along = b - a;
    const float length = along.GetMagnitude();
    if (length > 0.0f)
        along = along * (1.0f / length);
    for (auto* node = floor->entitiesByName.GetHead(); node; node = node->next)
    {
        CBaseEntity* pEntity = node->value;
        if (!pEntity || pEntity == this || pEntity->hidden || pEntity->health <= 0.0f ||
            pEntity->noCollision)
            continue;
        CVector3D centre = pEntity->renderedPosition;
        centre.y += pEntity->heightOffset;
        for (float d = 0.0f; d <= length; d += SWEEP_STEP)
            if (SphereOverlap(a + along * d, SWEEP_RADIUS, centre, pEntity->radius, nullptr,
                              nullptr))
                return false;
    }
    return true;
}

// Works on the cells under the shut leaves. Freeing one takes it out of both lists, the cell's
// occupants and the lift's cells, before the floor relinks it.
void CLift::SetDoorCells(bool occupied)
{
    if (!floor)
        return;
    for (const CVector3D& local : {LEAF_A_CLOSED, LEAF_B_CLOSED})
    {
        CVector3D at;
        LocalToWorld(at, local);
        CTile* pCell = floor->GetTileAt(at);
        if (!pCell)
            continue;
        if (occupied)
        {
            OccupyTile(pCell);
        }
        else
        {
            pCell->RemoveOccupant(this);
            cells.Remove(pCell);
            floor->RelinkTile(pCell);
        }
    }
}

// A blocked doorway leaves the state alone and ensures at least a second before the next try. When
// clear, the cells are taken at once, before the leaves have moved.
void CLift::CloseDoors()
{
    if (doorState != DOOR_OPEN && doorState != DOOR_OPENING)
        return;
    called = false;
    if (IsDoorwayClear())
    {
        SetDoorCells(true);
        doorState = DOOR_CLOSING;
        // The lift's sounds have no numbered variants: first == count plays the name as it is.
        PlaySound("liftclose", 0, 0, false);
    }
    else if (doorCountdown < RETRY_SECONDS)
    {
        doorCountdown = RETRY_SECONDS;
    }
}

// Does not check the state or a ride under way; that is left to its callers.
void CLift::BeginOpening()
{
    PlaySound("liftopen", 0, 0, false);
    SetDoorCells(false);
    doorState = DOOR_OPENING;
    if (model)
    {
        model->SetMeshVisible("callernotpushed", true);
        model->SetMeshVisible("callerpushed", false);
    }
}

// Opens without the bell and without zombies, unlike Arrive.
void CLift::OpenDoors()
{
    called = false;
    if (StorySetting(EStorySetting::LiftRideUnderWay))
        return;
    if (doorState != DOOR_CLOSED && doorState != DOOR_CLOSING)
        return;
    BeginOpening();
}

// Doors already open or opening are left alone, so the bell does not ring twice for one opening.
// Closing doors are turned back.
void CLift::Arrive()
{
    called = false;
    if (StorySetting(EStorySetting::LiftRideUnderWay))
        return;
    if (doorState != DOOR_CLOSED && doorState != DOOR_CLOSING)
        return;
    PlaySound("liftding", 0, 0, false);
    BeginOpening();
    SpawnArrivalZombies();
}

// The counterpart of OpenDoors and Arrive: it acts only while the ride is under way, when they
// refuse.
void CLift::OpenDoorsAfterRide()
{
    if (!StorySetting(EStorySetting::LiftRideUnderWay))
        return;
    doorState = DOOR_CLOSED;
    UpdateDoors(0.0f);
    BeginOpening();
}

void CLift::PlaceLeaves(bool open)
{
    CVector3D a, b;
    LocalToWorld(a, open ? LEAF_A_OPEN : LEAF_A_CLOSED);
    LocalToWorld(b, open ? LEAF_B_OPEN : LEAF_B_CLOSED);
    doorLeafA->SetPositionNow(a);
    doorLeafB->SetPositionNow(b);
}

void CLift::UpdateDoors(float dt)
{
    if (!doorLeafA || !doorLeafB)
        return;
    doorLeafA->SetRotationNow(rotation);
    doorLeafB->SetRotationNow(rotation);
    switch (doorState)
    {
    case DOOR_CLOSED:
        PlaceLeaves(false);
        SetDoorCollision(true);
        return;
    case DOOR_OPEN:
        PlaceLeaves(true);
        SetDoorCollision(false);
        return;
    default:
        break;
    }
    const bool opening = doorState == DOOR_OPENING;
    CVector3D targetA, targetB, openA, closedA;
    LocalToWorld(targetA, opening ? LEAF_A_OPEN : LEAF_A_CLOSED);
    LocalToWorld(targetB, opening ? LEAF_B_OPEN : LEAF_B_CLOSED);
    LocalToWorld(openA, LEAF_A_OPEN);
    LocalToWorld(closedA, LEAF_A_CLOSED);
    // The leaves cover a share of what remains, so they slow towards the end: with short frames a
    // full slide takes about 1.7 seconds. The clamp stops a long frame from overshooting.
    float t = SLIDE_RATE * dt;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    doorLeafA->SetPositionNow(LerpVector(doorLeafA->position, targetA, t));
    doorLeafB->SetPositionNow(LerpVector(doorLeafB->position, targetB, t));
    const float full = SquaredDistance(openA, closedA);
    // Measured to the current target, so it starts at 1 for a full slide and falls towards 0
    // whichever way the doors move.
    const float r = full > 0.0f ? SquaredDistance(doorLeafA->position, targetA) / full : 0.0f;
    if (opening && r < COLLISION_OFF_WHILE_OPENING)
        SetDoorCollision(false);
    if (!opening && r > CHECK_WHILE_CLOSING)
    {
        if (IsDoorwayClear())
            SetDoorCollision(true);
        else
        {
            // Something stands in the way, so the doors turn back. During a ride Arrive does
            // nothing, and the check is repeated on the next update.
            Arrive();
            return;
        }
    }
    if (r < SLIDE_DONE)
    {
        if (opening)
        {
            doorState = DOOR_OPEN;
        }
        else
        {
            doorState = DOOR_CLOSED;
            // Passengers go first, so leftover zombies are dealt with before the ride is
            // signalled.
            RemovePassengers();
            StartRide();
        }
    }
}

// The early return makes it cheap to call on every update, as the resting states do.
void CLift::SetDoorCollision(bool on)
{
    if (on == doorCollisionOn)
        return;
    doorCollisionOn = on;
    for (auto* node = doorPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(on);
}
