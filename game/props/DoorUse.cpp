/*
 * CDoor's use, hits and life: the player's and other characters' use, the use hint, blows
 * that damage and break it, the cells it takes and its restore at a checkpoint.
 */
#include "props/Building.h"

#include "props/FurnitureRules.h"
#include "sound/SoundGroupManager.h"
#include "entities/CharacterEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "supply/WeaponDefinition.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include "V7R/IModel.h"
#include "shared/maths/MathHelpers.h"

#include <cstring>

namespace
{
// A flat distance of 25 units, squared. CanInteract refuses at the limit itself: a player 24 units
// off (576) passes, one exactly 25 off (625) does not.
constexpr float kUseReachSquared = 625.0f;
// Offered only at or near its latched position (about 18 degrees).
constexpr float kNearLatchedDot = 0.95f;
// The player is placed this far out from the handle.
constexpr float kUseStandOff = 15.0f;
// Added along the user's heading to give Push an aiming point. Push normalises the vector to that
// point, so it steers the swing and does not set how far the leaf turns.
constexpr float kPushReach = 64.0f;
// Blows closer together on the play clock count once.
constexpr float kHitCooldown = 0.2f;
constexpr float kBreakNoiseRadius = 80.0f;
const CVector3D kUseHintAnchor(22.0f, 25.0f, 0.0f);
const CVector3D kDebrisOrigin(16.0f, 0.0f, 0.0f);
// Door-local points on both sides of the leaf's plane. The first, all zeros, stands for the door's
// own position.
const CVector3D kCellPoints[] = {{0.0f, 0.0f, 0.0f},
                                 {0.0f, 0.0f, 16.0f},
                                 {-16.0f, 0.0f, 16.0f},
                                 {0.0f, 0.0f, -16.0f},
                                 {-16.0f, 0.0f, -16.0f}};

} // namespace

void CDoor::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    damaged = false;
    UpdateBrokenMesh();
    // No blow has counted yet: the first one always does.
    lastHitTime = -kHitCooldown * 2.0f;
    if (model)
    {
        model->SetReceiveShadowFactor(0.95f);
        model->SetToonShadeMode(1);
        model->SetOutlineWidth(0.4f);
    }
}

// The model carries two meshes, one named after the type and one with "_broken" appended, such as
// "door" and "door_broken". One is shown and the other hidden, so this must run after every change
// of damaged.
void CDoor::UpdateBrokenMesh()
{
    if (!model)
        return;
    CKvoString broken = typeName;
    broken += "_broken";
    model->SetMeshVisible(typeName.GetText(), !damaged);
    model->SetMeshVisible(broken.GetText(), damaged);
}

// Not a pure query: while the power is off it also unlatches the door, which lets Push move it.
// UpdateMovement reaches this every frame through UpdateUseHint, so a latch set during a power cut
// does not last.
bool CDoor::CanInteract()
{
    if (CGameStateManager::GetInstance()->m_powerOff)
    {
        latched = false;
        return false;
    }
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer || IsTimelineBlockingInteraction())
        return false;
    const CVector3D handle = HandlePoint(20.0f, 10.0f);
    if (FlatSquaredDistance(pPlayer->renderedPosition, handle) >= kUseReachSquared)
        return false;
    // Both vectors are flat units, so the product is the cosine of the angle swung from rest. A
    // leaf standing wide open is therefore not offered until it has turned back.
    if (!(FlatUnit(handle - position) * restHandleDirection > kNearLatchedDot))
        return false;
    // Nothing but the door itself between the player and the handle.
    if (floor && floor->RayCast(pPlayer->renderedPosition, handle, nullptr, nullptr, false,
                                CScenario::SURFACE_ALL, this))
        return false;
    return true;
}

void CDoor::UpdateUseHint()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!CanInteract() || !pPlayer || !floor)
        return;
    const CTile* pTile = floor->GetTileAt(pPlayer->renderedPosition);
    if (!pTile)
        return;
    // Someone else on the player's cell hides the hint; on stairs the stairs themselves count.
    if (pTile->occupants.GetCount() > (pTile->stairs ? 1 : 0))
        return;
    // The use button's target, as every prop that offers itself: while in reach his stick
    // steers him direct (his steering asks GetTarget).
    pPlayer->targetName = name;
    pPlayer->promptAnchor = kUseHintAnchor;
}

// Puts the player at a fixed distance from the handle on the side he already stands on, keeping
// his height. With the handle at x = 100 and him at x = 120 on the same z, he goes to x = 115. If
// someone occupies that spot he stays put and only turns.
void CDoor::BeginInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    const CVector3D handle = HandlePoint(24.0f);
    const CVector3D away = FlatUnit(pPlayer->renderedPosition - handle);
    const CVector3D target =
        CVector3D(handle.x, pPlayer->renderedPosition.y, handle.z) + away * kUseStandOff;
    bool occupied = false;
    if (floor)
    {
        const float playerRadius = pPlayer->GetRadius();
        for (auto* pEntry = floor->flaggedByName.GetHead(); pEntry && !occupied;
             pEntry = pEntry->next)
        {
            CBaseEntity* pOther = pEntry->value;
            if (!pOther || pOther->hidden || pOther == pPlayer || pOther->health <= 0.0f ||
                pOther->IgnoresCollisionWith(nullptr))
                continue;
            const float r = pOther->GetRadius();
            // With radii 6 and 8 the limit is 36 + 64 = 100, so the spot counts as taken when the
            // other entity is less than 10 units away.
            occupied =
                FlatSquaredDistance(pOther->position, target) < r * r + playerRadius * playerRadius;
        }
    }
    if (!occupied)
        pPlayer->SetPosition(target);
    // The target lies on the line between player and handle, so this direction is the same before
    // and after the move.
    pPlayer->FaceDirection(FlatUnit(handle - pPlayer->renderedPosition));
}

