/*
 * The toilet block: walls off its cabins in the tile grid, marks its room, offers two
 * "toiletpoint" points in front of the cabins and keeps two trigger boxes there.
 */
#include "props/Furniture.h"

#include "player/Player.h"
#include "props/SmartPoint.h"
#include "shared/Functor.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "floor/Trigger.h"

#include "V7R/IModel.h"

namespace
{
// Closes the grid cells under the toilet block, marks the surrounding room and manages what
// belongs to it. Init builds two trigger boxes, which Update moves with the block and points at
// the current player. OccupyCurrentTile marks the cells and then creates the two smart points;
// LeaveTiles takes the points away again. The block deletes its triggers itself, while the points
// are deleted through the world.
constexpr float RECEIVE_SHADOW = 0.5f;
constexpr float OUTLINE_WIDTH = 0.4f;
// The cabin walls, in the block's model space.
const float CABIN_WALL_X = 8.0f;
// Spaced 16 apart, the same as the room's cell step, so each value falls in a different row of
// cells.
const float CABIN_WALL_Z[] = {-56.0f, -40.0f, -24.0f, -8.0f, 8.0f};
const CVector3D CLOSED_POINTS[] = {CVector3D(-56.0f, 0.0f, -56.0f), CVector3D(-56.0f, 0.0f, -40.0f),
                                   CVector3D(-40.0f, 0.0f, -40.0f), CVector3D(-40.0f, 0.0f, -56.0f),
                                   CVector3D(40.0f, 0.0f, -56.0f),  CVector3D(56.0f, 0.0f, -56.0f),
                                   CVector3D(40.0f, 0.0f, -40.0f),  CVector3D(56.0f, 0.0f, -40.0f),
                                   CVector3D(56.0f, 0.0f, 80.0f),   CVector3D(56.0f, 0.0f, -8.0f)};
// The room: 9 x 9 cells around the block.
constexpr int ROOM_HALF = 64;
constexpr int ROOM_STEP = 16;
// Shifts the loop values by half a step: -64 to 64 becomes -72 to 56 in model space.
constexpr float ROOM_CELL_OFFSET = 8.0f;
const CVector3D FIRST_POINT(-40.0f, 0.0f, -31.0f);
const CVector3D SECOND_POINT(40.0f, 0.0f, -31.0f);
const CVector3D FIRST_TRIGGER(-32.0f, 8.0f, -24.0f);
const CVector3D SECOND_TRIGGER(32.0f, 0.0f, -24.0f);
const CVector3D TRIGGER_SIZE(32.0f, 48.0f, 16.0f);

// Takes the pointer by reference so the member is cleared too; a second call then does nothing.
// The point leaves its tiles before deletion, while it still exists to do so.
void RemovePoint(CSmartPoint*& pPoint)
{
    if (!pPoint)
        return;
    pPoint->LeaveTiles();
    CGameWorld::GetInstance()->DeleteEntity(pPoint);
    pPoint = nullptr;
}
} // namespace

CToilet::CToilet()
{
    kind = EEntityKind::Toilet;
    castsShadow = false;
    castsStaticShadow = true;
}

CToilet::~CToilet()
{
    delete firstTrigger;
    delete secondTrigger;
}

void CToilet::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    if (model)
    {
        model->SetReceiveShadowFactor(RECEIVE_SHADOW);
        model->SetOutlineWidth(OUTLINE_WIDTH);
    }
    for (CTrigger** ppTrigger : {&firstTrigger, &secondTrigger})
    {
        // Init may run again, so the earlier trigger goes first. The new one copies the block's
        // floor here, which therefore has to be set before Init.
        delete *ppTrigger;
        *ppTrigger = new CTrigger(device);
        (*ppTrigger)->floor = floor;
        (*ppTrigger)->onEnter =
            new CParamFunctor<CToilet, CBaseEntity*>(&CToilet::OnTriggerEntered, this);
    }
}

// Entering a box has no effect of its own; this is the target the functors from Init need.
void CToilet::OnTriggerEntered(CBaseEntity* pEntity) {}

