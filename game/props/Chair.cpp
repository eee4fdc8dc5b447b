/*
 * The office chair: its set-up, movement after pushes, the sitter's turn, pushes and their
 * shake, the blow rule, flight on its side, breaking, and turning toward a desk.
 */
#include "props/Furniture.h"

#include "sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "props/FurnitureRules.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"
#include "editor/EditorCursor.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include "V7R/IModel.h"
#include "sound/SoundGroups.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float CHAIR_RADIUS = 6.0f;
constexpr float CHAIR_HEIGHT = 6.0f;
constexpr float CHAIR_FLIGHT_HEIGHT = 7.0f;
constexpr float CHAIR_HEALTH = 25.0f;
constexpr float TURN_SPEED = 3.0f;
constexpr float SEATED_TURN_SPEED = 15.0f;
constexpr float EDITOR_TURN_SPEED = 10.0f;
constexpr const char* STANDING_USE = "sitinit|pickchair";
constexpr const char* LYING_USE = "pickchair";
// A chair lying on the floor rolls about x by up to this much when pushed.
constexpr float LYING_ROLL = 0.5f;
// A chair its seated worker pushes shakes toward a point this far beside it.
constexpr float SHAKE_SIDE = 8.0f;
constexpr float SHAKE_RATE = 5.0f;
constexpr float CAUGHT_UP = 0.01f;
// The neighbours a chair tries, in order, when the one ahead holds no desk.
const CVector3D SIDES[] = {CVector3D(0.0f, 0.0f, 1.0f), CVector3D(0.0f, 0.0f, -1.0f),
                           CVector3D(-1.0f, 0.0f, 0.0f), CVector3D(1.0f, 0.0f, 0.0f)};

bool IsSeated(CBaseEntity* pEntity)
{
    return pEntity && pEntity->actions && pEntity->actions->IsPlayingLike("sit");
}

bool IsEditing()
{
    return CGameWorld::GetInstance()->editorEnabled;
}

void SetEditorCursorYaw(const CVector3D& direction)
{
    if (!IsEditing() || !CLevelEditor::HasInstance() || !CLevelEditor::GetInstance()->cursor)
        return;
    CEditorCursor* pCursor = CLevelEditor::GetInstance()->cursor;
    pCursor->rotation.y = std::atan2(direction.x, direction.z);
}

// Looks one tile further along the direction, which therefore has to be of unit length. A point
// with no tile counts as free, so the floor's edge does not pass for a desk.
bool BlockedAhead(CScenario* pFloor, const CVector3D& position, const CVector3D& direction)
{
    CTile* pCell = pFloor->GetTileAt(position + direction * CTile::SIZE);
    return pCell && pCell->blocked;
}

void TakeRandomTurn(CBaseEntity& chair)
{
    if (chair.rotationMode == 2 || chair.rotationMode == 3)
    {
        CVector3D turned = chair.rotation;
        turned.x += RandomFloat(-LYING_ROLL, LYING_ROLL);
        chair.SetRotation(turned);
    }
    else
        chair.SetDirection(RandomFlatDirection());
}
} // namespace

CChair::CChair()
{
    radius = CHAIR_RADIUS;
    heightOffset = CHAIR_HEIGHT;
    health = maxHealth = CHAIR_HEALTH;
    turnSpeed = TURN_SPEED;
    rotationMode = 0;
    flightRadius = CHAIR_RADIUS;
    registryFlag = true; // in the flagged registries, where blows and foam find it
}

void CChair::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (model)
        model->SetReceiveShadowFactor(FURNITURE_RECEIVE_SHADOW);
    useActions = STANDING_USE;
    itemClass = "chair";
    useReach = FURNITURE_USE_SIZE;
    SetUsable(true);
}

// A push is settled here and not in OnPushedBy, which only raises the flag, so several pushes
// between two updates are settled once. The old position is kept to tell at the end whether the
// chair has to retake its tile.
void CChair::UpdateMovement()
{
    ClearPushedEntities();
    radius = CHAIR_RADIUS;
    if (IsEditing())
    {
        turnSpeed = EDITOR_TURN_SPEED;
        SetPosition(position);
        return;
    }
    const CVector3D before = position;
    if (pushed)
    {
        pushed = false;
        SettleAfterPush(*this, CHAIR_RADIUS);
    }
    CBaseEntity* pUser = usable ? GetUser() : nullptr;
    if (IsSeated(pUser))
    {
        rotationMode = 0;
        // The chair follows the direction the sitter is drawn in, at speed 15 instead of 3, so it
        // does not lag behind him.
        SetDirection(pUser->renderedFacing);
        turnSpeed = SEATED_TURN_SPEED;
    }
    else
        turnSpeed = TURN_SPEED;
    if (!(position == before))
        RetakeCurrentTile(*this);
}

void CChair::OnPushedBy(CBaseEntity* pPusher)
{
    if (IsPlayer(pPusher) && model && model->IsInFrustum() && CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_CHAIR, this, false, true,
                                                          nullptr);
    pushed = true;
    TakeRandomTurn(*this);
}

