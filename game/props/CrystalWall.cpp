/*
 * CCrystalWall: an office glass partition. Blows wear it down until the glass bursts into
 * shards; the frame's own polygons then take over, the player loses cover against it and
 * knocked workers crash through onto the floor beyond.
 */
#include "props/Walls.h"

#include "props/FurnitureRules.h"
#include "ai/core/AIBase.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "entities/CharacterEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/KnockBack.h"
#include "entities/Rail.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "props/CrashThrough.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/ObjMeshLoader.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include "V7R/IModel.h"

#include <algorithm>

namespace
{
// The wall keeps polygons for the intact and the broken state, and SetBroken switches collision
// between them. TakeHit, Smash and BreakIntoPieces all reach Shatter, which adds the shake, sound,
// countdown and debris and takes the rails away. Activate lays the rails of an intact wall, and
// RestoreSpawnState makes it whole again. CanVaultOver and GetVaultPath serve the crash through
// glass that still stands.
constexpr float kOutlineWidth = 0.3f;
constexpr int kToonShadeMode = 1;
constexpr float kReceiveShadowFactor = 0.5f;
// Blows closer together than this (clock units) count once.
constexpr float kHitCooldown = 0.2f;
constexpr float kBurstShake = 5.0f;
constexpr float kBurstShakeSeconds = 0.33f;
// Crash-through: the landing cell lies this far beyond the hit point.
constexpr float kVaultLandingBeyond = 16.0f;
constexpr float kVaultLiftCap = 15.0f;
constexpr float kVaultSmashFraction = 0.5f;

struct STRailSpan
{
    CVector3D a, b;
};
// In the wall's own space: both run along x in opposite directions, one at z -4 and the other at z
// 12.
const STRailSpan kRails[] = {
    {{20, 2, -4}, {-20, 2, -4}},
    {{-20, 2, 12}, {20, 2, 12}},
};

void ArmAssetsCountdown()
{
    ArmEarlyGameOver(CGameStateManager::GetInstance()->m_assetsCountdown);
}
} // namespace

void CCrystalWall::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    if (model)
    {
        model->SetOutlineWidth(kOutlineWidth);
        model->SetToonShadeMode(kToonShadeMode);
        model->SetReceiveShadowFactor(kReceiveShadowFactor);
    }
    CKvoString path = "models/";
    path += typeName;
    path += "/";
    path += typeName;
    path += "_col2.obj";
    CKvoDList<CPolygon*> loaded;
    CObjMeshLoader loader;
    loader.Load(path.GetText(), &loaded);
    for (auto* node = loaded.GetHead(); node; node = node->next)
    {
        // Off at first, because the wall starts intact. The owner matters as well:
        // CrashThrough::FindHit compares it to tell whose wall a ray met.
        node->value->SetCollisionEnabled(false);
        node->value->SetOwner(this);
        brokenWallPolygons.PushBack(node->value);
        collisionPolygons.PushBack(node->value);
    }
    // The wall's own floor: every floor is loaded at start, not only the current one.
    if (floor)
        floor->AddPolygons(loaded);
}

