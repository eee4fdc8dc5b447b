/*
 * The work-place computer: its work place in front of the desk, the flickering screens while
 * someone works, the desk it rides on, flight and breaking at the first thing it hits, foam,
 * and the chair whose sitter owns it.
 */
#include "props/Furniture.h"

#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "props/FurnitureRules.h"
#include "props/SmartPoint.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "editor/EditorCursor.h"
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include "V7R/IModel.h"

#include <cmath>

namespace
{
// The work place is the shared state here. It is made once the cell under the computer holds a
// desk and exactly one more occupant, and KillWorkplace removes it when the computer flies, is
// foamed, leaves the desk or dies. The desk tests read the tile's occupant list, so tiles must be
// up to date before they are asked. Breaking takes two steps: BreakIntoPieces for the debris and
// the countdown, then Kill for the entity and its work place.
constexpr float COMPUTER_RADIUS = 5.0f;
constexpr float COMPUTER_HEIGHT = 6.0f;
constexpr float COMPUTER_HEALTH = 25.0f;
constexpr float TURN_SPEED = 20.0f;
constexpr float EDITOR_TURN_SPEED = 10.0f;
constexpr const char* STANDING_USE = "sitinit|pickchair";
constexpr const char* LYING_USE = "pickchair";
constexpr const char* SCREENS[] = {"screen1", "screen2", "screen3"};
constexpr int SCREEN_COUNT = 3;
// A direction with both parts above this is diagonal.
constexpr float DIAGONAL = 0.1f;
// The sides a computer tries, in order, for a free front.
const CVector3D SIDES[] = {CVector3D(0.0f, 0.0f, 1.0f), CVector3D(0.0f, 0.0f, -1.0f),
                           CVector3D(-1.0f, 0.0f, 0.0f), CVector3D(1.0f, 0.0f, 0.0f)};

// Only the first occupant is examined, so a desk further down the list is not found. A missing,
// closed or empty cell is no desk cell.
bool IsDeskCell(const CTile* pCell)
{
    return pCell && !pCell->closed && pCell->occupants.GetCount() > 0 &&
           pCell->occupants.GetHead()->value->kind == EEntityKind::DynamicCollision;
}

// The desk must stand alone, so this holds only while the computer itself is not in the cell's
// list. IsOnDesk is the counterpart that wants two occupants.
bool IsLoneDeskCell(const CTile* pCell)
{
    return IsDeskCell(pCell) && pCell->occupants.GetCount() == 1;
}
} // namespace

CComputer::CComputer()
{
    radius = COMPUTER_RADIUS;
    heightOffset = COMPUTER_HEIGHT;
    turnSpeed = TURN_SPEED;
    health = maxHealth = COMPUTER_HEALTH;
    rotationMode = 0;
    registryFlag = true; // in the flagged registries, where blows and foam find it
}

void CComputer::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    if (model)
        model->SetReceiveShadowFactor(FURNITURE_RECEIVE_SHADOW);
    useActions = STANDING_USE;
    itemClass = "computer";
    useReach = FURNITURE_USE_SIZE;
    SetUsable(true);
    UpdateScreens();
}

void CComputer::UpdateScreens()
{
    if (!model)
        return;
    // At most one mesh shows: with the computer on and screenIndex 1, screen2 is visible and the
    // other two are hidden. Switched off, all three are hidden.
    for (int i = 0; i < SCREEN_COUNT; ++i)
        model->SetMeshVisible(SCREENS[i], on && screenIndex == i);
}

void CComputer::UpdateTimers()
{
    CBaseEntity::UpdateTimers();
    if (!on)
        return;
    screenTimer -= frameTime;
    if (screenTimer > 0.0f)
        return;
    screenTimer = SCREEN_INTERVAL;
    // The new pick may equal the old one, so a picture can stay for more than one interval.
    screenIndex = KvoRand() % SCREEN_COUNT;
    UpdateScreens();
}

void CComputer::UpdateMovement()
{
    // In the editor only the turn speed changes. A push noted meanwhile stays in the flag and is
    // handled on the first update after the editor closes.
    if (CGameWorld::GetInstance()->editorEnabled)
    {
        turnSpeed = EDITOR_TURN_SPEED;
        return;
    }
    turnSpeed = TURN_SPEED;
    ClearPushedEntities();
    // Kept from before the settling below, so the comparison at the end sees what it moved. A
    // change in height alone does not retake the tile.
    const CVector3D before = position;
    if (pushed)
    {
        CVector3D grounded;
        AdjustToFloor(position, grounded);
        SetPosition(grounded);
        pushed = false;
        SettleAfterPush(*this, COMPUTER_RADIUS);
    }
    if (position.x != before.x || position.z != before.z)
        RetakeCurrentTile(*this);
}