// An office worker gets true on every path, even when the base push fails. Anyone else gets the
// base push's own result, except that a flying chair answers true at once. A worker's own chair
// also answers true without being moved.
bool CChair::Push(CBaseEntity* pPusher, const CVector3D& pusherPosition)
{
    const bool worker = pPusher && pPusher->kind == EEntityKind::OfficeWorker;
    if (flying || (worker && userName == pPusher->name))
        return true;
    if (CBaseEntity::Push(pPusher, pusherPosition))
        return true;
    if (!worker)
        return false;
    // A worker who cannot move it makes it rock on the spot instead.
    if (!(pPusher->actions && pPusher->actions->IsPlayingLike("sit")))
    {
        // The facing turned a quarter about y: (0, 0, 1) gives (-1, 0, 0). Only the drawn position
        // drifts that way, with a frame time of 0.02 by a tenth of the remaining distance;
        // position itself stays, so the chair keeps its tile.
        CVector3D side(-facing.z, 0.0f, facing.x);
        side.Normalize();
        renderedPosition =
            LerpVector(renderedPosition, position + side * SHAKE_SIDE, SHAKE_RATE * frameTime);
        // A new turn is picked only once the drawn facing has caught up with the last one.
        // Otherwise each call would replace the target before the turn could be seen.
        if (CVector3D::SqrDist(renderedFacing, facing) < CAUGHT_UP)
            TakeRandomTurn(*this);
    }
    return true;
}

// Only a user who is actually sitting holds the chair against others; he can still push it
// himself.
bool CChair::IsPushableBy(CBaseEntity* pEntity)
{
    CBaseEntity* pUser = GetUser();
    return !(pUser && IsSeated(pUser) && pEntity != pUser);
}

bool CChair::IgnoresCollisionWith(CBaseEntity* pEntity)
{
    // Tested before the flags, so the chair's user and doors still collide with it while
    // noCollision or passThrough is set.
    if (pEntity && (pEntity->name == userName || pEntity->kind == EEntityKind::Door))
        return false;
    if (noCollision || passThrough)
        return true;
    return actions && actions->current && actions->current->noCollision;
}

void CChair::SetPhysicsEnabled(bool on)
{
    // Without this a repeated call would leave the tiles and start the side flight again.
    if (flying == on)
        return;
    if (on)
        LeaveTiles();
    CBaseEntity::SetPhysicsEnabled(on);
    flightRadius = CHAIR_RADIUS;
    // Set when switching off too: a landed chair keeps height 7 until RestoreSpawnState puts it
    // back to 6.
    heightOffset = CHAIR_FLIGHT_HEIGHT;
    if (on)
        StartSideFlight(*this, LYING_USE);
}

void CChair::BreakIntoPieces()
{
    ArmEarlyGameOver(CGameStateManager::GetInstance()->m_assetsCountdown);
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_CHAIR_HIT, this, false, true,
                                                          nullptr);
    SpawnChairDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                     typeName, position);
}

void CChair::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    TakeFurnitureBlow(*this, damage, pAttacker, from);
}

bool CChair::CanOccupyTile(CTile* pCell)
{
    return CanFurnitureOccupyTile(pCell);
}

void CChair::ApplyWeaponDefinition()
{
    CVector3D grounded;
    AdjustToFloor(position, grounded);
    // Has to come before the alignment, because AlignToCell with a null tile looks the tile up
    // from position.
    SetPositionNow(grounded);
    AlignToCell(nullptr);
}

void CChair::AlignToTile()
{
    AlignToCell(nullptr);
}

void CChair::AlignToCell(CTile* pCell)
{
    if (!floor)
        return;
    if (!pCell)
        pCell = floor->GetTileAt(position);
    // Only a chair standing at a collision object (a desk's footprint) turns toward it.
    if (!pCell || !pCell->covered)
        return;
    const CVector3D first = facing;
    CVector3D chosen = first;
    // A facing that already has a blocked tile ahead is kept. Otherwise the first blocked
    // neighbour in the order of SIDES wins: a chair facing +x with a desk only toward -z finds +x
    // and +z free and turns to (0, 0, -1). With no blocked neighbour it keeps its facing.
    if (!BlockedAhead(floor, pCell->centre, first))
    {
        chosen = first;
        for (const CVector3D& side : SIDES)
            if (BlockedAhead(floor, pCell->centre, side))
            {
                chosen = side;
                break;
            }
    }
    FaceDirection(chosen);
    SetEditorCursorYaw(chosen);
}

void CChair::OnDropped(CBaseEntity* pHolder)
{
    RetakeCurrentTile(*this);
}

void CChair::RestoreSpawnState()
{
    timer = 0.0f;
    radius = CHAIR_RADIUS;
    heightOffset = CHAIR_HEIGHT;
    rotationMode = 0;
    turnSpeed = TURN_SPEED;
    SetRotationNow(CVector3D(0.0f, 0.0f, 0.0f));
    CBaseEntity::RestoreSpawnState();
    // Set after the base call, so a chair that was lying on its side can be sat on again whatever
    // the base restored.
    useActions = STANDING_USE;
    itemClass = "chair";
    useReach = FURNITURE_USE_SIZE;
    SetUsable(true);
    // Makes the next UpdateMovement settle the chair and, if that moves it, retake its tile.
    pushed = true;
}

void CChair::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point, const CVector3D& direction)
{
    OnFurnitureFoamHit(*this, pSprayer, point, direction);
}