// Someone holding a named item gets the "interactchair" action. A user who is not a character
// counts as empty-handed.
CKvoString CDoor::GetInteractAction(CBaseEntity* pUser)
{
    if (!pUser)
        return CKvoString("");
    const auto* pCharacter = dynamic_cast<CCharacterEntity*>(pUser);
    const CWeaponDefinition* pHeld = pCharacter ? pCharacter->heldWeapon : nullptr;
    return CKvoString(!pHeld || pHeld->itemName.GetLength() == 0 ? "interact" : "interactchair");
}

void CDoor::Interact()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pPlayer)
        return;
    if (latched)
    {
        // Push reads this member for its step, so the player's faster speed is set just for this
        // call and put back after it.
        pushSpeed = PLAYER_OPEN_SPEED;
        // Must precede Push, which refuses a latched door. If the push is blocked, the door still
        // stays unlatched.
        latched = false;
        Push(pPlayer, pPlayer->renderedPosition + pPlayer->heading * kPushReach);
        pushSpeed = PUSH_SPEED;
        PlayGroupAt(SOUND_GROUP_DOOR_OPEN, this);
    }
    else
    {
        PlayGroupAt(SOUND_GROUP_DOOR_CLOSE, this);
        latched = true;
        // Shutting snaps the leaf to its rest rotation at once, without the sweep that Push makes
        // against entities in the way.
        SetRotation(latchedRotation);
    }
}

void CDoor::InteractBy(CBaseEntity* pUser)
{
    if (!pUser)
        return;
    const bool inView = model && model->IsInFrustum();
    if (latched)
    {
        latched = false;
        Push(pUser, pUser->renderedPosition + pUser->heading * kPushReach);
        if (inView)
            PlayGroupAt(SOUND_GROUP_DOOR_OPEN, this);
    }
    else if (inView)
        PlayGroupAt(SOUND_GROUP_DOOR_CLOSE, this);
}

// Every blow shakes the camera, but damage is limited by the cooldown. The time is stored just for
// blows that count, so with hits at 1.0, 1.15 and 1.25 seconds the first and third do damage.
void CDoor::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    ShakeCamera(5.0f, 0.1f);
    const double clock = CGameWorld::GetInstance()->playSeconds;
    if (clock - lastHitTime > kHitCooldown)
    {
        health -= damage;
        lastHitTime = clock;
    }
    if (health <= 0.0f)
    {
        // The basement door stays standing whatever it takes.
        if (name == UNBREAKABLE_NAME)
            return;
        CGameWorld::GetInstance()->MakeNoise(position, kBreakNoiseRadius, pAttacker);
        // Comes before Kill because the debris is placed from the door's current transform.
        BreakIntoPieces();
        Kill();
    }
    else if (health < maxHealth * 0.5f && !damaged)
    {
        // Reached once, when health is below half but above zero. A blow that takes the door
        // straight to zero skips this stage.
        damaged = true;
        UpdateBrokenMesh();
    }
}

void CDoor::BreakIntoPieces()
{
    ShakeCamera(3.0f, 0.25f);
    PlayGroupAt(SOUND_GROUP_FURNITURE_BREAK, this);
    ArmEarlyGameOver(CGameStateManager::GetInstance()->m_assetsCountdown);
    // The origin is 16 units along the leaf, turned with it, so the pieces start where the leaf
    // stands now, even half open.
    CVector3D at;
    LocalToWorld(at, kDebrisOrigin);
    SpawnDoorDebris(DebrisSpawner::GetInstance(), at);
}

void CDoor::OccupyCurrentTile()
{
    if (!floor)
        return;
    for (const CVector3D& local : kCellPoints)
    {
        CVector3D at = position;
        if (local.x != 0.0f || local.z != 0.0f)
            LocalToWorld(at, local);
        // A negative index means the point has no cell, so a door at the edge of the grid takes
        // just the cells that exist.
        if (GetCellIndex(at) < 0)
            continue;
        if (CTile* pTile = floor->GetTileAt(at))
            OccupyTile(pTile);
    }
}

void CDoor::RestoreSpawnState()
{
    CDynamicCollisionEntity::RestoreSpawnState();
    damaged = false;
    UpdateBrokenMesh();
    // Makes the next UpdateMovement run CaptureRest again, so the rest directions and latched
    // rotation come from the restored placement.
    setUp = false;
    latched = !CGameStateManager::GetInstance()->m_powerOff;
}
