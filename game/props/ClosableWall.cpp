/*
 * CClosableWall: the two sliding leaves, the lock mesh that blocks the opening while they are
 * shut, and the open / opening / closing / closed state machine with the closing delay.
 */
#include "props/Walls.h"

#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/ObjMeshLoader.h"
#include "floor/Scenario.h"

#include "V7R/IModel.h"
#include "story/kit/StorySettings.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float kLeafReceiveShadowFactor = 0.5f;
// While Orrin warns Dick the floors shut one after another from the bottom.
constexpr float kCloseDelayBase = 1.5f;
constexpr float kCloseDelayPerFloor = 0.15f;
constexpr float kClosedShakeAmplitude = 3.0f;
constexpr float kClosedShakeSeconds = 0.25f;
} // namespace

CClosableWall::~CClosableWall()
{
    delete firstLeaf;
    delete secondLeaf;
    lockPolygons.Clear();
}

void CClosableWall::Init(const char* pszTypeName)
{
    CWall::Init(pszTypeName);
    SetupLeaves();
}

void CClosableWall::SetupLeaves()
{
    CGameWorld* pWorld = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    // Both types are needed, and a leaf that exists already stops the set-up, so a second call
    // cannot create the leaves twice.
    if (!pWorld || !firstLeafType || !secondLeafType || firstLeaf || secondLeaf)
        return;
    // The first leaf belongs on the wall's negative x side and the second on the positive one; the
    // later placements keep to these sides.
    CVector3D at = WallPoint(-leafCreationOffset);
    firstLeaf = pWorld->CreateEntity(firstLeafType, &at, &rotation, floor);
    at = WallPoint(leafCreationOffset);
    secondLeaf = pWorld->CreateEntity(secondLeafType, &at, &rotation, floor);
    for (CBaseEntity* pLeaf : {firstLeaf, secondLeaf})
    {
        if (!pLeaf || !pLeaf->model)
            continue;
        pLeaf->model->SetReceiveShadowFactor(kLeafReceiveShadowFactor);
        // The server-room door's leaves take the emergency tint; the building's shutters draw
        // their own overlay.
        if (!std::strstr(pLeaf->typeName.GetText(), "serverentrancedoor"))
            pLeaf->model->SetEmergencyFactor(0.0f);
    }
    LoadOwnPolygons("lockobject.obj", lockPolygons);
    closingWait = 0.0f;
    SetLockCollision(false);
}

void CClosableWall::LoadOwnPolygons(const char* pszFile, CKvoList<CPolygon*>& out)
{
    CKvoString path = "models/";
    path += typeName;
    path += "/";
    path += pszFile;
    CKvoDList<CPolygon*> loaded;
    CObjMeshLoader loader;
    loader.Load(path.GetText(), &loaded);
    for (auto* node = loaded.GetHead(); node; node = node->next)
    {
        // Each polygon is listed twice here: through out, where SetLockCollision finds the lock's
        // polygons to switch them, and in the wall's own collisionPolygons. The floor then gets
        // the whole batch at once.
        node->value->SetOwner(this);
        out.PushBack(node->value);
        collisionPolygons.PushBack(node->value);
    }
    if (floor)
        floor->AddPolygons(loaded);
}

CVector3D CClosableWall::WallPoint(float along)
{
    // Turned as the wall's model is turned, then moved to the wall.
    CMatrix4x4 turn;
    turn.Rota(rotation.x, rotation.y, rotation.z);
    // With no rotation and the wall at x = 100, an along of -20 gives x = 80.
    return CVector3D(along, 0.0f, 0.0f) * turn + position;
}

void CClosableWall::PlaceLeaf(CBaseEntity* pLeaf, float side, float offset)
{
    if (!pLeaf)
        return;
    // Offset 0 means shut: both leaves then stand at the wall's own origin, whatever their side.
    pLeaf->SetPositionNow(offset != 0.0f ? WallPoint(side * offset) : position);
    pLeaf->SetRotationNow(rotation);
}

