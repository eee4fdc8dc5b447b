/*
 * Desks and the coffee table: their set-up and glass top, the low-cover rails round a desk,
 * blows that damage and break them, and the knocked character's flight onto them that
 * smashes them on arrival.
 */
#include "props/Furniture.h"

#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "props/BreakableFurniture.h"
#include "sound/SoundGroups.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"

namespace
{
constexpr const char* COFFEE_TABLE = "coffeetable";
constexpr float COFFEE_TABLE_HEALTH = 10.0f;
constexpr float TABLE_NOISE = 200.0f;
constexpr float HIT_SHAKE_SECONDS = 0.1f;
constexpr float BREAK_SHAKE_SECONDS = 0.25f;
// The coffee table's glass corners (x, z) in model space.
constexpr float GLASS_CORNERS[4][2] = {
    {-15.5f, 7.8f}, {15.5f, 7.8f}, {-15.0f, -7.8f}, {15.0f, -7.8f}};
} // namespace

void CTable::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    if (typeName == COFFEE_TABLE)
    {
        health = maxHealth = COFFEE_TABLE_HEALTH;
        coffeeTable = true;
    }
    SetBroken(false);
}

void CTable::SetBroken(bool value)
{
    if (value != broken && model && device)
        device->RequestStaticShadowUpdate();
    broken = value;
    ShowBrokenMesh(*this, broken);
}

void CTable::UpdateMovement()
{
    SetPosition(position);
    SetRotation(rotation);
    if (coffeeTable)
        DrawGlassTop(*this, GLASS_CORNERS);
}

void CTable::Draw(float)
{
    if (coffeeTable)
        DrawGlassTop(*this, GLASS_CORNERS);
}

void CTable::TakeHit(float damage, CBaseEntity*, const CVector3D&)
{
    const STBlowRules rules = {TABLE_NOISE, HIT_SHAKE_SECONDS, coffeeTable, true, false};
    if (TakeBreakableBlow(*this, rules, damage) == EBlowResult::Taken && health < maxHealth * 0.5f)
        SetBroken(true);
}

void CTable::BreakIntoPieces()
{
    ReactToBreak(*this, BREAK_SHAKE_SECONDS,
                 coffeeTable ? SOUND_GROUP_GLASS_BREAK : SOUND_GROUP_FURNITURE_BREAK, true);
    SpawnTableExplosionDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                              typeName, position);
}

void CTable::Activate()
{
    AddToScene();
    AddLowCoverRails(*this);
}

void CTable::RestoreSpawnState()
{
    CDynamicCollisionEntity::RestoreSpawnState();
    SetBroken(false);
}

bool CTable::CanVaultOver(CCharacterEntity*, const CVector3D&)
{
    return true;
}

bool CTable::GetVaultPath(CCharacterEntity* pCharacter, const CVector3D&, STKnockBack& path,
                          float& eventTime)
{
    return WriteTableVaultPath(*this, pCharacter, path, eventTime);
}

void CTable::Smash()
{
    // Two characters thrown onto one desk break it once.
    if (killed)
        return;
    BreakIntoPieces();
    Kill();
}