void CCrystalWall::SetBroken(bool value)
{
    if (broken == value)
        return;
    broken = value;
    // This list also holds the broken wall's polygons, so this loop sets them the wrong way round
    // and the next one corrects them. With the loops swapped, a broken wall would have no
    // collision at all.
    for (auto* node = collisionPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(!broken);
    for (auto* node = brokenWallPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(broken);
    if (broken)
        LeaveTiles();
}

// Reaching zero here only switches the polygons: there are no shards, sound or countdown as with a
// blow. A negative value is stored as 0.
void CCrystalWall::SetHealth(float value)
{
    health = std::max(value, 0.0f);
    if (health == 0.0f)
        SetBroken(true);
}

void CCrystalWall::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    if (broken)
        return;
    const double now = PlayClock();
    // An ignored blow does not renew the wait: after a counted blow at 10.0, one at 10.1 is
    // dropped and one at 10.25 counts.
    if (now - lastHitTime <= kHitCooldown)
        return;
    lastHitTime = now;
    health -= damage;
    if (health > 0.0f)
    {
        ShakeCamera(2.0f, 0.1f);
        return;
    }
    SetBroken(true);
    // An explosion has no attacker: the glass flies along the wall's forward axis.
    CVector3D direction = CrashThrough::ForwardAxis(*this);
    if (pAttacker)
    {
        direction = position - pAttacker->position;
        direction.Normalize();
    }
    Shatter(direction);
}

void CCrystalWall::Shatter(const CVector3D& direction)
{
    if (model && model->IsInFrustum())
    {
        CGameCamera* pCamera = CGameCamera::GetInstance();
        // A shake with more time left than this one is not cut short.
        if (pCamera->shakeTime <= kBurstShakeSeconds)
        {
            pCamera->shakeAmplitude = kBurstShake;
            pCamera->shakeTime = kBurstShakeSeconds;
        }
    }
    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_GLASS_BREAK, this, false, true,
                                                      nullptr);
    ArmAssetsCountdown();
    // Smash and BreakIntoPieces arrive with the glass still up; after TakeHit the wall is already
    // broken and this returns at once.
    SetBroken(true);
    SpawnCrystalWallDebris(DebrisSpawner::GetInstance(), this, direction);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // The player's cover may be one of this wall's rails, so it is let go before ClearRails;
    // otherwise the player would keep a rail the wall has given up.
    if (pPlayer && pPlayer->cover)
    {
        for (auto* node = rails.GetHead(); node; node = node->next)
            if (node->value == pPlayer->cover)
            {
                pPlayer->SetCover(nullptr);
                break;
            }
    }
    ClearRails();
}

void CCrystalWall::BreakIntoPieces()
{
    Shatter(renderedFacing);
    CDynamicCollisionEntity::BreakIntoPieces();
}

void CCrystalWall::Smash()
{
    Shatter(CrashThrough::ForwardAxis(*this));
}

void CCrystalWall::Activate()
{
    CBaseEntity::AddToScene();
    // Floors are activated again and again: the rails are made once per intact wall.
    if (rails.GetCount() != 0)
        return;
    for (const STRailSpan& span : kRails)
    {
        CVector3D a, b;
        LocalToWorld(a, span.a);
        LocalToWorld(b, span.b);
        rails.PushBack(new CRail(a, b, this));
    }
}

void CCrystalWall::RestoreSpawnState()
{
    // The rails are not laid here: Activate does that when it finds the list empty.
    CDynamicCollisionEntity::RestoreSpawnState();
    health = maxHealth = FULL_HEALTH;
    SetBroken(false);
}

bool CCrystalWall::CanVaultOver(CCharacterEntity*, const CVector3D& direction)
{
    return CrashThrough::IsHeadOn(*this, direction) && !broken;
}

bool CCrystalWall::GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction,
                                STKnockBack& path, float& eventTime)
{
    CVector3D start, hit;
    if (!pCharacter || !pCharacter->ai ||
        !CrashThrough::FindHit(*this, pCharacter, direction, start, hit))
        return false;
    const float height = pCharacter->heightOffset;
    // FindHit has already made sure there is a floor. For direction (0, 0, 1) and a hit at z 100,
    // the cell is looked up at z 116.
    CTile* pLanding =
        floor->GetTileAt(hit + direction * kVaultLandingBeyond + CVector3D(0.0f, height, 0.0f));
    if (!pLanding)
        return false;
    // The glass itself must not keep the character off the cell beyond it.
    const bool occupant = pLanding->occupants.Contains(this);
    if (occupant)
        pLanding->RemoveOccupant(this);
    // Asked while the wall is off the cell's list. The wall goes back before the result is tested,
    // so a refusal cannot leave it missing.
    const bool enterable = pCharacter->ai->CanEnterTile(pLanding, false);
    if (occupant)
        pLanding->AddOccupant(this);
    if (!enterable)
        return false;
    CrashThrough::WritePath(path, start, height, pLanding->centre, kVaultLiftCap);
    eventTime = kVaultSmashFraction;
    return true;
}