// Only moves the leaves and leaves the state alone; SetOpen, SetClosed, or an Update in a moving
// or closed state places them again.
void CClosableWall::ParkLeaves()
{
    PlaceLeaf(firstLeaf, -1.0f, LEAF_PARKED_OFFSET);
    PlaceLeaf(secondLeaf, 1.0f, LEAF_PARKED_OFFSET);
}

void CClosableWall::ShowLeaves(bool visible)
{
    for (CBaseEntity* pLeaf : {firstLeaf, secondLeaf})
        if (pLeaf && pLeaf->model)
            pLeaf->model->SetVisible(visible);
}

// t is the share of the whole way from the start points, not of what remains, so those points must
// stay fixed during a movement. Both leaves must exist; Update gets here only past HasLeaves.
void CClosableWall::MoveLeaves(float offset, float t)
{
    ShowLeaves(true);
    firstLeaf->SetPositionNow(LerpVector(firstLeafStart, WallPoint(-offset), t));
    firstLeaf->SetRotationNow(rotation);
    secondLeaf->SetPositionNow(LerpVector(secondLeafStart, WallPoint(offset), t));
    secondLeaf->SetRotationNow(rotation);
}

// Jumps straight to shut, without the camera shake or OnClosed. The lock's collision is not
// touched here; Update switches it on in the Closed state.
void CClosableWall::SetClosed()
{
    state = EClosableWallState::Closed;
    PlaceLeaf(firstLeaf, -1.0f, 0.0f);
    PlaceLeaf(secondLeaf, 1.0f, 0.0f);
}

void CClosableWall::SetOpen()
{
    movementTimer = 0.0f;
    state = EClosableWallState::Open;
    PlaceLeaf(firstLeaf, -1.0f, LEAF_OPEN_OFFSET);
    PlaceLeaf(secondLeaf, 1.0f, LEAF_OPEN_OFFSET);
}

void CClosableWall::Open()
{
    // The request may be repeated every frame: a movement already under way keeps its timer and
    // start points.
    if (state == EClosableWallState::Opening || state == EClosableWallState::Open)
        return;
    // A reversal starts from wherever the leaves are.
    if (firstLeaf)
        firstLeafStart = firstLeaf->position;
    if (secondLeaf)
        secondLeafStart = secondLeaf->position;
    state = EClosableWallState::Opening;
    // A reversal also gets the full time: leaves caught halfway take as long for the half as they
    // would for the whole way.
    movementTimer = 0.0f;
}

void CClosableWall::Close()
{
    if (state == EClosableWallState::Closing || state == EClosableWallState::Closed)
        return;
    if (firstLeaf)
        firstLeafStart = firstLeaf->position;
    if (secondLeaf)
        secondLeafStart = secondLeaf->position;
    state = EClosableWallState::Closing;
    movementTimer = 0.0f;
}

void CClosableWall::OnClosed() {}