void CComputer::OnPushedBy(CBaseEntity* pPusher)
{
    pushed = true;
}

bool CComputer::OnHitPolygon(CPolygon* pPolygon, const CVector3D& hit, const CVector3D& normal)
{
    // A thrown computer never bounces: the first wall or floor breaks it.
    if (!flying)
        return CBaseEntity::OnHitPolygon(pPolygon, hit, normal);
    BreakIntoPieces();
    Kill();
    return false;
}

void CComputer::OnHitEntity(CBaseEntity* pEntity)
{
    // The base handler runs first and may already kill the computer; the test after it keeps one
    // impact from spawning the debris twice.
    CBaseEntity::OnHitEntity(pEntity);
    if (killed)
        return;
    BreakIntoPieces();
    Kill();
}

void CComputer::Kill()
{
    CBaseEntity::Kill();
    KillWorkplace();
}

bool CComputer::IsPushableBy(CBaseEntity* pEntity)
{
    return true;
}

bool CComputer::IgnoresCollisionWith(CBaseEntity* pEntity)
{
    return false;
}

// The parameter hides the member of the same name that tells whether the screens are lit; the
// state compared here is flying. Asking for the state already held changes nothing, so a flight is
// not started twice.
void CComputer::SetPhysicsEnabled(bool on)
{
    if (flying == on)
        return;
    KillWorkplace();
    CBaseEntity::SetPhysicsEnabled(on);
    if (on)
        StartSideFlight(*this, LYING_USE);
}

// The computer is still alive afterwards: callers must follow with Kill, as the hit handlers and
// OnFoamHit do.
void CComputer::BreakIntoPieces()
{
    ArmEarlyGameOver(CGameStateManager::GetInstance()->m_computerCountdown);
    SpawnComputerDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                        typeName, position);
}

void CComputer::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    TakeFurnitureBlow(*this, damage, pAttacker, from);
}

// Exactly two occupants are wanted, the desk first, so a third one makes this false. Without pDesk
// any desk will do.
bool CComputer::IsOnDesk(CBaseEntity* pDesk)
{
    CTile* pCell = floor ? floor->GetTileAt(position) : nullptr;
    if (!IsDeskCell(pCell) || pCell->occupants.GetCount() != 2)
        return false;
    return !pDesk || pCell->occupants.GetHead()->value == pDesk;
}

bool CComputer::IsFrontFree()
{
    // A diagonal facing has no single front cell: (0.7, 0, 0.7) is refused, while (1, 0, 0.05)
    // passes.
    if (std::fabs(facing.x) > DIAGONAL && std::fabs(facing.z) > DIAGONAL)
        return false;
    CTile* pFront = floor ? floor->GetTileAt(position + facing * WORKPLACE_DISTANCE) : nullptr;
    if (!pFront)
        return false;
    // Only the first occupant decides, and one of kind Plain does not block the front.
    return pFront->occupants.GetCount() == 0 ||
           pFront->occupants.GetHead()->value->kind == EEntityKind::Plain;
}

// The front is measured from the computer's present position and facing, not from pCell, so the
// answer fits pCell only while the computer is held over it.
bool CComputer::CanOccupyTile(CTile* pCell)
{
    return IsLoneDeskCell(pCell) && IsFrontFree();
}

void CComputer::OccupyCurrentTile()
{
    // The base call comes first because IsOnDesk counts occupants: the desk alone gives 1 and
    // fails, the desk with the computer gives 2.
    CBaseEntity::OccupyCurrentTile();
    if (IsOnDesk())
        CreateWorkplace();
}

void CComputer::CreateWorkplace()
{
    // The old point goes first, so there is at most one. It also means that without a floor or a
    // front cell the computer ends up with none.
    KillWorkplace();
    if (!floor)
        return;
    CTile* pCell = floor->GetTileAt(position + facing * WORKPLACE_DISTANCE);
    if (!pCell)
        return;
    // The point looks back at the computer: a facing of (0, 0, 1) gives (0, 0, -1).
    CVector3D toDesk = facing * -1.0f;
    workplace = PlaceSmartPoint(device, floor, "workplace",
                                pCell->centre + CVector3D(0.0f, 1.0f, 0.0f), toDesk);
    workplace->OccupyCurrentTile();
    // Made again at every set-up, so never kept for a checkpoint.
    workplace->fromFloorFile = false;
}