void CToilet::Update(float dt)
{
    CDynamicCollisionEntity::Update(dt);
    // During a fade the boxes are neither moved nor tested.
    if (CGameWorld::GetInstance()->IsFading())
        return;
    const struct
    {
        CTrigger* trigger;
        const CVector3D& centre;
    } boxes[] = {{firstTrigger, FIRST_TRIGGER}, {secondTrigger, SECOND_TRIGGER}};
    for (const auto& box : boxes)
    {
        if (!box.trigger)
            continue;
        // The boxes are not the world's, so no one else drops a player who is gone: they
        // watch whoever is the player now.
        CBaseEntity* pPlayer = CGameWorld::GetInstance()->player;
        // The count is tested first, because an empty list has no head to read. The old entry is
        // only compared as a pointer, never followed, since that player may be gone.
        if (box.trigger->watched.GetCount() != 1 ||
            box.trigger->watched.GetHead()->value != pPlayer)
        {
            box.trigger->watched.Clear();
            // Cleared together with the watched list, so no former player is left in it and a new
            // one starts as not inside.
            box.trigger->inside.Clear();
            if (pPlayer)
                box.trigger->watched.PushBack(pPlayer);
        }
        // Placed anew on each update, before the box is tested, so it follows the block if that
        // moves.
        LocalToWorld(box.trigger->centre, box.centre);
        box.trigger->SetSize(TRIGGER_SIZE);
        box.trigger->Update();
    }
}

bool CToilet::CanOccupyCurrentTile()
{
    return true;
}

void CToilet::OccupyCurrentTile()
{
    // Its own floor's cells and points, whichever floor is current: the floors are read before
    // any of them is.
    if (!floor)
        return;
    // Turns a model-space point into a cell and occupies it. A negative index means there is no
    // cell there, and the point is skipped.
    auto occupyAt = [this](const CVector3D& local)
    {
        CVector3D at;
        LocalToWorld(at, local);
        const int index = GetCellIndex(at);
        if (index >= 0)
            OccupyTile(floor->GetTile(index));
    };
    // Taken as a wall, so the cabins' cells are closed.
    kind = EEntityKind::Wall;
    // Two walls by five rows give ten points, and the closed points below add ten more.
    for (float z : CABIN_WALL_Z)
    {
        occupyAt(CVector3D(-CABIN_WALL_X, 0.0f, z));
        occupyAt(CVector3D(CABIN_WALL_X, 0.0f, z));
    }
    for (const CVector3D& local : CLOSED_POINTS)
        occupyAt(local);
    // Has to be restored before anything else looks at the block; an early return added above
    // would leave it posing as a wall.
    kind = EEntityKind::Toilet;

    for (int x = -ROOM_HALF; x <= ROOM_HALF; x += ROOM_STEP)
        for (int z = -ROOM_HALF; z <= ROOM_HALF; z += ROOM_STEP)
        {
            CVector3D at;
            LocalToWorld(at, CVector3D(static_cast<float>(x) - ROOM_CELL_OFFSET, 0.0f,
                                       static_cast<float>(z) - ROOM_CELL_OFFSET));
            const int index = GetCellIndex(at);
            // Cells beyond the grid are skipped, so a block near the floor's edge marks just the
            // part of the room that exists.
            if (CTile* pCell = index >= 0 ? floor->GetTile(index) : nullptr)
            {
                pCell->maskRelease = true;
                // Added with OR, so bits already set in the cell's mask survive.
                pCell->blockerMask |= CTile::ERRAND_ZONE_BIT;
            }
        }
    CreatePoints();
}

void CToilet::LeaveTiles()
{
    CDynamicCollisionEntity::LeaveTiles();
    RemovePoints();
}

bool CToilet::CanOccupyArea(const CVector3D&, const CVector3D&, bool)
{
    return true;
}

// Marks nothing: the block's cells are taken in OccupyCurrentTile from its fixed points, not from
// a bounding area.
void CToilet::OccupyArea(const CVector3D&, const CVector3D&, bool) {}

void CToilet::RemovePoints()
{
    RemovePoint(firstPoint);
    RemovePoint(secondPoint);
}

void CToilet::CreatePoints()
{
    // Old points go first, so occupying the tiles again does not leave duplicates behind.
    RemovePoints();
    CVector3D ahead;
    LocalToWorld(ahead, CVector3D(0.0f, 0.0f, -1.0f));
    // Local -z as a world direction: subtracting the position removes the block's placement and
    // keeps its rotation. Both points share it.
    CVector3D facingOut = ahead - position;
    facingOut.Normalize();
    const CVector3D lift(0.0f, 1.0f, 0.0f);
    CVector3D at;
    LocalToWorld(at, FIRST_POINT);
    firstPoint = PlaceSmartPoint(device, floor, "toiletpoint", at + lift, facingOut);
    LocalToWorld(at, SECOND_POINT);
    secondPoint = PlaceSmartPoint(device, floor, "toiletpoint", at + lift, facingOut);
}