void CClosableWall::SetLockCollision(bool on)
{
    if (on == lockCollisionOn)
        return;
    lockCollisionOn = on;
    for (auto* node = lockPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(on);
}

float CClosableWall::GetCloseDelay() const
{
    if (!floor || !StorySetting(EStorySetting::DoorsCloseFloorByFloor))
        return 0.0f;
    // The ground value is 1.5 seconds at index 0; floor index 4 waits 4 * 0.15 + 1.5 = 2.1
    // seconds.
    return static_cast<float>(floor->floorIndex) * kCloseDelayPerFloor + kCloseDelayBase;
}

void CClosableWall::Update(float dt)
{
    CBaseEntity::Update(dt);
    DrawExteriorOverlay();
    const float delay = GetCloseDelay();
    if (!HasLeaves())
        return;
    switch (state)
    {
    case EClosableWallState::Open:
        SetLockCollision(false);
        if (hideLeavesWhenOpen)
            ShowLeaves(false);
        break;
    case EClosableWallState::Opening:
    {
        movementTimer += dt;
        const float t = std::min(movementTimer / movementDuration, 1.0f);
        // With a threshold of 0.5 the way stays blocked for the first half of the movement and is
        // free from t = 0.5 on.
        SetLockCollision(collisionThreshold > t);
        MoveLeaves(LEAF_OPEN_OFFSET, t);
        if (t >= 1.0f)
            state = EClosableWallState::Open;
        break;
    }
    case EClosableWallState::Closing:
    {
        // While the delay runs, the movement timer, the leaves and the lock stay as they are, so
        // an open doorway can still be walked through.
        if (closingWait < delay)
        {
            closingWait += dt;
            break;
        }
        // The way is blocked as soon as the leaves start to move, not when they meet, so nobody
        // can step between them on the way.
        SetLockCollision(true);
        movementTimer += CLOSING_SPEED_FACTOR * dt;
        const float t = std::min(movementTimer / movementDuration, 1.0f);
        MoveLeaves(0.0f, t);
        if (t >= 1.0f)
        {
            ShakeCamera(kClosedShakeAmplitude, kClosedShakeSeconds);
            // The state is set before OnClosed, so an override that moves on to a state of its own
            // is not overwritten.
            state = EClosableWallState::Closed;
            OnClosed();
        }
        break;
    }
    case EClosableWallState::Closed:
        SetLockCollision(true);
        ShowLeaves(true);
        PlaceLeaf(firstLeaf, -1.0f, 0.0f);
        PlaceLeaf(secondLeaf, 1.0f, 0.0f);
        break;
    default:
        break; // the subclasses' own states
    }
}

void CClosableWall::AddToScene()
{
    CBaseEntity::AddToScene();
    for (CBaseEntity* pLeaf : {firstLeaf, secondLeaf})
        if (pLeaf)
            pLeaf->AddToScene();
    ParkLeaves();
}

void CClosableWall::RemoveFromScene()
{
    CBaseEntity::RemoveFromScene();
    for (CBaseEntity* pLeaf : {firstLeaf, secondLeaf})
        if (pLeaf)
            pLeaf->RemoveFromScene();
    ParkLeaves();
}

void CClosableWall::Activate()
{
    CWall::Activate();
    for (CBaseEntity* pLeaf : {firstLeaf, secondLeaf})
        if (pLeaf)
            pLeaf->Activate();
    ParkLeaves();
    if (CGameStateManager::GetInstance()->IsBuildingSealed())
        SetClosed();
    else
        SetOpen();
}

void CClosableWall::Deactivate()
{
    // This also takes the leaves out and parks them. Their place and the state are set again at
    // the end, after the leaves' own Deactivate, from whether the building is sealed.
    RemoveFromScene();
    for (CBaseEntity* pLeaf : {firstLeaf, secondLeaf})
        if (pLeaf)
            pLeaf->Deactivate();
    if (CGameStateManager::GetInstance()->IsBuildingSealed())
        SetClosed();
    else
        SetOpen();
}

namespace
{
// Where a doorway wall's opening lies, in its own space.
const CVector3D kDoorwayPoints[2] = {{10.0f, 0.0f, 4.0f}, {-10.0f, 0.0f, 4.0f}};
} // namespace

int CClosableWall::DoorwayCells(CTile* out[2])
{
    int count = 0;
    if (!floor)
        return 0;
    for (const CVector3D& local : kDoorwayPoints)
    {
        CVector3D at;
        LocalToWorld(at, local);
        // A point with no tile is skipped and the array is filled without gaps, so only the first
        // count entries are set.
        if (CTile* pCell = floor->GetTileAt(at))
            out[count++] = pCell;
    }
    return count;
}

void CClosableWall::FreeDoorway()
{
    CTile* doorway[2];
    const int count = DoorwayCells(doorway);
    for (int i = 0; i < count; ++i)
    {
        doorway[i]->RemoveOccupant(this);
        cells.Remove(doorway[i]);
    }
    // A second loop, so that both tiles have lost this occupant before either is relinked. Without
    // a floor the count is 0 and the pointer is not used.
    for (int i = 0; i < count; ++i)
        floor->RelinkTile(doorway[i]);
}

// The counterpart of FreeDoorway: it asks for the same points again, so the wall must not have
// moved in between if the same tiles are to be taken back.
void CClosableWall::TakeDoorway()
{
    CTile* doorway[2];
    const int count = DoorwayCells(doorway);
    for (int i = 0; i < count; ++i)
        OccupyTile(doorway[i]);
}