void CComputer::KillWorkplace()
{
    if (!workplace)
        return;
    CSmartPoint* pPoint = workplace;
    // Cleared before the kill, so anything that reaches this method again from there finds no work
    // place and returns.
    workplace = nullptr;
    pPoint->Kill();
}

void CComputer::ApplyWeaponDefinition()
{
    AttachToDeskUnder(*this);
    // A floor file may list the desk after its computer: the work place comes once both stand.
    if (!workplace && IsOnDesk())
        CreateWorkplace();
}

void CComputer::ReleaseLinks()
{
    CTile* pCell = floor ? floor->GetTileAt(position) : nullptr;
    if (!IsLoneDeskCell(pCell))
        return;
    AttachTo("");
    KillWorkplace();
}

void CComputer::LeaveTiles()
{
    CBaseEntity::LeaveTiles();
    // Any desk cell counts, not only a lone one, so other things left on the desk do not keep the
    // work place alive.
    if (IsDeskCell(floor ? floor->GetTileAt(position) : nullptr))
        KillWorkplace();
}

// A facing with a free front is kept. Otherwise each side is set in turn, since IsFrontFree reads
// the facing, and the first free one stays; if all four fail, the old facing returns. A diagonal
// facing is never free, so it turns to an axis whenever one is open.
void CComputer::FaceFreeSide(CTile* pTile, CComputer* pComputer)
{
    if (!pComputer || !IsLoneDeskCell(pTile))
        return;
    if (!pComputer->IsFrontFree())
    {
        const CVector3D own = pComputer->facing;
        bool found = false;
        for (const CVector3D& side : SIDES)
        {
            pComputer->SetDirection(side);
            if (pComputer->IsFrontFree())
            {
                found = true;
                break;
            }
        }
        if (!found)
            pComputer->SetDirection(own);
    }
    // The editor cursor takes the same yaw: a facing of (0, 0, 1) gives 0, and (1, 0, 0) gives a
    // quarter turn.
    if (CGameWorld::GetInstance()->editorEnabled && CLevelEditor::HasInstance() &&
        CLevelEditor::GetInstance()->cursor)
        CLevelEditor::GetInstance()->cursor->rotation.y =
            std::atan2(pComputer->facing.x, pComputer->facing.z);
}

void CComputer::AlignToTile()
{
    FaceFreeSide(floor ? floor->GetTileAt(position) : nullptr, this);
}

void CComputer::OnDropped(CBaseEntity* pHolder)
{
    RetakeCurrentTile(*this);
}

void CComputer::RestoreSpawnState()
{
    radius = COMPUTER_RADIUS;
    heightOffset = COMPUTER_HEIGHT;
    turnSpeed = TURN_SPEED;
    rotationMode = 0;
    SetRotationNow(CVector3D(0.0f, 0.0f, 0.0f));
    KillWorkplace();
    CBaseEntity::RestoreSpawnState();
    // Makes the next UpdateMovement outside the editor put the computer on the floor and settle it
    // as after a push.
    pushed = true;
    useActions = STANDING_USE;
    itemClass = "computer";
    useReach = FURNITURE_USE_SIZE;
    SetUsable(true);
    on = false;
    UpdateScreens();
    // A computer that never left its desk keeps its cells, so it makes its work place here.
    if (!workplace && IsOnDesk())
        CreateWorkplace();
}

void CComputer::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point, const CVector3D& direction)
{
    SpawnFoamHitEffect(*this, point);
    // At or below its own height offset the computer counts as standing on the floor and breaks:
    // with the offset at 6, a height of 6 breaks it and a height of 20 knocks it off.
    if (!(position.y > heightOffset))
    {
        BreakIntoPieces();
        Kill();
        return;
    }
    Detach();
    KillWorkplace();
    // The push comes from one radius against the spray: for direction (1, 0, 0) that is 5 units to
    // the -x side.
    Push(pSprayer, position - direction * COMPUTER_RADIUS);
    SetDirection(RandomFlatDirection());
}

CBaseEntity* CComputer::GetChair()
{
    if (!workplace || !floor)
        return nullptr;
    CTile* pCell = floor->GetTileAt(workplace->position);
    if (!pCell)
        return nullptr;
    // The first occupant that is not a smart point decides. If it is no chair the cast gives null,
    // even when a chair stands further down the list.
    for (auto* pNode = pCell->occupants.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value->kind != EEntityKind::SmartPoint)
            return dynamic_cast<CChair*>(pNode->value);
    return nullptr;
}
